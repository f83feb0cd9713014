// SDL's folder for the app, the data folder where the XDG rules do not apply.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/SdlDataFolder.h"
#include "platform/services/DataDirectory.h"
#include "services/TempFolder.h"

namespace rs {
namespace {

TEST(SdlDataFolderTest, TheAppsFolderIsMadeWhenTheDataFolderFallsBackToIt) {
    const test::TempFolder top("sdl-pref");
    const std::string old = std::getenv("HOME") ? std::getenv("HOME") : "";
    // SDL keeps its folder under XDG_DATA_HOME on a desktop: the test's own.
    setenv("XDG_DATA_HOME", top.path().c_str(), 1);
    const std::filesystem::path folder = SdlPreferenceFolder("runshot-test");
    EXPECT_EQ(std::filesystem::path(folder).lexically_normal(), (top / "runshot-test/").lexically_normal());
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    UseSdlDataFolder("runshot-test");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    // Without HOME the desktop's own rules give nothing, and neither does SDL: progress stays in memory.
    EXPECT_TRUE(DataDirectory::Resolve("").empty());
    setenv("HOME", old.c_str(), 1);
    DataDirectory::UseHostFolder(nullptr);
}

}  // namespace
}  // namespace rs
