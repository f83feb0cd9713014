#include "platform/services/SqliteAnalytics.h"

#include <sqlite3.h>

#include <limits>

#include "platform/core/Log.h"

namespace rs {

SqliteAnalytics::SqliteAnalytics(std::shared_ptr<ProgressDatabase> db, Clock clock)
    : db_(std::move(db)), clock_(std::move(clock)) {
    if (db_ && db_->Writable())
        insert_ = SqliteStatement(db_->Handle(), "INSERT INTO events(time, name, level) VALUES(?1, ?2, ?3)");
}

void SqliteAnalytics::Add(AnalyticsKind kind, int level) {
    const AnalyticsEvent event{kind, level, clock_()};
    if (insert_.Ready()) {
        // Events the file refused earlier go first, so the queue keeps its order.
        while (!unsaved_.empty()) {
            const AnalyticsEvent& first = unsaved_.front();
            insert_.Bind(1, first.unixSeconds).Bind(2, AnalyticsKindName(first.kind));
            insert_.Bind(3, static_cast<std::int64_t>(first.level));
            if (!insert_.Run()) break;
            unsaved_.erase(unsaved_.begin());
        }
        if (unsaved_.empty()) {
            insert_.Bind(1, event.unixSeconds)
                .Bind(2, AnalyticsKindName(kind))
                .Bind(3, static_cast<std::int64_t>(level));
            if (insert_.Run()) return;
        }
        if (!reportedFailure_) {
            Log::Warn("analytics: could not store an event (%s); kept for this run",
                      sqlite3_errmsg(db_->Handle()));
            reportedFailure_ = true;
        }
    }
    unsaved_.push_back(event);
}

std::vector<AnalyticsEvent> SqliteAnalytics::Events() const {
    std::vector<AnalyticsEvent> out;
    if (db_ && db_->IsOpen()) {
        SqliteStatement select(db_->Handle(), "SELECT time, name, level FROM events ORDER BY id");
        while (select.Step() == SQLITE_ROW) {
            const auto kind = AnalyticsKindFromName(select.Text(1));
            const std::int64_t level = select.Int(2);
            if (!kind || level < std::numeric_limits<int>::min() || level > std::numeric_limits<int>::max())
                continue;
            out.push_back({*kind, static_cast<int>(level), select.Int(0)});
        }
    }
    out.insert(out.end(), unsaved_.begin(), unsaved_.end());
    return out;
}

}  // namespace rs
