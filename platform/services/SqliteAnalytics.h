#pragma once
// Analytics in the durable `events` table of progress.db, each event with its wall-clock time and
// an id of its own: the queue that AnalyticsDelivery drains to an endpoint. Reporting never waits
// on the disk (see EventWriter): an event survives the game being killed once the report returns.
// When the file cannot be written, events are kept in memory for the run.
//
// Delivering, events go in batches (see Analytics): the frame's Tick sends one once kBatchEvery
// has passed since the oldest event waiting, a report sends one at kBatchEvents, and SendNow at
// once (pause, quit). Events an earlier run left undelivered go at the start.
#include <atomic>
#include <memory>
#include <random>

#include "platform/services/Analytics.h"
#include "platform/services/AnalyticsDelivery.h"
#include "platform/services/EventWriter.h"
#include "platform/services/ProgressDatabase.h"

namespace rs {

class SqliteAnalytics : public Analytics {
  public:
    // Each event is kept with `client`'s session, version and platform.
    explicit SqliteAnalytics(std::shared_ptr<ProgressDatabase> db, Clock clock = WallClockSeconds,
                             StoreWriter::Threading threading = StoreWriter::DefaultThreading(),
                             AnalyticsClient client = {});
    // Stores what is waiting, gives delivery a short while (see AnalyticsDelivery), and stops.
    ~SqliteAnalytics() override;

    void Report(const AnalyticsEvent& event) override;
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
    void Tick(Steady::time_point now) override;
    void SendNow() override;
    const AnalyticsClient& Client() const { return client_; }

  private:
    // The events waiting go to the endpoint: what is stored now, and the rest once it is stored.
    void Release();

    std::shared_ptr<ProgressDatabase> db_;
    Clock clock_;
    AnalyticsClient client_;
    std::mt19937_64 ids_;
    // Reported since the last batch left, and when the oldest of them was.
    std::size_t waiting_ = 0;
    Steady::time_point firstWaiting_{};
    std::shared_ptr<std::atomic<bool>> released_ = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<EventWriter> writer_;
    std::unique_ptr<AnalyticsDelivery> delivery_;
    std::vector<QueuedEvent> unsaved_;  // when the file cannot be written
};

}  // namespace rs
