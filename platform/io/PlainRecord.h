#pragma once
// Plain-record JSON: a fresh record with its starting values, then every member present in the
// text replaces the field of that name; members the record does not know are ignored. A member of
// the wrong type is an error naming the member; malformed JSON is an error, never a crash.
#include <string>
#include <string_view>

#include "platform/io/FieldRegistry.h"

namespace rs {

struct RecordResult {
    bool ok = true;
    std::string error;  // empty when ok
    explicit operator bool() const { return ok; }
};

RecordResult ReadPlainRecordInto(const TypeInfo* type, void* record, std::string_view text);

// Reads `text` into a fresh T; `out` is replaced only when the whole text reads cleanly.
template <class T>
RecordResult ReadPlainRecord(std::string_view text, T& out) {
    T fresh{};
    RecordResult r = ReadPlainRecordInto(TypeRegistry::Of<T>(), &fresh, text);
    if (r.ok) out = std::move(fresh);
    return r;
}

}  // namespace rs
