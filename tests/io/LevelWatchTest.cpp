// Reload on save: a level whose file, template or tuning file a designer saves reloads with the
// change and a note naming the file; a save that does not validate leaves the level running and
// shows its fault until a later save mends it.
#include <gtest/gtest.h>

#include <fstream>

#include "game/track/SingleDoorScript.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/io/LevelWatch.h"
#include "platform/io/SceneList.h"
#include "platform/render/ScreenText.h"
#include "platform/services/FileTuningConfig.h"
#include "platform/services/Services.h"
#include "services/TempFolder.h"

namespace rs {
namespace {

class LevelWatchTest : public ::testing::Test {
  protected:
    // Works on a copy of the assets, so that a test can rewrite scenes and templates without
    // touching the source tree.
    void SetUp() override {
        std::filesystem::copy(RUNSHOT_SOURCE_DIR "/assets", assets.path(),
                              std::filesystem::copy_options::recursive);
        // The file is written before the tuning service and the watch are pointed at it.
        tuning.Write("tuning.json", "{}");
        Services::InstallInMemory();
        Services::Install(nullptr, std::make_unique<FileTuningConfig>(tuning / "tuning.json"), nullptr,
                          nullptr);
        Services::Prefs().SetInt("LevelPref", 1);
        Time::Reset();
        Input::Reset();
        Input::SetScreenSize({1080, 1920});
        // The next line loads scene 1, so the list needs at least two entries.
        ASSERT_GT(FillSceneList(engine, paths), 1);
        ASSERT_TRUE(engine.LoadSceneNow(1));
        Step();
        // The watch is built once the level is running and gets one look at the untouched files
        // before a test saves anything.
        watch = std::make_unique<LevelWatch>(engine, paths, tuning / "tuning.json");
        watch->Frame(now);
    }
    // The installed tuning service names a file in this test's temporary folder. Replacing it
    // here, before the members are destroyed, keeps it from outliving that folder.
    void TearDown() override { Services::InstallInMemory(); }

    // Each frame has the fixed headless length, so the result does not hang on how fast the
    // machine runs.
    void Step(int frames = 2) {
        for (int i = 0; i < frames; ++i) engine.Frame(Time::kHeadlessFrame);
    }
    // A save a moment later, as a designer's editor makes it.
    void Save(const std::string& relative, const std::string& from, const std::string& to) {
        const std::filesystem::path file = assets / relative;
        std::string text = test::TempFolder::Read(file);
        const std::size_t at = text.find(from);
        // A failed ASSERT returns from this helper only; the calling test records the failure and
        // goes on with the file unchanged.
        ASSERT_NE(at, std::string::npos) << from;
        // Only the first match is replaced, so the text passed in has to pick out the right place
        // by itself.
        text.replace(at, from.size(), to);
        std::ofstream(file) << text;
    }
    // The next look at the files, then the frames that load the level.
    void NextLook() {
        // Time is moved by hand, by just the interval between looks, so no test sleeps.
        now += LevelWatch::kEvery;
        watch->Frame(now);
        Step();
        // The first call notices the save, the frames in between carry out the load, and this
        // call, at the same moment, lets the watch act on the scene that is now running.
        watch->Frame(now);
    }
    float FirstDoorAmount() {
        // Returns from the first pass of the loop, so the amount is that of the first door found;
        // -1 means the scene has none.
        for (const SingleDoorScript* d : engine.ActiveScene()->FindObjectsOfType<SingleDoorScript>())
            return d->amount;
        return -1;
    }
    // The lines the note shows in the running scene.
    std::vector<std::string> NoteOnScreen() {
        std::vector<std::string> lines;
        // A missing note and an inactive one both give an empty list, since neither is on screen.
        if (Object* note = engine.ActiveScene()->Find("ReloadNote"); note && note->ActiveInHierarchy())
            for (const ScreenText* t : note->GetComponentsInChildren<ScreenText>()) lines.push_back(t->text);
        return lines;
    }

    // Declaration order matters. The paths are made from the assets folder, and members are
    // destroyed in reverse, so the watch goes before the engine it was given and the folders go
    // last.
    test::TempFolder assets, tuning;
    AssetPaths paths = AssetPaths::At(assets.path());
    Engine engine;
    std::unique_ptr<LevelWatch> watch;
    LevelWatch::Clock::time_point now = LevelWatch::Clock::now();
};

TEST_F(LevelWatchTest, ASavedSceneTemplateOrTuningFileReloadsTheLevelWithANoteNamingIt) {
    const std::vector<std::filesystem::path> files = watch->Files();
    ASSERT_FALSE(files.empty());
    // The order of the list is part of the check: the scene file first, the tuning file last, the
    // templates in between.
    EXPECT_EQ(files.front(), paths.SceneFile("level1"));
    EXPECT_NE(std::find(files.begin(), files.end(), paths.TemplateFile("Door")), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), paths.TemplateFile("Bullet")), files.end())
        << "a template placed by a template";
    EXPECT_EQ(files.back(), tuning / "tuning.json");

    // Loads are counted from here, as SetUp has already caused some; each save below must add
    // exactly one.
    const std::int64_t loads = engine.LoadCount();
    NextLook();
    EXPECT_EQ(engine.LoadCount(), loads) << "nothing saved, nothing reloaded";
    EXPECT_EQ(FirstDoorAmount(), 3);

