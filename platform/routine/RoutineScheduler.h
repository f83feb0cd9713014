#pragma once
#include <cstdint>
#include <vector>

#include "platform/routine/Routine.h"

namespace rs {

// Runs the routines of one scene in the order they were started. No allocation per resume.
class RoutineScheduler {
  public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait; returns its id (0 when it finished at once).
    std::uint64_t Start(Behaviour* runner, Routine&& routine);
    void Stop(std::uint64_t id);
    void StopAllOf(const Behaviour* runner);
    void StopAll();
    // Frame step 5: resumes every routine whose wait has run out.
    void Step(float dt, std::int64_t frame);

    std::size_t RunningCount() const;
    std::size_t CountOf(const Behaviour* runner) const;

  private:
    struct Entry {
        Routine::Handle handle;
        Behaviour* runner;
        std::uint64_t id;
        bool alive;
        bool stopRequested;
    };
    void Resume(std::size_t index);
    void Kill(std::size_t index);
    void Compact();

    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    std::size_t dead_ = 0;
    int running_ = -1;  // index of the routine being resumed, or -1
    bool stepping_ = false;
};

}  // namespace rs
