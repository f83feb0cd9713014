#pragma once
// Analytics appended to the durable `events` table of progress.db, each with its wall-clock time:
// the local queue an uploader drains. When the file cannot be used, events are kept in memory for
// the run.
#include <memory>

#include "platform/services/Analytics.h"
#include "platform/services/ProgressDatabase.h"
#include "platform/services/SqliteStatement.h"

namespace rs {

class SqliteAnalytics : public Analytics {
  public:
    explicit SqliteAnalytics(std::shared_ptr<ProgressDatabase> db, Clock clock = WallClockSeconds);

    void LevelStarted(int level) override { Add(AnalyticsKind::LevelStarted, level); }
    void LevelCompleted(int level) override { Add(AnalyticsKind::LevelCompleted, level); }
    // Stored events (oldest first), followed by any the file refused this run.
    std::vector<AnalyticsEvent> Events() const override;
    bool Durable() const { return insert_.Ready(); }

  private:
    void Add(AnalyticsKind kind, int level);

    std::shared_ptr<ProgressDatabase> db_;
    Clock clock_;
    SqliteStatement insert_;
    std::vector<AnalyticsEvent> unsaved_;
    bool reportedFailure_ = false;
};

}  // namespace rs
