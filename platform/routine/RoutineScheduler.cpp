/*
 * Owns coroutine frames and resumes them as their waits run out. Start moves a routine's handle
 * into entries_ and resumes it at once; co_await stores the wait in the routine's promise, where
 * Step later adds up the time. Resume destroys a routine that has finished, while Stop and
 * StopAllOf go through Kill. Ended entries stay in the vector, marked dead, until Compact, since
 * Step and Resume work by index.
 */
#include "platform/routine/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace rs {

// Rethrown only to get at the message. The exception goes no further: the coroutine moves on to
// its final suspend, where Resume finds it done and destroys it.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Printf("routine ended by an error: %s", e.what());
    } catch (...) {
        Log::Info("routine ended by an unknown error");
    }
}

// Each wait counts from zero, so time overshot by the previous one is not carried over.
void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.waitSeconds = seconds;
    p.elapsed = 0.0;
    p.waitFrame = Time::FrameCount();
}

RoutineScheduler::RoutineScheduler() {
    entries_.reserve(256);
}
RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

std::uint64_t RoutineScheduler::Start(Behaviour* runner, Routine&& routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    const std::uint64_t id = nextId_++;
    entries_.push_back(Entry{h, runner, id, true, false});
    Resume(entries_.size() - 1);
    return entries_.empty() || entries_.back().id != id ? id : (entries_.back().alive ? id : 0);
}

void RoutineScheduler::Resume(std::size_t index) {
    // A routine may start another while it runs, so Resume can nest; the outer index is put back
    // afterwards.
    const int outer = running_;
    running_ = static_cast<int>(index);
    Routine::Handle h = entries_[index].handle;
    h.resume();
    running_ = outer;
    Entry& e = entries_[index];  // the vector may have grown meanwhile
    if (h.done() || e.stopRequested) {
        h.destroy();
        e.alive = false;
        e.handle = {};
        ++dead_;
    }
}

void RoutineScheduler::Kill(std::size_t index) {
    Entry& e = entries_[index];
    if (static_cast<int>(index) == running_) {
        e.stopRequested = true;  // it is running now: destroyed when it next suspends
        return;
    }
    e.handle.destroy();
    e.handle = {};
    e.alive = false;
    ++dead_;
}

void RoutineScheduler::Stop(std::uint64_t id) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].alive && entries_[i].id == id) {
            Kill(i);
            break;
        }
    // Erasing would shift the indexes that Step or a Resume under way still holds, so the dead
    // entry then waits for a later Compact.
    if (!stepping_ && running_ < 0) Compact();
}

void RoutineScheduler::StopAllOf(const Behaviour* runner) {
    bool any = false;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].alive && entries_[i].runner == runner) {
            Kill(i);
            any = true;
        }
    if (any && !stepping_ && running_ < 0) Compact();
}

void RoutineScheduler::StopAll() {
    for (Entry& e : entries_)
        if (e.alive && e.handle) e.handle.destroy();
    entries_.clear();
    dead_ = 0;
}

void RoutineScheduler::Step(float dt, std::int64_t frame) {
    stepping_ = true;
    // Routines started during the loop land past n; Start has already run them to their first
    // wait.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!entries_[i].alive) continue;
        auto& p = entries_[i].handle.promise();
        // `frame` must follow the same count as Time::FrameCount(). A Wait(0.5) begun in frame 10
        // with dt 0.25 is passed over in frame 10, reaches 0.25 in frame 11 and resumes in frame
        // 12.
        if (p.waitFrame >= frame) continue;  // began waiting in this very frame
        p.elapsed += dt;
        // A little slack so that, e.g., six frames of 1/60 s count as 0.1 s.
        if (p.elapsed + 1e-5 >= static_cast<double>(p.waitSeconds)) Resume(i);
    }
    stepping_ = false;
    Compact();
}

void RoutineScheduler::Compact() {
    if (dead_ == 0) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.alive; }),
                   entries_.end());
    dead_ = 0;
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.alive; }));
}

std::size_t RoutineScheduler::CountOf(const Behaviour* runner) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [runner](const Entry& e) {
        return e.alive && e.runner == runner;
    }));
}

}  // namespace rs
