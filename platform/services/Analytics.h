#pragma once
// Reports of play: level started and level completed, each with the level number.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/services/AnalyticsEvent.h"

namespace rs {

class Analytics {
  public:
    // Where the time of an event comes from; tests set a fixed one.
    using Clock = std::function<std::int64_t()>;

    virtual ~Analytics();
    virtual void LevelStarted(int level) = 0;
    virtual void LevelCompleted(int level) = 0;
    // Every event reported so far, oldest first.
    virtual std::vector<AnalyticsEvent> Events() const = 0;
    // Makes every event so far survive a power cut, without the caller waiting on the disk where
    // the build has threads (see PrefsStore::Sync).
    virtual void Sync() {}
    // Waits until every event reported so far is on the disk (the app going to the background or
    // being ended). True when it is (or there is no disk).
    virtual bool SyncNow() { return true; }
};

}  // namespace rs
