#include "platform/services/SqliteAnalytics.h"

#include <sqlite3.h>

#include <limits>
#include <set>

#include "platform/core/Log.h"
#include "platform/services/SqliteStatement.h"

namespace rs {

SqliteAnalytics::SqliteAnalytics(std::shared_ptr<ProgressDatabase> db, Clock clock,
                                 StoreWriter::Threading threading)
    : db_(std::move(db)), clock_(std::move(clock)), ids_(std::random_device{}()) {
    if (db_ && db_->Writable()) writer_ = EventWriter::Start(*db_, threading);
}

SqliteAnalytics::~SqliteAnalytics() {
    // The writer goes first (storing what waits) so that nothing calls delivery once it is gone;
    // delivery then gets its short while for the events just stored.
    writer_.reset();
    if (delivery_) delivery_->Poke();
    delivery_.reset();
}

bool SqliteAnalytics::StartDelivery(const HttpUrl& endpoint, AnalyticsDelivery::Options options) {
    if (!writer_) {
        Log::Warn("analytics: events are not delivered to '%s' in this run: they cannot be stored",
                  endpoint.ToString().c_str());
        return false;
    }
    delivery_ = AnalyticsDelivery::Start(*db_, endpoint, std::move(options));
    if (!delivery_) return false;
    writer_->OnStored([delivery = delivery_.get()] { delivery->Poke(); });
    return true;
}

void SqliteAnalytics::Add(AnalyticsKind kind, int level) {
    const AnalyticsEvent event{kind, level, clock_()};
    EventId id;
    for (std::size_t i = 0; i < id.size(); i += 8) {
        const std::uint64_t bits = ids_();
        for (std::size_t b = 0; b < 8; ++b) id[i + b] = static_cast<std::uint8_t>(bits >> (8 * b));
    }
    if (!writer_) {
        unsaved_.push_back({EventIdText(id), event, false});
        return;
    }
    writer_->ReportProblems();
    writer_->Write(id, event);
}

void SqliteAnalytics::Sync() {
    if (!writer_) return;
    writer_->ReportProblems();
    writer_->Flush();
}

bool SqliteAnalytics::SyncNow() {
    if (!writer_) return false;
    const bool ok = writer_->FlushNow();
    writer_->ReportProblems();
    return ok;
}

std::vector<QueuedEvent> SqliteAnalytics::Queue() const {
    // Those not stored yet are taken first: one stored meanwhile then shows once, from the file.
    std::vector<QueuedEvent> waiting = writer_ ? writer_->Waiting() : unsaved_;
    std::vector<QueuedEvent> out;
    if (db_ && db_->IsOpen()) out = ReadStored(db_->Handle());
    std::set<std::string, std::less<>> stored;
    for (const QueuedEvent& e : out) stored.insert(e.id);
    for (QueuedEvent& e : waiting)
        if (!stored.count(e.id)) out.push_back(std::move(e));
    return out;
}

std::vector<QueuedEvent> SqliteAnalytics::ReadStored(sqlite3* db) {
    std::vector<QueuedEvent> out;
    // A file from before delivery (opened read-only, so not brought up to date) has no ids.
    SqliteStatement select(db, "SELECT time, name, level, uid, delivered FROM events ORDER BY id");
    if (!select.Ready())
        select = SqliteStatement(db, "SELECT time, name, level, '', NULL FROM events ORDER BY id");
    while (select.Step() == SQLITE_ROW) {
        const auto kind = AnalyticsKindFromName(select.Text(1));
        const std::int64_t level = select.Int(2);
        if (!kind || level < std::numeric_limits<int>::min() || level > std::numeric_limits<int>::max())
            continue;
        out.push_back({std::string(select.Text(3)),
                       {*kind, static_cast<int>(level), select.Int(0)},
                       select.ColumnType(4) != SQLITE_NULL});
    }
    return out;
}

std::vector<AnalyticsEvent> SqliteAnalytics::Events() const {
    std::vector<AnalyticsEvent> out;
    for (const QueuedEvent& e : Queue()) out.push_back(e.event);
    return out;
}

}  // namespace rs
