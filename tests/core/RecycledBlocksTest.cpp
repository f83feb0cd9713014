#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "platform/core/RecycledBlocks.h"

namespace rs {
namespace {

struct Taken {
    unsigned char* at;
    std::size_t size;
    unsigned char mark;
};

void Fill(Taken& t) {
    std::memset(t.at, t.mark, t.size);
}

// Every byte of every block still holds its own mark: no two blocks share a byte.
void ExpectIntact(const std::vector<Taken>& taken) {
    for (const Taken& t : taken) {
        const bool intact = std::all_of(t.at, t.at + t.size, [&](unsigned char b) { return b == t.mark; });
        ASSERT_TRUE(intact) << "a block of " << t.size << " bytes was written over";
    }
}

Taken Take(std::size_t size, std::size_t alignment, std::size_t n) {
    Taken t{static_cast<unsigned char*>(RecycledBlocks::Allocate(size, alignment)), size,
            static_cast<unsigned char>(n * 7 + 1)};
    return t;
}

// Sizes across the small classes, the large ones and beyond them, some over-aligned: many blocks of
// each (past the first run of blocks the small sizes carve), written in full, half given back and
// taken again. Blocks keep their alignment, never overlap, and what is given back is handed out again.
TEST(RecycledBlocksTest, BlocksOfEverySizeStayApartAndComeBack) {
    struct Case {
        std::size_t size, alignment, count;
    };
    const Case cases[] = {
        {1, 1, 1200},   {16, 16, 1200},      {17, 8, 900},        {200, 16, 300},          {1024, 16, 100},
        {1025, 16, 20}, {40 * 1024, 16, 12}, {256 * 1024, 16, 4}, {256 * 1024 + 1, 16, 3}, {48, 64, 50},
    };
    const std::size_t inUseBefore = RecycledBlocks::InUse();
    for (const Case& c : cases) {
        std::vector<Taken> taken;
        for (std::size_t n = 0; n < c.count; ++n) {
            taken.push_back(Take(c.size, c.alignment, n));
            ASSERT_NE(taken.back().at, nullptr);
            EXPECT_EQ(
                reinterpret_cast<std::uintptr_t>(taken.back().at) % std::max<std::size_t>(c.alignment, 16),
                0u)
                << c.size;
            Fill(taken.back());
        }
        ExpectIntact(taken);

        std::set<unsigned char*> givenBack;
        std::vector<Taken> kept;
        for (std::size_t n = 0; n < taken.size(); ++n) {
            if (n % 2) {
                givenBack.insert(taken[n].at);
                RecycledBlocks::Free(taken[n].at);
            } else {
                kept.push_back(taken[n]);
            }
        }
        const bool recycled = RecycledBlocks::Spare(c.size) >= givenBack.size() && c.alignment <= 16;
        for (std::size_t n = 0; n < givenBack.size(); ++n) {
            kept.push_back(Take(c.size, c.alignment, n + 3));
            Fill(kept.back());
            if (recycled) {
                EXPECT_TRUE(givenBack.count(kept.back().at)) << c.size << ": a new block, not one given back";
            }
        }
        ExpectIntact(kept);
        for (const Taken& t : kept) RecycledBlocks::Free(t.at);
    }
    EXPECT_EQ(RecycledBlocks::InUse(), inUseBefore);
}

// A level's pattern: a top-up as it loads, its first frame takes a lot, a top-up after it. Then
// play may take what the first frame took and half as much again with no heap request, each block
// its own, whether the top-up touched the spare blocks' pages or left them to play. Many blocks,
// small and large, are given back first, so that the free lists and the runs waiting to be carved
// lie across many pages (a page touched must never be a block's links).
TEST(RecycledBlocksTest, ATopUpKeepsRoomForWhatTheFirstFrameTook) {
    struct Case {
        std::size_t size, firstFrame;
        bool touchPages;
    };
    const Case cases[] = {{48, 2000, false}, {48, 2000, true},  {720, 2000, false},
                          {720, 2000, true}, {3000, 300, true}, {9000, 40, true}};
    for (const Case& c : cases) {
        std::vector<void*> before;
        for (std::size_t n = 0; n < 500; ++n)
            before.push_back(RecycledBlocks::Allocate(16 + (n * 97) % 6000));
        for (void* p : before) RecycledBlocks::Free(p);
        RecycledBlocks::TopUp(c.touchPages);
        std::vector<Taken> firstFrame;
        for (std::size_t n = 0; n < c.firstFrame; ++n) firstFrame.push_back(Take(c.size, 16, n));
        RecycledBlocks::TopUp(c.touchPages);
        const std::size_t spare = RecycledBlocks::Spare(c.size);
        EXPECT_GE(spare, c.firstFrame + c.firstFrame / 2) << c.size;

        const std::size_t requests = RecycledBlocks::HeapRequests();
        std::vector<Taken> play;
        for (std::size_t n = 0; n < spare; ++n) {
            play.push_back(Take(c.size, 16, n + 11));
            Fill(play.back());
        }
        EXPECT_EQ(RecycledBlocks::HeapRequests(), requests) << c.size << ": play asked the heap";
        EXPECT_EQ(RecycledBlocks::Spare(c.size), 0u) << c.size;
        for (Taken& t : firstFrame) Fill(t);
        ExpectIntact(play);
        ExpectIntact(firstFrame);

        // Past the spare blocks, the next one asks the heap and is still a block of its own.
        play.push_back(Take(c.size, 16, 5));
        Fill(play.back());
        EXPECT_GT(RecycledBlocks::HeapRequests(), requests);
        ExpectIntact(play);
        for (const Taken& t : play) RecycledBlocks::Free(t.at);
        for (const Taken& t : firstFrame) RecycledBlocks::Free(t.at);
        EXPECT_GE(RecycledBlocks::Spare(c.size), spare + c.firstFrame);
    }
}

}  // namespace
}  // namespace rs
