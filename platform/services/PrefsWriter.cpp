/*
 * Packs each progress value into a fixed-layout journal record and turns such records back into
 * rows of the prefs table or into PrefEntry values. Write() builds a record and hands it to the
 * shared writer; Parse(), Coalesce() and Store() are the overrides through which that writer
 * handles this format. Read() decodes for all but Parse(), which checks raw bytes, so the layout
 * in Write(), Read() and Parse() must change together.
 */
#include "platform/services/PrefsWriter.h"

#include <sqlite3.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/services/JournalRecord.h"
#include "platform/services/ProgressDatabase.h"

namespace rs {
namespace {

using journal::Checksum;
using journal::Put;
using journal::Take;

// One journal record: magic, sequence number, kind, key length, value (8 bytes), key, checksum.
constexpr std::uint32_t kMagic = 0x52535731;  // "RSW1"
constexpr std::size_t kHeaderBytes = 4 + 8 + 1 + 2 + 8;
static_assert(kHeaderBytes + PrefsWriter::kMaxKeyBytes + 4 <= StoreWriter::kMaxRecordBytes);

struct Fields {
    PrefKind kind = PrefKind::Int;
    std::int64_t value = 0;  // an int, or the bits of a double
    std::string_view key;
};

// Checks nothing, so the record must be well formed. The key is a view into the record's own bytes
// and is valid only while that record stays in place unchanged.
Fields Read(const StoreWriter::Record& r) {
    // Skips the magic (4 bytes) and the sequence number (8).
    const unsigned char* at = r.bytes.data() + 12;
    Fields f;
    f.kind = Take<std::uint8_t>(at) == 0 ? PrefKind::Int : PrefKind::Float;
    const auto length = Take<std::uint16_t>(at);
    f.value = Take<std::int64_t>(at);
    f.key = {reinterpret_cast<const char*>(at), length};
    return f;
}

double FloatOf(std::int64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

}  // namespace

PrefsWriter::PrefsWriter(StoreWriter::Threading threading)
    : writer_(*this, {"progress", "values", ProgressDatabase::kWritesSuffix, kCommitsPerFlush, threading}) {}

std::unique_ptr<PrefsWriter> PrefsWriter::Start(const ProgressDatabase& db,
                                                StoreWriter::Threading threading) {
    std::unique_ptr<PrefsWriter> writer(new PrefsWriter(threading));
    if (!writer->writer_.Start(db)) return nullptr;
    return writer;
}

void PrefsWriter::Write(std::string_view key, PrefKind kind, int intValue, float floatValue) {
    // This must come before the copy below, which has no bound of its own; the static_assert above
    // guarantees that a key within the limit fits the record.
    if (key.size() > kMaxKeyBytes) {
        Log::Printf("progress: a key of %zu bytes is longer than %zu; not saved", key.size(), kMaxKeyBytes);
        return;
    }
    StoreWriter::Record r;
    std::int64_t value = intValue;
    if (kind == PrefKind::Float) {
        // Widening to double is exact, so Unstored() gets the same float back when it narrows.
        const double wide = floatValue;
        std::memcpy(&value, &wide, sizeof value);
    }
    unsigned char* at = r.bytes.data();
    Put(at, kMagic);
    at += 8;  // the number, set by the writer
    Put(at, static_cast<std::uint8_t>(kind == PrefKind::Int ? 0 : 1));
    Put(at, static_cast<std::uint16_t>(key.size()));
    Put(at, value);
    std::memcpy(at, key.data(), key.size());
    // The last 4 bytes are room for the checksum, not filled here: a 5-byte key gives 23 + 5 + 4 =
    // 32.
    r.size = static_cast<std::uint16_t>(kHeaderBytes + key.size() + 4);
    writer_.Write(r);
}

// Returns the size of the whole record at the start of the bytes, or 0 when they are cut short,
// malformed or fail the checksum.
std::size_t PrefsWriter::Parse(const unsigned char* at, std::size_t left) const {
    if (left < kHeaderBytes + 4) return 0;
    const unsigned char* p = at;
    if (Take<std::uint32_t>(p) != kMagic) return 0;
    p += 8;
    const auto kind = Take<std::uint8_t>(p);
    const auto length = Take<std::uint16_t>(p);
    const std::size_t size = kHeaderBytes + length + 4;
    // The length comes from the bytes themselves, so it is checked before it is used to reach the
    // checksum.
    if (kind > 1 || length > kMaxKeyBytes || left < size) return 0;
    p = at + size - 4;
    return Take<std::uint32_t>(p) == Checksum(at, size - 4) ? size : 0;
}

// Stops at the first row that fails and returns false.
bool PrefsWriter::Store(sqlite3* db, const std::vector<StoreWriter::Record>& records) {
    sqlite3_stmt* upsert = nullptr;
    bool ok = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                                 &upsert, nullptr) == SQLITE_OK;
    for (std::size_t i = 0; ok && i < records.size(); ++i) {
        const Fields f = Read(records[i]);
        // SQLITE_STATIC makes no copy: the key's bytes stay in records[i] until the step is done.
        sqlite3_bind_text(upsert, 1, f.key.data(), static_cast<int>(f.key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, f.kind == PrefKind::Int ? 0 : 1);
        if (f.kind == PrefKind::Int)
            sqlite3_bind_int64(upsert, 3, f.value);
        else
            sqlite3_bind_double(upsert, 3, FloatOf(f.value));
        ok = sqlite3_step(upsert) == SQLITE_DONE;
        sqlite3_reset(upsert);
    }
    sqlite3_finalize(upsert);
    return ok;
}

void PrefsWriter::Coalesce(std::vector<StoreWriter::Record>& records) const {
    // Only the newest value of each key matters; the store takes them in order either way.
    std::set<std::pair<PrefKind, std::string_view>> seen;
    std::vector<bool> keep(records.size(), false);
    // Walks from newest to oldest, so the first sight of a kind and key is its latest value:
    // coins=1, gems=5, coins=2 keeps gems=5, coins=2.
    for (std::size_t i = records.size(); i-- > 0;) {
        const Fields f = Read(records[i]);
        keep[i] = seen.emplace(f.kind, f.key).second;
    }
    // Compacts only after the scan, because the views in the set point into the records
    // overwritten here.
    std::size_t out = 0;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (keep[i]) {
            if (out != i) records[out] = records[i];
            ++out;
        }
    records.resize(out);
}

std::vector<PrefEntry> PrefsWriter::Unstored() const {
    std::vector<PrefEntry> out;
    for (const StoreWriter::Record& r : writer_.Unstored()) {
        const Fields f = Read(r);
        PrefEntry e{std::string(f.key), f.kind, 0, 0.0f};
        if (f.kind == PrefKind::Int)
            e.intValue = static_cast<int>(f.value);
        else
            e.floatValue = static_cast<float>(FloatOf(f.value));
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace rs
