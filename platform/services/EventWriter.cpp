/*
 * Turns analytics events into fixed-size journal records and back, and puts them in the events
 * table. Write() packs an event for the shared StoreWriter, which calls back through its Format
 * interface: Parse() tells whether journal bytes hold a whole record, and Store() inserts records.
 * Store() and Waiting() both decode through Read(), so a change of layout must be made in Write(),
 * Read() and Parse() together. Two record forms are readable, told apart by their magic; only the
 * newer one is written.
 */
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

constexpr const char* kJournalSuffix = "-events";

// A journal record of this game: magic, sequence number, id, time, level, scene, session, the
// kind (its length, then its bytes), the values (the same), version, platform, checksum.
constexpr std::uint32_t kMagic = 0x52534532;  // "RSE2"
// The offsets add up to 60 for the kind, 84 for the values, 180 for the version and 195 for the
// platform; the whole record is 210 bytes. Changing a size constant of AnalyticsEvent or
// AnalyticsClient moves them, and journals already on disk would no longer match.
constexpr std::size_t kKindAt = 4 + 8 + 16 + 8 + 4 + 4 + 16;
constexpr std::size_t kDataAt = kKindAt + 1 + AnalyticsEvent::kKindBytes;
constexpr std::size_t kVersionAt = kDataAt + 1 + AnalyticsEvent::kDataBytes;
constexpr std::size_t kPlatformAt = kVersionAt + AnalyticsClient::kVersionBytes;
constexpr std::size_t kRecordBytes = kPlatformAt + AnalyticsClient::kPlatformBytes + 4;
static_assert(kRecordBytes <= StoreWriter::kMaxRecordBytes);

// A record of the game before events had kinds of their own (a journal left by an older version):
// magic, sequence number, id, kind (0 started, 1 completed), level, time, checksum.
constexpr std::uint32_t kFirstMagic = 0x52534531;  // "RSE1"
constexpr std::size_t kFirstRecordBytes = 4 + 8 + 16 + 1 + 4 + 8 + 4;

struct Fields {
    EventId id{};
    QueuedEvent queued;
};

// A text that fills its field has no NUL after it, so the search must stop at n.
std::string Padded(const unsigned char* at, std::size_t n) {
    const auto* text = reinterpret_cast<const char*>(at);
    return std::string(text, strnlen(text, n));
}

// Take() moves the pointer past what it reads, so the order of the calls is the layout itself.
// Both forms begin with magic, number and id; the number is skipped.
Fields Read(const StoreWriter::Record& r) {
    const unsigned char* at = r.bytes.data();
    Fields f;
    const std::uint32_t magic = Take<std::uint32_t>(at);
    at += 8;
    std::memcpy(f.id.data(), at, f.id.size());
    at += f.id.size();
    f.queued.id = EventIdText(f.id);
    AnalyticsEvent& e = f.queued.event;
    if (magic == kFirstMagic) {
        const bool completed = Take<std::uint8_t>(at) != 0;
        const int level = Take<std::int32_t>(at);
        // The first form holds neither scene, values nor session: the scene becomes -1 and the
        // rest stays empty.
        e = AnalyticsEvent(completed ? kLevelCompleted : kLevelStarted, level, -1, Take<std::int64_t>(at));
        return f;
    }
    const std::int64_t time = Take<std::int64_t>(at);
    const int level = Take<std::int32_t>(at);
    const int scene = Take<std::int32_t>(at);
    EventId session{};
    std::memcpy(session.data(), at, session.size());
    at = r.bytes.data() + kKindAt;
    // The length byte is held to the field's size, so a wrong one cannot make the read run into
    // the next field.
    const std::size_t kindSize = std::min<std::size_t>(*at, AnalyticsEvent::kKindBytes);
    e = AnalyticsEvent(std::string_view(reinterpret_cast<const char*>(at + 1), kindSize), level, scene, time);
    at = r.bytes.data() + kDataAt;
    const std::size_t dataSize = std::min<std::size_t>(*at, AnalyticsEvent::kDataBytes);
    e.SetData(std::string_view(reinterpret_cast<const char*>(at + 1), dataSize));
    // Sixteen zero bytes stand for no session. The text then stays empty and Store() writes NULL.
    if (session != EventId{}) f.queued.session = EventIdText(session);
    f.queued.version = Padded(r.bytes.data() + kVersionAt, AnalyticsClient::kVersionBytes);
    f.queued.platform = Padded(r.bytes.data() + kPlatformAt, AnalyticsClient::kPlatformBytes);
    return f;
}

// Copies at most N bytes and clears nothing: the padding is the zeros that `out` already holds, so
// it must be fresh.
template <std::size_t N>
void CopyPadded(std::array<char, N>& out, const std::string& text) {
    std::memcpy(out.data(), text.data(), std::min(N, text.size()));
}

