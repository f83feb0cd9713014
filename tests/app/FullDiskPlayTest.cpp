// The game on a data folder whose disk is full: it plays, and says what it could not store.
#include <gtest/gtest.h>

#include "services/SmallDisk.h"
#include "support/RunCommand.h"

namespace rs {
namespace {

TEST(FullDiskPlayTest, TheGamePlaysOnAFullDiskAndSaysWhatItCouldNotStoreAtQuit) {
    test::SmallDisk disk(1 << 20);
    if (!disk.Ready()) GTEST_SKIP() << "no small disk to fill: " << disk.Why();
    const std::string data = (disk / "data").string();
    ASSERT_EQ(test::RunRunshot("--data-dir " + data + " simulate --seconds 0.1").exitCode, 0);
    disk.Fill(40 << 10);  // room to open the store (its -shm takes 32 KiB), and little more
    const auto r = test::RunRunshot("--data-dir " + data + " simulate --autoplay --levels 3", true);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The state is the lines from "{" to "}" (stderr's lines may come before, after or between).
    const std::string text = "\n" + r.output;
    const std::size_t begin = text.find("\n{\n"),
                      end = text.find("\n}\n", begin == std::string::npos ? 0 : begin);
    const auto state = begin != std::string::npos && end != std::string::npos
                           ? nlohmann::json::parse(text.substr(begin, end + 2 - begin), nullptr, false)
                           : nlohmann::json();
    EXPECT_EQ(state.is_object() ? state["prefs"]["Level"].get<int>() : 0, 4) << r.output;
    EXPECT_NE(r.output.find("progress: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("values could not be stored before the game quit"), std::string::npos)
        << r.output;
    const auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = r.output.find(what); at != std::string::npos; at = r.output.find(what, at + 1))
            ++n;
        return n;
    };
    // Said once for each step for the worse (the journal, the flush, the store), and at quit.
    EXPECT_LE(count("progress: "), 4u) << r.output;
    EXPECT_GE(count("lost if the game is killed first"), 1u) << "what is at risk is said: " << r.output;
}

}  // namespace
}  // namespace rs
