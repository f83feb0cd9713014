#include "platform/io/PlainRecord.h"

namespace rs {

RecordResult ReadPlainRecordInto(const TypeInfo* type, void* record, std::string_view text) {
    if (!type) return {false, "record type is not registered"};
    nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return {false, type->name + ": malformed JSON"};
    ReadContext ctx;
    ctx.PushPath(type->name);
    ReadRecordInto(type, record, j, ctx);
    if (ctx.Failed()) {
        std::string all;
        for (const auto& e : ctx.Errors()) all += (all.empty() ? "" : "; ") + e;
        return {false, all};
    }
    return {};
}

}  // namespace rs
