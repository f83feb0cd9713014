// Where progress is kept: the folder given, else the XDG folder on a desktop, else the host's own
// folder for the app, else nowhere (the game then plays in memory).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/services/DataDirectory.h"

namespace rs {
namespace {

// Sets (or, with null, removes) a variable for the test's life.
class Variable {
  public:
    Variable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Variable() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

  private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(DataDirectoryTest, TheGivenFolderThenXdgThenTheHostsFolderThenNone) {
    ASSERT_TRUE(DataDirectory::XdgApplies());  // this desktop
    int asked = 0;
    DataDirectory::UseHostFolder([&] {
        ++asked;
        return std::filesystem::path("/app/storage");
    });
    const struct {
        const char* given;
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/given", "/xdg", "/home/p", "/given"},
        {"", "/xdg", "/home/p", "/xdg/runshot"},
        {"", "relative/xdg", "/home/p", "/home/p/.local/share/runshot"},  // not absolute: ignored
        {"", nullptr, "/home/p", "/home/p/.local/share/runshot"},
        {"", nullptr, nullptr, "/app/storage"},  // a phone sets neither
        {"", "", "", "/app/storage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "-") + " " + (c.home ? c.home : "-"));
        const Variable xdg("XDG_DATA_HOME", c.xdg);
        const Variable home("HOME", c.home);
        EXPECT_EQ(DataDirectory::Resolve(c.given), c.expected);
    }
    EXPECT_EQ(asked, 2) << "the host's folder is asked for only when nothing before it applies";

    DataDirectory::UseHostFolder([] { return std::filesystem::path(); });  // the host has none
    const Variable xdg("XDG_DATA_HOME", nullptr);
    const Variable home("HOME", nullptr);
    EXPECT_TRUE(DataDirectory::Resolve("").empty());
    DataDirectory::UseHostFolder(nullptr);
    EXPECT_TRUE(DataDirectory::Resolve("").empty());
}

}  // namespace
}  // namespace rs