// Binds a text, or NULL when it is empty (an event stored before the column was kept).
void BindText(sqlite3_stmt* s, int i, const std::string& text) {
    if (text.empty())
        sqlite3_bind_null(s, i);
    else
        sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

// The writer gets this object as its Format but is not started here, since Parse() and Store() may
// be called only once the object is whole. A session that is not 32 hex digits leaves session_ at
// zeros.
EventWriter::EventWriter(const AnalyticsClient& client, StoreWriter::Threading threading)
    : writer_(*this, {"analytics", "events", kJournalSuffix, 1, threading}) {
    if (const std::optional<EventId> session = EventIdFromText(client.session)) session_ = *session;
    CopyPadded(version_, client.version);
    CopyPadded(platform_, client.platform);
}

std::unique_ptr<EventWriter> EventWriter::Start(const ProgressDatabase& db, const AnalyticsClient& client,
                                                StoreWriter::Threading threading) {
    std::unique_ptr<EventWriter> writer(new EventWriter(client, threading));
    if (!writer->writer_.Start(db)) return nullptr;
    return writer;
}

// Packs the event in the order Read() takes it apart. The last four bytes, the checksum's place,
// are counted in the size but not filled here.
void EventWriter::Write(const EventId& id, const AnalyticsEvent& event) {
    StoreWriter::Record r;
    unsigned char* at = r.bytes.data();
    Put(at, kMagic);
    at += 8;  // the number, set by the writer
    std::memcpy(at, id.data(), id.size());
    at += id.size();
    Put(at, event.unixSeconds);
    Put(at, static_cast<std::int32_t>(event.level));
    Put(at, static_cast<std::int32_t>(event.scene));
    std::memcpy(at, session_.data(), session_.size());
    // The kind and the values have fixed places whatever their lengths, so the pointer is set anew
    // for each.
    at = r.bytes.data() + kKindAt;
    *at = static_cast<unsigned char>(event.Kind().size());
    std::memcpy(at + 1, event.Kind().data(), event.Kind().size());
    at = r.bytes.data() + kDataAt;
    *at = static_cast<unsigned char>(event.Data().size());
    std::memcpy(at + 1, event.Data().data(), event.Data().size());
    std::memcpy(r.bytes.data() + kVersionAt, version_.data(), version_.size());
    std::memcpy(r.bytes.data() + kPlatformAt, platform_.data(), platform_.size());
    r.size = kRecordBytes;
    writer_.Write(r);
}

// Gives the size of the record that starts at `at`, or 0 when there is no whole, undamaged one.
std::size_t EventWriter::Parse(const unsigned char* at, std::size_t left) const {
    if (left < 4) return 0;
    const unsigned char* p = at;
    const std::uint32_t magic = Take<std::uint32_t>(p);
    std::size_t size = 0;
    if (magic == kMagic) {
        size = kRecordBytes;
        // The size left is tested first, as the length bytes lie deep inside the record.
        if (left < size || at[kKindAt] > AnalyticsEvent::kKindBytes ||
            at[kDataAt] > AnalyticsEvent::kDataBytes)
            return 0;
    } else if (magic == kFirstMagic) {
        size = kFirstRecordBytes;
        if (left < size || at[4 + 8 + 16] > 1) return 0;
    } else {
        return 0;
    }
    // The checksum covers everything before its own four bytes: 206 of a newer record's 210, 41 of
    // a first one's 45.
    p = at + size - 4;
    return Take<std::uint32_t>(p) == Checksum(at, size - 4) ? size : 0;
}

// Stops at the first record that fails and returns false. An ignored duplicate also ends in
// SQLITE_DONE, so it counts as stored.
bool EventWriter::Store(sqlite3* db, const std::vector<StoreWriter::Record>& records) {
    // Events both in the journal and in the table (stored, then killed before the journal was
    // emptied) are kept once: the table knows their ids.
    sqlite3_stmt* insert = nullptr;
    bool ok =
        sqlite3_prepare_v2(db,
                           "INSERT OR IGNORE INTO events(uid, time, name, level, scene, session, version, "
                           "platform, data) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                           -1, &insert, nullptr) == SQLITE_OK;
    for (std::size_t i = 0; ok && i < records.size(); ++i) {
        const Fields f = Read(records[i]);
        const AnalyticsEvent& e = f.queued.event;
        const std::string kind(e.Kind()), data(e.Data());
        // SQLite copies each text (SQLITE_TRANSIENT), because the strings die at the end of this
        // turn while the bindings outlast it.
        sqlite3_bind_text(insert, 1, f.queued.id.data(), static_cast<int>(f.queued.id.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, e.unixSeconds);
        sqlite3_bind_text(insert, 3, kind.data(), static_cast<int>(kind.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 4, e.level);
        if (e.scene >= 0)
            sqlite3_bind_int64(insert, 5, e.scene);
        else
            sqlite3_bind_null(insert, 5);
        BindText(insert, 6, f.queued.session);
        BindText(insert, 7, f.queued.version);
        BindText(insert, 8, f.queued.platform);
        BindText(insert, 9, data);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        // The statement must be reset before it can be bound again. Bindings survive a reset, so
        // every parameter is bound on each turn, NULLs included.
        sqlite3_reset(insert);
    }
    // After a failed prepare the statement is null, which finalize accepts.
    sqlite3_finalize(insert);
    return ok;
}

std::vector<QueuedEvent> EventWriter::Waiting() const {
    std::vector<QueuedEvent> out;
    for (const StoreWriter::Record& r : writer_.Unstored()) out.push_back(Read(r).queued);
    return out;
}

}  // namespace rs
