// The game's files read through SDL's file streams, as a phone package or a browser page serves
// them: the whole file, a clear message for what is missing or too large, and never a wait on a
// pipe.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/core/Engine.h"
#include "platform/io/AssetFiles.h"
#include "platform/io/AssetPaths.h"
#include "platform/io/SceneList.h"
#include "platform/sdl/SdlAssetReader.h"
#include "services/TempFolder.h"

namespace rs {
namespace {

TEST(SdlAssetReaderTest, ReadsWholeFilesAndRefusesWhatIsMissingTooLargeOrNotAFile) {
    const test::TempFolder dir("sdl-read");
    std::string big(70000, 'x');
    dir.Write("big.json", big);
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    std::string text, error;
    ASSERT_TRUE(ReadWithSdl(dir / "big.json", text, error, 1u << 20)) << error;
    EXPECT_EQ(text, big);
    const struct {
        const char* name;
        std::uintmax_t max;
        const char* said;
    } refused[] = {
        {"missing.json", 1u << 20, "no such file"},
        {"big.json", 1000, "the file is larger than 1000 bytes"},
        {"pipe.json", 1u << 20, "not a regular file"},  // returns at once: no writer is waited for
        {"", 1u << 20, "no such file"},                 // the folder itself
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        error.clear();
        EXPECT_FALSE(ReadWithSdl(dir / c.name, text, error, c.max));
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
    }
}

TEST(SdlAssetReaderTest, TheShippedLevelsLoadThroughIt) {
    ReadAssetsWithSdl();
    Engine engine;
    const int scenes = FillSceneList(engine, AssetPaths::FromEnvironment());
    ASSERT_GT(scenes, 1);
    EXPECT_TRUE(engine.LoadSceneNow(0));
    AssetFiles::UseReader(nullptr);
}

}  // namespace
}  // namespace rs