    // The closing brace is part of the search text, so an amount followed by a comma is not
    // matched.
    Save("scenes/level1.json", "\"amount\": 3}", "\"amount\": 7}");
    NextLook();
    EXPECT_EQ(engine.LoadCount(), loads + 1);
    EXPECT_EQ(FirstDoorAmount(), 7) << "the level as saved";
    EXPECT_EQ(NoteOnScreen(), std::vector<std::string>{"Reloaded: scenes/level1.json"});
    EXPECT_FALSE(watch->ShowsFault());
    // The note goes after a few seconds.
    now += LevelWatch::kNoteSeconds;
    watch->Frame(now);
    EXPECT_TRUE(NoteOnScreen().empty());

    Save("templates/Door.json", "\"amount\": 3,", "\"amount\": 5,");
    NextLook();
    EXPECT_EQ(engine.LoadCount(), loads + 2);
    EXPECT_EQ(NoteOnScreen(), std::vector<std::string>{"Reloaded: templates/Door.json"});

    tuning.Write("tuning.json", R"({"StartFireRate": 2})");
    NextLook();
    EXPECT_EQ(engine.LoadCount(), loads + 3);
    EXPECT_EQ(NoteOnScreen(), std::vector<std::string>{"Reloaded: tuning.json"});
    // The gun is looked up after the reload, because the level it belonged to before has been
    // replaced.
    const ShootingScript* gun = engine.ActiveScene()->FindObjectOfType<ShootingScript>();
    ASSERT_NE(gun, nullptr);
    EXPECT_FLOAT_EQ(gun->stats.fireRate, 2.0f) << "the level woke with the saved tuning";
}

TEST_F(LevelWatchTest, ASaveThatDoesNotValidateKeepsTheLevelAndShowsItsFaultUntilMended) {
    // Moves on with each mended reload, so every case compares with the count just before its own
    // save.
    std::int64_t loads = engine.LoadCount();
    // One value of the wrong type, one text that is not JSON at all, and one fault in a template
    // the level uses and not in the level itself.
    const struct {
        const char* file;
        const char* from;
        const char* to;
        const char* said;
    } cases[] = {
        {"scenes/level1.json", "\"amount\": 3}", "\"amount\": \"three\"}", "amount"},
        {"scenes/level1.json", "\"objects\"", "\"objects\" ,,", "malformed JSON"},
        {"templates/Door.json", "\"amount\": 3,", "\"amount\": [3],", "Door.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + std::string(" ") + c.to);
        // The whole text is kept so that the mend can restore it exactly.
        const std::string before = test::TempFolder::Read(assets / c.file);
        Save(c.file, c.from, c.to);
        NextLook();
        EXPECT_EQ(engine.LoadCount(), loads) << "the last good level plays on";
        EXPECT_EQ(FirstDoorAmount(), 3);
        EXPECT_TRUE(watch->ShowsFault());
        const std::vector<std::string> note = NoteOnScreen();
        // A heading and at least one line of detail; the heading is indexed next, hence the
        // ASSERT.
        ASSERT_GE(note.size(), 2u);
        EXPECT_EQ(note[0], std::string("Not reloaded: ") + c.file + " has faults");
        std::string all;
        // The lines are joined because the fault may stand in any line of the note.
        for (const std::string& line : note) all += line + " ";
        EXPECT_NE(all.find(c.said), std::string::npos) << all;
        // It stays up while the fault stands.
        now += LevelWatch::kNoteSeconds * 2;
        // Twice the time after which the note of a successful reload is gone.
        watch->Frame(now);
        EXPECT_EQ(NoteOnScreen(), note);
        // Mended, the level reloads with it.
        std::ofstream(assets / c.file) << before;
        // The text is again that of the level still running, yet the save counts and brings one
        // reload.
        NextLook();
        EXPECT_EQ(engine.LoadCount(), loads + 1);
        EXPECT_FALSE(watch->ShowsFault());
        EXPECT_EQ(NoteOnScreen(), std::vector<std::string>{std::string("Reloaded: ") + c.file});
        loads = engine.LoadCount();
    }

    // A misspelt tuning key is a fault too, with the key meant; the level keeps its values.
    tuning.Write("tuning.json", R"({"StartFireRate": 2})");
    NextLook();
    EXPECT_EQ(engine.LoadCount(), ++loads);
    // The correct key is there too, with a new value, to show that one bad key holds back the
    // whole file.
    tuning.Write("tuning.json", R"({"StartFireRat": 3, "StartFireRate": 3})");
    NextLook();
    EXPECT_EQ(engine.LoadCount(), loads);
    std::string all;
    for (const std::string& line : NoteOnScreen()) all += line + " ";
    EXPECT_NE(all.find("did you mean 'StartFireRate'?"), std::string::npos) << all;
    // The three possible answers differ: 3 would mean the faulty file was read, 1 that the value
    // was lost, and 2 is the last good save.
    EXPECT_EQ(Services::Tuning().GetFloat("StartFireRate", 1.0f), 2.0f) << "not read while it has faults";
}

}  // namespace
}  // namespace rs
