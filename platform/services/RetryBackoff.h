#pragma once
// When to try a failed exchange again: the wait doubles with each failure in a row, from `first`
// up to `longest`, and each wait is drawn between its half and its whole, so that many games that
// failed together do not all come back at the same moment. A success starts it over.
#include <chrono>
#include <cstdint>
#include <random>

namespace rs {

class RetryBackoff {
  public:
    using Duration = std::chrono::milliseconds;
    RetryBackoff(Duration first, Duration longest, std::uint64_t seed);

    // The wait before the next try, after one more failure.
    Duration Next();
    void Succeeded() { failures_ = 0; }
    int Failures() const { return failures_; }

  private:
    Duration first_, longest_;
    int failures_ = 0;
    std::mt19937_64 random_;
};

}  // namespace rs
