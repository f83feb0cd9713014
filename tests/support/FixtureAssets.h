#pragma once
// The shipped templates, tuning and boot scene with levels of the tests' own as the play order, for
// runs of the runshot command that rely on where things stand (the shipped levels are edited by
// hand and may change). In force for the runshot commands the test runs while it lives.
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "services/TempFolder.h"

namespace rs::test {

class FixtureAssets {
  public:
    // `levels` are scene files under `fixtures` (tests/app/fixtures/scenes unless given).
    explicit FixtureAssets(const std::vector<std::string>& levels,
                           const std::filesystem::path& fixtures = RUNSHOT_SOURCE_DIR
                           "/tests/app/fixtures/scenes") {
        namespace fs = std::filesystem;
        const fs::path shipped = RUNSHOT_SOURCE_DIR "/assets";
        fs::create_directory_symlink(shipped / "templates", folder_ / "templates");
        fs::create_directory_symlink(shipped / "tuning", folder_ / "tuning");
        fs::create_directories(folder_ / "scenes");
        fs::create_symlink(shipped / "scenes/boot.json", folder_ / "scenes/boot.json");
        nlohmann::json list = {{"scenes", {"boot"}}};
        for (const std::string& level : levels) {
            fs::create_symlink(fixtures / (level + ".json"), folder_ / "scenes" / (level + ".json"));
            list["scenes"].push_back(level);
        }
        folder_.Write("scenes.json", list.dump());
        const char* old = std::getenv("RUNSHOT_ASSETS");
        if (old) old_ = old;
        hadOld_ = old != nullptr;
        setenv("RUNSHOT_ASSETS", folder_.path().c_str(), 1);
    }
    ~FixtureAssets() {
        if (hadOld_)
            setenv("RUNSHOT_ASSETS", old_.c_str(), 1);
        else
            unsetenv("RUNSHOT_ASSETS");
    }
    FixtureAssets(const FixtureAssets&) = delete;
    FixtureAssets& operator=(const FixtureAssets&) = delete;

  private:
    TempFolder folder_;
    std::string old_;
    bool hadOld_ = false;
};

}  // namespace rs::test
