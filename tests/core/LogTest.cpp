// The log, written from any thread, echoed at its levels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "services/TempFolder.h"

namespace rs {
namespace {

// stderr, as the log wrote it while this lived.
class CapturedStderr {
  public:
    // Points descriptor 2 at a file in a temporary folder. stderr is flushed first so that text
    // still buffered goes to the old target, which the duplicate in saved_ keeps open for Text()
    // to put back.
    CapturedStderr() : file_("log") {
        std::fflush(stderr);
        saved_ = ::dup(2);
        std::FILE* f = std::fopen((file_ / "err").c_str(), "w");
        ::dup2(::fileno(f), 2);
        // Closes only the stream's own descriptor; descriptor 2 still refers to the file after
        // dup2.
        std::fclose(f);
    }
    // Ends the capture and returns what was written. The flush must come before the second dup2,
    // or buffered text would land on the real stderr. Call it once: saved_ is spent afterwards.
    std::string Text() {
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        // Tells the destructor that stderr is already back.
        saved_ = -1;
        return test::TempFolder::Read(file_ / "err");
    }
    ~CapturedStderr() {
        if (saved_ >= 0) Text();
    }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

  private:
    test::TempFolder file_;
    int saved_ = -1;
};

TEST(LogTest, EachLevelShowsWhatItShouldAndKeepsEveryLine) {
    const struct {
        int level;
        const char* shown;
    } cases[] = {{0, "warn\n"}, {1, "warn\ninfo\n"}, {2, "warn\ninfo\ndebug\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Log::Clear();
        Log::SetVerbosity(c.level);
        CapturedStderr err;
        Log::Warn("warn");
        Log::Printf("%s", "info");
        Log::Debug("debug");
        EXPECT_EQ(err.Text(), c.shown);
        EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"warn", "info", "debug"})) << "kept at any level";
    }
    // The verbosity is shared by the whole process, so later tests get level 0 again.
    Log::SetVerbosity(0);
}

TEST(LogTest, LinesFromManyThreadsAtOnceAreEachKeptWholeAndOnce) {
    Log::Clear();
    constexpr int kThreads = 8, kLines = 900;  // within the ring's capacity
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &ready] {
            // Each thread counts itself in and spins until all eight have, so the writes overlap.
            ready.fetch_add(1);
            while (ready.load() < kThreads) {
            }  // all at once
            for (int i = 0; i < kLines; ++i)
                Log::Printf("thread %d line %d %s", t, i, "and some words after");
        });
    for (auto& th : threads) th.join();
    const std::vector<std::string> lines = Log::Lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
    // 8 * 900 = 7200 lines must also be 7200 different ones: a line lost and another doubled would
    // pass the size check alone.
    std::set<std::string> distinct(lines.begin(), lines.end());
    EXPECT_EQ(distinct.size(), lines.size());
    for (const std::string& line : lines) {
        int t = -1, i = -1;
        char tail[64] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d %63[^\n]", &t, &i, tail), 3) << line;
        EXPECT_STREQ(tail, "and some words after");
    }
}

}  // namespace
}  // namespace rs
