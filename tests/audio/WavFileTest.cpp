/*
 * Writes clips to a temporary folder and reads the raw bytes back, checking the WAV header and the
 * samples without a WAV reader, then tries a folder that does not exist.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"
#include "services/TempFolder.h"

namespace rs {
namespace {

// Low byte first: the loop starts at the highest byte, so 22 56 00 00 in hex reads as 0x5622 =
// 22050. The unsigned cast keeps bytes from 0x80 up from turning negative.
std::uint32_t Read32(const std::vector<char>& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}
std::int16_t Read16(const std::vector<char>& b, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(b[at]) |
                                     (static_cast<unsigned char>(b[at + 1]) << 8));
}

TEST(WavFileTest, WritesAMonoSixteenBitFileThatPlayersRead) {
    test::TempFolder dir;
    AudioClip clip;
    clip.sampleRate = 22050;
    clip.samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 3.0f, std::nanf("")};
    const auto file = dir.path() / "beep.wav";
    ASSERT_TRUE(WavFile::Write(clip, file));
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> b{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(b.size(), 44u + 2 * clip.samples.size());
    EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
    // The RIFF size leaves out its own first 8 bytes: seven samples make 44 + 14 = 58 bytes, so it
    // holds 50.
    EXPECT_EQ(Read32(b, 4), b.size() - 8);
    EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(Read16(b, 20), 1) << "PCM";
    EXPECT_EQ(Read16(b, 22), 1) << "mono";
    EXPECT_EQ(Read32(b, 24), 22050u);
    EXPECT_EQ(Read32(b, 28), 44100u) << "bytes per second";
    EXPECT_EQ(Read16(b, 34), 16);
    EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
    EXPECT_EQ(Read32(b, 40), 2 * clip.samples.size());
    // 0.5 * 32767 = 16383.5 rounds away from zero to 16384. The 3.0 is held to 32767 and the NaN
    // becomes 0.
    const std::int16_t expected[] = {0, 16384, -16384, 32767, -32767, 32767, 0};  // held to full scale
    for (std::size_t i = 0; i < clip.samples.size(); ++i) EXPECT_EQ(Read16(b, 44 + 2 * i), expected[i]) << i;
}

TEST(WavFileTest, AFolderThatIsNotThereIsReportedAndLeavesNoFile) {
    test::TempFolder dir;
    Log::Clear();
    AudioClip clip;
    clip.samples = {0.1f};
    EXPECT_FALSE(WavFile::Write(clip, dir.path() / "missing" / "beep.wav"));
    EXPECT_TRUE(Log::Contains("could not be written"));
    // Write must not create the missing parent folder either.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

}  // namespace
}  // namespace rs
