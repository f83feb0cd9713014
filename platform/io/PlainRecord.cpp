/*
 * Parses a text into the caller's record by its registered type and joins the faults found into
 * one message.
 */
#include "platform/io/PlainRecord.h"

#include "platform/io/JsonFile.h"

namespace rs {

RecordResult ReadPlainRecordInto(const TypeInfo* type, void* record, std::string_view text) {
    if (!type) return {false, "record type is not registered"};
    nlohmann::json j;
    std::string error;
    if (!JsonFile::Parse(text, j, error)) return {false, type->name + ": " + error};
    ReadContext ctx;
    ctx.PushPath(type->name);
    // Fields may already be written when a fault turns up, hence ReadPlainRecord's fresh T.
    ReadRecordInto(type, record, j, ctx);
    if (ctx.Failed()) {
        std::string all;
        for (const auto& e : ctx.Errors()) all += (all.empty() ? "" : "; ") + e;
        return {false, all};
    }
    return {};
}

}  // namespace rs
