// A data folder as an unlucky user leaves it: the game always still starts, says once what is
// wrong, and never hangs, aborts or reads without end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "platform/core/Log.h"
#include "platform/services/SqliteAnalytics.h"
#include "platform/services/SqlitePrefsStore.h"
#include "services/OtherConnection.h"
#include "services/TempFolder.h"

namespace rs {
namespace {

namespace fs = std::filesystem;

// What opening the game's stores in `folder` did, in a child process that must end on its own
// within a few seconds: 0 when it wrote a value and an event and ended well, 1 when they were kept
// in memory only, 4 when something threw, a signal's number + 100 when it died (the alarm of a
// hang).
int StartTheGameIn(const fs::path& folder, bool asAnotherUser) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        alarm(10);
        if (asAnotherUser && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        try {
            auto db = ProgressDatabase::OpenIn(folder);
            SqlitePrefsStore prefs(db);
            SqliteAnalytics events(db);
            prefs.SetInt("Level", 7);
            events.LevelStarted(7);
            if (prefs.GetInt("Level") != 7 || events.Events().size() != 1) _exit(2);
            const bool stored = prefs.SyncNow() && events.SyncNow();
            _exit(stored ? 0 : 1);
        } catch (...) {
            _exit(4);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return 100 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DataFolderTest, AFolderTheGameCannotUseAsItIsStillLetsItStart) {
    test::TempFolder dir;
    fs::permissions(dir.path(), fs::perms(0755));  // the other user reaches what is inside
    struct Case {
        const char* name;
        std::function<fs::path()> make;  // answers the data folder
        int expected;                    // 0: stored, 1: kept in memory for the run
        bool asAnotherUser = false;
    };
    const auto data = [&](const std::string& name) {
        const fs::path folder = dir / name;
        fs::create_directories(folder);
        return folder;
    };
    const Case cases[] = {
        {"a data folder its user cannot read (left by a run as root with umask 077)",
         [&] {
             const fs::path folder = data("unreadable");
             fs::permissions(folder, fs::perms::none);
             return folder;
         },
         1, true},
        {"progress.db a loop of links",
         [&] {
             const fs::path folder = data("db-loop");
             fs::create_symlink(folder / "progress.db", folder / "progress.db");
             return folder;
         },
         1},
        {"a data folder that is a loop of links",
         [&] {
             fs::create_symlink(dir / "folder-loop", dir / "folder-loop");
             return dir / "folder-loop" / "runshot";
         },
         1},
        {"a path of 5,000 characters",
         [&] {
             fs::path folder = dir.path();
             for (int i = 0; i < 20; ++i) folder /= std::string(250, 'a');
             return folder;
         },
         1},
        {"the journal a folder",
         [&] {
             const fs::path folder = data("journal-folder");
             fs::create_directory(folder / "progress.db-writes0");
             return folder;
         },
         0},
        {"the events journal a pipe",
         [&] {
             const fs::path folder = data("journal-pipe");
             mkfifo((folder / "progress.db-events1").c_str(), 0644);
             return folder;
         },
         0},
        {"the journal a link to the zero device",
         [&] {
             const fs::path folder = data("journal-zero");
             fs::create_symlink("/dev/zero", folder / "progress.db-writes1");
             return folder;
         },
         0},
        {"the lock file a folder",
         [&] {
             const fs::path folder = data("lock-folder");
             fs::create_directory(folder / "progress.db-writes");
             return folder;
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = c.make();
        testing::internal::CaptureStderr();
        const int result = StartTheGameIn(folder, c.asAnotherUser);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, c.expected)
            << "4: it threw; 100 + a signal: it died (114: it hung); 3: could not give "
               "up root\n"
            << said;
        EXPECT_FALSE(said.empty()) << "what is wrong is said";
        if (c.expected == 0 && result == 0) {
            EXPECT_EQ(SqlitePrefsStore::OpenIn(folder)->GetInt("Level"), 7) << "the store itself works";
        }
    }
    std::error_code ec;
    fs::permissions(dir / "unreadable", fs::perms::owner_all, ec);
}

}  // namespace
}  // namespace rs
