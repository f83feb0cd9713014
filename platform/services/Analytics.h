#pragma once
// Reports of play. Every game reports a level started and a level completed (the win), each with
// the level number; a game reports kinds of its own (a purchase, a door taken) with Report. Each
// event is kept with the run's session, the game's version and the platform (AnalyticsClient).
//
// Where events go to an endpoint, they go in batches, not one by one (on a phone each exchange
// wakes the radio): a batch leaves when kBatchEvents have waited, or the oldest waiting has waited
// kBatchEvery, or at once when the app pauses or quits (SendNow). The timer is driven by the
// frames (Tick), so the same holds where there are no threads.
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/services/AnalyticsEvent.h"

namespace rs {

class Analytics {
  public:
    // Where the time of an event comes from; tests set a fixed one.
    using Clock = std::function<std::int64_t()>;
    using Steady = std::chrono::steady_clock;
    static constexpr std::size_t kBatchEvents = 50;
    static constexpr std::chrono::seconds kBatchEvery{10};

    virtual ~Analytics();
    // An event of any kind; its time is set here when it has none. Allocates nothing.
    virtual void Report(const AnalyticsEvent& event) = 0;
    void LevelStarted(int level, int scene = -1) { Report(AnalyticsEvent(kLevelStarted, level, scene)); }
    void LevelCompleted(int level, int scene = -1) { Report(AnalyticsEvent(kLevelCompleted, level, scene)); }
    // Every event reported so far, oldest first.
    virtual std::vector<AnalyticsEvent> Events() const = 0;
    // Makes every event so far survive a power cut, without the caller waiting on the disk where
    // the build has threads (see PrefsStore::Sync).
    virtual void Sync() {}
    // Waits until every event reported so far is on the disk (the app going to the background or
    // being ended). True when it is (or there is no disk).
    virtual bool SyncNow() { return true; }
    // Once a frame: a batch whose time has come leaves.
    virtual void Tick(Steady::time_point /*now*/) {}
    // What waits leaves now (the app pauses or quits).
    virtual void SendNow() {}
};

}  // namespace rs
