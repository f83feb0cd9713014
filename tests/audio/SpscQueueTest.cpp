/*
 * Checks the ring queue between one pushing and one popping thread, first on a single thread for
 * its limits and wrap-around, then across two threads for order and loss.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "platform/audio/SpscQueue.h"

namespace rs {
namespace {

TEST(SpscQueueTest, HoldsOneLessThanItsCapacityAndWrapsAround) {
    SpscQueue<int, 8> q;
    int out = 0;
    EXPECT_FALSE(q.Pop(out));
    for (int round = 0; round < 3; ++round) {  // wraps the indices several times
        // Seven items fill the eight slots. Three rounds pass 21 items, so the indices go round
        // more than twice.
        for (int i = 0; i < 7; ++i) ASSERT_TRUE(q.Push(round * 10 + i));
        EXPECT_FALSE(q.Push(99)) << "full";
        EXPECT_EQ(q.Size(), 7u);
        for (int i = 0; i < 7; ++i) {
            ASSERT_TRUE(q.Pop(out));
            EXPECT_EQ(out, round * 10 + i);
        }
        EXPECT_FALSE(q.Pop(out));
    }
}

TEST(SpscQueueTest, TwoThreadsPassEveryItemInOrderWithoutLocks) {
    constexpr std::uint64_t kItems = 2'000'000;
    SpscQueue<std::uint64_t, 256> q;
    // The consumer writes these plain variables, and the test reads them after the join, so they
    // need no atomics.
    std::uint64_t received = 0;
    bool inOrder = true;
    std::thread consumer([&] {
        std::uint64_t v = 0;
        while (received < kItems) {
            if (!q.Pop(v)) continue;
            inOrder = inOrder && v == received;
            ++received;
        }
    });
    for (std::uint64_t i = 0; i < kItems;)
        if (q.Push(i)) ++i;
    consumer.join();
    EXPECT_EQ(received, kItems);
    EXPECT_TRUE(inOrder);
}

}  // namespace
}  // namespace rs
