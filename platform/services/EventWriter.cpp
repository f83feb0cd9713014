#include "platform/services/EventWriter.h"

#include <sqlite3.h>

#include <cstring>
#include <string>

#include "platform/services/JournalRecord.h"

namespace rs {
namespace {

using journal::Checksum;
using journal::Put;
using journal::Take;

// One journal record: magic, sequence number, id, kind, level, time, checksum.
constexpr std::uint32_t kMagic = 0x52534531;  // "RSE1"
constexpr std::size_t kRecordBytes = 4 + 8 + 16 + 1 + 4 + 8 + 4;
constexpr const char* kJournalSuffix = "-events";

struct Fields {
    EventId id{};
    AnalyticsEvent event;
};

Fields Read(const StoreWriter::Record& r) {
    const unsigned char* at = r.bytes.data() + 12;
    Fields f;
    std::memcpy(f.id.data(), at, f.id.size());
    at += f.id.size();
    f.event.kind = Take<std::uint8_t>(at) == 0 ? AnalyticsKind::LevelStarted : AnalyticsKind::LevelCompleted;
    f.event.level = Take<std::int32_t>(at);
    f.event.unixSeconds = Take<std::int64_t>(at);
    return f;
}

}  // namespace

EventWriter::EventWriter(StoreWriter::Threading threading)
    : writer_(*this, {"analytics", "events", kJournalSuffix, 1, threading}) {}

std::unique_ptr<EventWriter> EventWriter::Start(const ProgressDatabase& db,
                                                StoreWriter::Threading threading) {
    std::unique_ptr<EventWriter> writer(new EventWriter(threading));
    if (!writer->writer_.Start(db)) return nullptr;
    return writer;
}

void EventWriter::Write(const EventId& id, const AnalyticsEvent& event) {
    StoreWriter::Record r;
    unsigned char* at = r.bytes.data();
    Put(at, kMagic);
    at += 8;  // the number, set by the writer
    std::memcpy(at, id.data(), id.size());
    at += id.size();
    Put(at, static_cast<std::uint8_t>(event.kind == AnalyticsKind::LevelStarted ? 0 : 1));
    Put(at, static_cast<std::int32_t>(event.level));
    Put(at, event.unixSeconds);
    r.size = kRecordBytes;
    writer_.Write(r);
}

std::size_t EventWriter::Parse(const unsigned char* at, std::size_t left) const {
    if (left < kRecordBytes) return 0;
    const unsigned char* p = at;
    if (Take<std::uint32_t>(p) != kMagic) return 0;
    p = at + 4 + 8 + 16;
    if (Take<std::uint8_t>(p) > 1) return 0;
    p = at + kRecordBytes - 4;
    return Take<std::uint32_t>(p) == Checksum(at, kRecordBytes - 4) ? kRecordBytes : 0;
}

bool EventWriter::Store(sqlite3* db, const std::vector<StoreWriter::Record>& records) {
    // Events both in the journal and in the table (stored, then killed before the journal was
    // emptied) are kept once: the table knows their ids.
    sqlite3_stmt* insert = nullptr;
    bool ok =
        sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO events(uid, time, name, level) VALUES(?1, ?2, ?3, ?4)",
                           -1, &insert, nullptr) == SQLITE_OK;
    for (std::size_t i = 0; ok && i < records.size(); ++i) {
        const Fields f = Read(records[i]);
        const std::string id = EventIdText(f.id);
        const std::string_view name = AnalyticsKindName(f.event.kind);
        sqlite3_bind_text(insert, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, f.event.unixSeconds);
        sqlite3_bind_text(insert, 3, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        sqlite3_bind_int64(insert, 4, f.event.level);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    return ok;
}

std::vector<QueuedEvent> EventWriter::Waiting() const {
    std::vector<QueuedEvent> out;
    for (const StoreWriter::Record& r : writer_.Unstored()) {
        const Fields f = Read(r);
        out.push_back({EventIdText(f.id), f.event, false});
    }
    return out;
}

}  // namespace rs
