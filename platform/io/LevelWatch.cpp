/*
 * Compares the stamps of a list of files on a timer and reloads the running level when the changed
 * ones pass their check. Frame drives it: Follow rebuilds the list after a load, Check looks for
 * changes and leaves its outcome through Say, and Show draws that note into the scene. The
 * engine's load count ties the state together: followedLoad_ tells whether the list belongs to the
 * running level, noteLoad_ whether noteObject_ does. When noteLoad_ differs, the pointer is from
 * an earlier load and is replaced or dropped without being used.
 */
#include "platform/io/LevelWatch.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/io/SceneValidator.h"
#include "platform/io/SetupReport.h"
#include "platform/render/Canvas.h"
#include "platform/render/Image.h"
#include "platform/render/ScreenText.h"
#include "platform/services/Services.h"
#include "platform/services/TuningFileCheck.h"

namespace rs {
namespace {

constexpr std::size_t kNoteLines = 5;
constexpr std::size_t kLineLength = 64;

// A line of the note at most kLineLength long, cut at a space where one is near.
std::vector<std::string> Wrapped(std::string_view text) {
    std::vector<std::string> lines;
    while (text.size() > kLineLength) {
        // The search starts at index 64, so a space just past a full line counts too: that line
        // keeps its 64 characters and the space is dropped. A last space at index 20 lies before
        // the middle (32) and is ignored; the text is then cut hard at 64 and no character is
        // lost.
        std::size_t cut = text.rfind(' ', kLineLength);
        const bool atSpace = cut != std::string_view::npos && cut >= kLineLength / 2;
        if (!atSpace) cut = kLineLength;
        lines.emplace_back(text.substr(0, cut));
        text.remove_prefix(atSpace ? cut + 1 : cut);
    }
    // The rest is added even when empty, so an empty text still gives one line.
    lines.emplace_back(text);
    return lines;
}

}  // namespace

LevelWatch::LevelWatch(Engine& engine, AssetPaths paths, std::filesystem::path tuningFile)
    : engine_(engine), paths_(std::move(paths)), tuningFile_(std::move(tuningFile)) {}

std::vector<std::filesystem::path> LevelWatch::Files() const {
    std::vector<std::filesystem::path> files;
    for (const auto& w : watched_) files.push_back(w.file);
    return files;
}

void LevelWatch::Follow(const Scene& scene) {
    // Remembered first, so that Frame and Check do not follow the same load twice.
    followedLoad_ = engine_.LoadCount();
    watched_.clear();
    if (AssetPaths::IsPlainName(scene.name())) {
        const std::filesystem::path file = paths_.SceneFile(scene.name());
        watched_.push_back({file, AssetFiles::Stamp(file), WatchedFile::Kind::Scene});
    }
    for (const auto& t : scene.Templates()) {
        if (!t || !AssetPaths::IsPlainName(t->name)) continue;
        const std::filesystem::path file = paths_.TemplateFile(t->name);
        // Many objects can come from one template; its file is listed once, or a single save would
        // name it several times in the note.
        bool seen = false;
        for (const auto& w : watched_) seen = seen || w.file == file;
        if (!seen) watched_.push_back({file, AssetFiles::Stamp(file), WatchedFile::Kind::Template});
    }
    if (!tuningFile_.empty())
        watched_.push_back({tuningFile_, AssetFiles::Stamp(tuningFile_), WatchedFile::Kind::Tuning});
}

bool LevelWatch::Check(Clock::time_point now) {
    const Scene* scene = engine_.ActiveScene();
    if (!scene) return false;
    if (engine_.LoadCount() != followedLoad_) Follow(*scene);
    std::vector<const WatchedFile*> changed;
    bool sceneChanged = false, tuningChanged = false;
    for (auto& w : watched_) {
        const FileStamp stamp = AssetFiles::Stamp(w.file);
        if (stamp == w.stamp) continue;
        // The new stamp is kept before the check, so a faulty save is reported once and not again
        // at each look; the next save changes the stamp again.
        w.stamp = stamp;
        // These pointers into watched_ hold because nothing adds to or clears the list until Check
        // returns.
        changed.push_back(&w);
        (w.kind == WatchedFile::Kind::Tuning ? tuningChanged : sceneChanged) = true;
    }
    if (changed.empty()) return false;
    std::string names;
    for (const WatchedFile* w : changed)
        names += (names.empty() ? "" : ", ") +
                 (w->kind == WatchedFile::Kind::Tuning ? w->file.filename().string() : paths_.Label(w->file));

    // Checked as validate checks it: the level's scene file with every template it reads, and the
    // tuning file. The level is checked whole whichever of its files changed.
    std::vector<std::string> faults;
    if (sceneChanged || tuningChanged) {
        SetupReport report;
        if (sceneChanged)
            ValidateSceneFile(paths_.SceneFile(scene->name()), paths_, report, scene->buildIndex());
        faults = report.Lines();
    }
    if (tuningChanged)
        for (std::string& f : TuningFileFaults(tuningFile_)) faults.push_back(std::move(f));
    if (!faults.empty()) {
        std::vector<std::string> lines = {"Not reloaded: " + names + " has faults"};
        for (const std::string& f : faults)
            for (std::string& l : Wrapped(f)) lines.push_back(std::move(l));
        if (lines.size() > kNoteLines) {
            // At most five lines stay: the headline, three lines of faults and the pointer to
            // validate. The log below still gets the faults whole.
            lines.resize(kNoteLines);
            lines.back() = "... (runshot validate lists them all)";
        }
        for (const std::string& f : faults) Log::Warn("watch: %s", f.c_str());
        Say(std::move(lines), true, now);
        return false;
    }
    // Reread before the load is asked for, so that the level starts again with the new tuning
    // values.
    if (tuningChanged) Services::Tuning().RereadLocalFile();
    Log::Printf("watch: %s changed; the level reloads", names.c_str());
    engine_.LoadScene(scene->buildIndex());
    Say(Wrapped("Reloaded: " + names), false, now);
    return true;
}

void LevelWatch::Say(std::vector<std::string> lines, bool fault, Clock::time_point now) {
    note_ = std::move(lines);
    fault_ = fault;
    noteUntil_ = now + kNoteSeconds;
    // The old note is hidden here and Show makes a new one from note_. After another load the
    // pointer belongs to a scene that is gone, so it must not be followed.
    if (noteObject_ && noteLoad_ == engine_.LoadCount()) noteObject_->SetActive(false);
    noteObject_ = nullptr;
}

void LevelWatch::Show() {
    Scene* scene = engine_.ActiveScene();
    // While a load is pending the running scene is about to go; the note waits and is made in the
    // next one.
    if (!scene || engine_.HasPendingLoad()) return;
    if (noteObject_ && noteLoad_ == engine_.LoadCount()) return;
    // On top of every screen of the level, near the top of the window.
    Object& root = scene->CreateObject("ReloadNote");
    root.AddComponent<Canvas>().sortOrder = 100000;
    // A dark panel behind the lines, so that they read over any screen.
    constexpr float kTop = 860, kLine = 62;
    const float height = static_cast<float>(note_.size()) * kLine + 36;
    Object& panel = scene->CreateObject("Panel", &root.transform());
    // The panel's top edge stays at 860 + 31 + 18 = 909 and it grows downwards. With two lines the
    // height is 160 and the centre 829, so it spans 749 to 909 around lines centred at 860 and
    // 798.
    panel.transform().SetLocalPosition(Vec3(0, kTop + kLine / 2 + 18 - height / 2, 0));
    Image& back = panel.AddComponent<Image>();
    back.size = Vec2(1060, height);
    back.color = Color(0.06f, 0.07f, 0.13f, 0.86f);
    back.cornerRadius = 28;
    for (std::size_t i = 0; i < note_.size(); ++i) {
        Object& line = scene->CreateObject("Line", &root.transform());
        line.transform().SetLocalPosition(Vec3(0, kTop - static_cast<float>(i) * kLine, 0));
        ScreenText& text = line.AddComponent<ScreenText>();
        text.SetText(note_[i]);
        text.fontSize = i == 0 ? 46 : 38;
        text.size = Vec2(1040, 60);
        text.color = fault_ ? Color(1.0f, 0.45f, 0.4f, 1) : Color(1.0f, 0.9f, 0.35f, 1);
    }
    noteObject_ = &root;
    noteLoad_ = engine_.LoadCount();
}

void LevelWatch::Frame(Clock::time_point now) {
    if (const Scene* scene = engine_.ActiveScene(); scene && engine_.LoadCount() != followedLoad_)
        Follow(*scene);
    if (now >= nextLook_) {
        // Counted from now and not from the time missed, so a long frame is followed by one look,
        // not by several in a row.
        nextLook_ = now + kEvery;
        Check(now);
    }
    if (note_.empty()) return;
    // A fault stays up until a save mends it; a reload's note for a few seconds.
    if (!fault_ && now >= noteUntil_) {
        note_.clear();
        if (noteObject_ && noteLoad_ == engine_.LoadCount()) noteObject_->SetActive(false);
        noteObject_ = nullptr;
        return;
    }
    Show();
}

}  // namespace rs
