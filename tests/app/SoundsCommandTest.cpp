/*
 * Runs the sounds command into a temporary folder and checks that each game sound comes out as a
 * WAV file as long as the clip the game itself renders, and that an output path already taken by a
 * plain file ends in exit code 1.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/level/GameSounds.h"
#include "services/TempFolder.h"
#include "support/RunCommand.h"

namespace rs {
namespace {

TEST(SoundsCommandTest, WritesEveryEffectAsAFileToListenToAndSaysWhenItCannot) {
    test::TempFolder dir;
    const auto out = dir.path() / "sounds";
    const test::CommandResult r = test::RunRunshot("sounds --out " + out.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    for (int i = 0; i < kGameSoundCount; ++i) {
        const std::string name = GameSounds::CueFor(static_cast<GameSound>(i)).name;
        const auto file = out / (name + ".wav");
        ASSERT_TRUE(std::filesystem::exists(file)) << name;
        // 44 bytes of header come before 16-bit mono samples, so a file of 96044 bytes holds 48000
        // samples.
        const auto samples = (std::filesystem::file_size(file) - 44) / 2;
        EXPECT_EQ(samples, GameSounds::Make(static_cast<GameSound>(i), 48000).samples.size()) << name;
        EXPECT_NE(r.output.find(name), std::string::npos);
    }

    dir.Write("taken", "a file, not a folder");
    EXPECT_EQ(test::RunRunshot("sounds --out " + (dir.path() / "taken").string()).exitCode, 1);
}

}  // namespace
}  // namespace rs
