#pragma once
// Analytics in the durable `events` table of progress.db, each event with its wall-clock time and
// an id of its own: the queue that AnalyticsDelivery drains to an endpoint. Reporting never waits
// on the disk (see EventWriter): an event survives the game being killed once the report returns.
// When the file cannot be written, events are kept in memory for the run.
#include <memory>
#include <random>

#include "platform/services/Analytics.h"
#include "platform/services/AnalyticsDelivery.h"
#include "platform/services/EventWriter.h"
#include "platform/services/ProgressDatabase.h"

namespace rs {

class SqliteAnalytics : public Analytics {
  public:
    explicit SqliteAnalytics(std::shared_ptr<ProgressDatabase> db, Clock clock = WallClockSeconds,
                             StoreWriter::Threading threading = StoreWriter::DefaultThreading());
    // Stores what is waiting, gives delivery a short while (see AnalyticsDelivery), and stops.
    ~SqliteAnalytics() override;

    void LevelStarted(int level) override { Add(AnalyticsKind::LevelStarted, level); }
    void LevelCompleted(int level) override { Add(AnalyticsKind::LevelCompleted, level); }
    // Stored events (oldest first), followed by those not stored yet.
    std::vector<AnalyticsEvent> Events() const override;
    // The same, each with its id and whether the endpoint acknowledged it.
    std::vector<QueuedEvent> Queue() const;
    // The events in the `events` table of an open progress.db, oldest first (a connection that
    // only reads will do).
    static std::vector<QueuedEvent> ReadStored(sqlite3* db);
    bool Durable() const { return writer_ != nullptr; }
    // Starts a store and flush of every event so far, without waiting (see StoreWriter::Flush).
    void Sync() override;

    // Starts delivering the queue to `endpoint`. False (with a line said) when the file cannot be
    // written, so nothing could be marked delivered.
    bool StartDelivery(const HttpUrl& endpoint, AnalyticsDelivery::Options options);
    AnalyticsDelivery* Delivery() const { return delivery_.get(); }
    // Waits until every event reported so far is in the file and on the disk (quit, tests).
    bool SyncNow() override;

  private:
    void Add(AnalyticsKind kind, int level);

    std::shared_ptr<ProgressDatabase> db_;
    Clock clock_;
    std::mt19937_64 ids_;
    std::unique_ptr<EventWriter> writer_;
    std::unique_ptr<AnalyticsDelivery> delivery_;
    std::vector<QueuedEvent> unsaved_;  // when the file cannot be written
};

}  // namespace rs
