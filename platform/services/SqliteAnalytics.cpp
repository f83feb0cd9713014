#include "platform/services/SqliteAnalytics.h"

#include <sqlite3.h>

#include <limits>
#include <set>

#include "platform/core/Log.h"
#include "platform/services/SqliteStatement.h"

namespace rs {

SqliteAnalytics::SqliteAnalytics(std::shared_ptr<ProgressDatabase> db, Clock clock,
                                 StoreWriter::Threading threading, AnalyticsClient client)
    : db_(std::move(db)), clock_(std::move(clock)), client_(std::move(client)), ids_(std::random_device{}()) {
    if (db_ && db_->Writable()) writer_ = EventWriter::Start(*db_, client_, threading);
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
    // A batch let go before all of it was in the table goes whole once it is.
    writer_->OnStored([writer = writer_.get(), delivery = delivery_.get(), released = released_] {
        if (writer->AllStored() && released->exchange(false)) delivery->Poke();
    });
    return true;
}

void SqliteAnalytics::Release() {
    waiting_ = 0;
    if (!delivery_ || !writer_) return;
    released_->store(true);
    writer_->Flush();
    // Already all in the table (or stored meanwhile, and poked by the writer): it goes now.
    if (writer_->AllStored() && released_->exchange(false)) delivery_->Poke();
}

void SqliteAnalytics::Tick(Steady::time_point now) {
    if (waiting_ > 0 && now - firstWaiting_ >= kBatchEvery) Release();
}

void SqliteAnalytics::SendNow() {
    if (waiting_ > 0) Release();
}

void SqliteAnalytics::Report(const AnalyticsEvent& reported) {
    AnalyticsEvent event = reported;
    if (event.unixSeconds == 0) event.unixSeconds = clock_();
    EventId id;
    for (std::size_t i = 0; i < id.size(); i += 8) {
        const std::uint64_t bits = ids_();
        for (std::size_t b = 0; b < 8; ++b) id[i + b] = static_cast<std::uint8_t>(bits >> (8 * b));
    }
    if (!writer_) {
        unsaved_.push_back(
            {EventIdText(id), event, client_.session, client_.version, client_.platform, false});
        return;
    }
    writer_->ReportProblems();
    writer_->Write(id, event);
    if (waiting_++ == 0) firstWaiting_ = Steady::now();
    if (waiting_ >= kBatchEvents) Release();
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
    // A file from an older version (opened read-only, so not brought up to date) lacks the later
    // columns: before delivery it had no ids, before sessions no scene, run or values.
    SqliteStatement select(
        db,
        "SELECT time, name, level, uid, delivered, scene, session, version, platform, data "
        "FROM events ORDER BY id");
    if (!select.Ready())
        select = SqliteStatement(
            db, "SELECT time, name, level, uid, delivered, NULL, '', '', '', '' FROM events ORDER BY id");
    if (!select.Ready())
        select = SqliteStatement(
            db, "SELECT time, name, level, '', NULL, NULL, '', '', '', '' FROM events ORDER BY id");
    const auto fits = [](std::int64_t v) {
        return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    };
    while (select.Step() == SQLITE_ROW) {
        const std::int64_t level = select.Int(2);
        const std::int64_t scene = select.ColumnType(5) == SQLITE_NULL ? -1 : select.Int(5);
        if (select.Text(1).empty() || !fits(level) || !fits(scene)) continue;
        QueuedEvent e;
        e.id = std::string(select.Text(3));
        e.event =
            AnalyticsEvent(select.Text(1), static_cast<int>(level), static_cast<int>(scene), select.Int(0));
        e.event.SetData(select.Text(9));
        e.session = std::string(select.Text(6));
        e.version = std::string(select.Text(7));
        e.platform = std::string(select.Text(8));
        e.delivered = select.ColumnType(4) != SQLITE_NULL;
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<AnalyticsEvent> SqliteAnalytics::Events() const {
    std::vector<AnalyticsEvent> out;
    for (const QueuedEvent& e : Queue()) out.push_back(e.event);
    return out;
}

}  // namespace rs
