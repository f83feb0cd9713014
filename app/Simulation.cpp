#include "app/Simulation.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "app/GameState.h"
#include "app/OutputFile.h"
#include "game/flow/GameManager.h"
#include "game/level/LevelContext.h"
#include "game/level/Progress.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Button.h"

namespace rs {

Simulation::Simulation(Engine& engine, SimulationOptions options, std::vector<ScriptEvent> script)
    : engine_(engine),
      options_(std::move(options)),
      script_(std::move(script)),
      bot_(engine, options_.steering, options_.botSeed) {}

// Presses the button directly, without a pointer position. A missing button is logged and the run
// goes on, since neither caller uses the answer.
bool Simulation::Tap(const std::string& action) {
    Scene* s = engine_.ActiveScene();
    Button* b = s ? Button::FindByAction(*s, action) : nullptr;
    if (!b) {
        Log::Printf("simulate: no active button '%s' to tap at %.2f s", action.c_str(), time_);
        return false;
    }
    b->Press();
    return true;
}

void Simulation::PlayScript() {
    const auto due = [this](const ScriptEvent& e) {
        return e.frame >= 0 ? e.frame <= frame_ : e.t <= time_ + 1e-9;
    };
    while (nextEvent_ < script_.size() && due(script_[nextEvent_])) {
        const ScriptEvent& e = script_[nextEvent_++];
        if (e.pointer != ScriptEvent::Pointer::None) {
            Input::FeedPointerViewport(e.pointer != ScriptEvent::Pointer::Up, e.at);
        } else if (e.screen.x > 0) {
            Input::SetScreenSize(e.screen);
        } else if (!e.tap.empty()) {
            Tap(e.tap);
        } else if (!e.key.empty()) {
            Input::FeedKey(static_cast<char>(std::toupper(static_cast<unsigned char>(e.key[0]))));
        } else if (AppEvent app; !e.app.empty() && AppEventNamed(e.app, app)) {
            AppLifecycle::Post(app);
        } else if (e.drag) {
            dragging_ = true;
            dragStart_ = e.When();
            dragSeconds_ = e.seconds;
            dragFrom_ = e.from;
            dragTo_ = e.to;
            Input::FeedPointerViewport(true, {e.from, 0.3f});
        }
    }
    if (dragging_) {
        if (releasePending_) {
            Input::FeedPointerViewport(false, {dragTo_, 0.3f});
            dragging_ = releasePending_ = false;
        } else {
            const double k = dragSeconds_ > 0 ? (time_ - dragStart_) / dragSeconds_ : 1.0;
            const float x = k >= 1.0 ? dragTo_ : dragFrom_ + (dragTo_ - dragFrom_) * static_cast<float>(k);
            Input::FeedPointerViewport(true, {x, 0.3f});
            releasePending_ = k >= 1.0;
        }
    }
}

void Simulation::Autoplay() {
    // The flag stays true while levels are still wanted, or throughout when the run goes on after
    // the last.
    const BotAction a = bot_.Act(time_, levelsWon_ < options_.levels || options_.goOnAfterLast);
    constexpr float kFingerY = 0.3f;
    if (a.pointer != BotAction::Pointer::Idle)
        Input::FeedPointerViewport(a.pointer == BotAction::Pointer::Down, {a.x, kFingerY});
    if (a.tap) Tap(a.tap);
}

void Simulation::RecordLevelEnd(bool won) {
    nlohmann::json level = LevelSummary(engine_, coinsAtStart_);
    if (!won) level["failed"] = true;
    level["seconds"] = std::round((time_ - levelStart_) * 100.0) / 100.0;
    level["bought"] = boughtAtStart_;
    levels_.push_back(level.dump());
}

void Simulation::Frame() {
    if (!script_.empty()) PlayScript();
    if (options_.autoplay) Autoplay();
    engine_.Frame(Time::kHeadlessFrame);
    ++frame_;
    time_ = static_cast<double>(frame_) * Time::kHeadlessFrame;
    if (engine_.LoadCount() != lastLoad_) {
        lastLoad_ = engine_.LoadCount();
        levelStart_ = time_;
        ReportProgress("start");
        if (levelsWon_ > 0) loadedAfterWin_ = true;
        upgradesAtLoad_ = UpgradesBought(engine_);
    }
    const LevelContext* level = LevelContext::Find(engine_.ActiveScene());
    const bool hasFlow = level && level->flow;
    const GamePhase phase = hasFlow ? level->Phase() : GamePhase::Waiting;
    if (hasFlow && (!hadPhase_ || phase != lastPhase_)) {
        if (phase == GamePhase::Running) {
            coinsAtStart_ = kProgress.coins.Get();
            boughtAtStart_ = UpgradesBought(engine_) - upgradesAtLoad_;
        }
        if (phase == GamePhase::Won) {
            loadedAfterWin_ = false;
            ++levelsWon_;
            wonAt_ = time_;
            RecordLevelEnd(true);
            ReportProgress("won");
        } else if (phase == GamePhase::Failed) {  // not a win: the level is played again
            ++levelsFailed_;
            RecordLevelEnd(false);
            ReportProgress("failed");
        }
        lastPhase_ = phase;
        hadPhase_ = true;
    }
}

namespace {
// Resident memory of this process in KiB (0 where /proc cannot tell).
long ResidentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    // The second field of statm counts pages: with 4096-byte pages, 1000 resident pages give 4000
    // KiB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
}  // namespace

void Simulation::ReportProgress(const char* event) const {
    if (!options_.progress) return;
    nlohmann::json line = StoredProgress(engine_);
    line["event"] = event;
    line["won"] = levelsWon_;
    line["failed"] = levelsFailed_;
    line["seconds"] = std::round(time_ * 100.0) / 100.0;
    line["residentKiB"] = ResidentKiB();
    // Written at once: what a line says was stored before it was printed.
    std::fprintf(stderr, "%s\n", line.dump().c_str());
    std::fflush(stderr);
}

bool Simulation::Done() const {
    if (options_.stop && options_.stop()) return true;
    if (options_.frames >= 0) return frame_ >= options_.frames;
    if (options_.seconds >= 0) return time_ + 1e-9 >= options_.seconds;
    if (Stuck()) return true;
    if (levelsWon_ < LevelsWanted() || wonAt_ < 0) return false;
    // Going on: the next level's start screen is up (or the win screen would not let the bot on).
    if (options_.goOnAfterLast)
        return (loadedAfterWin_ && time_ - levelStart_ >= kStartScreenSeconds) || time_ - wonAt_ >= kGoOnCap;
    return time_ - wonAt_ >= 1.0;
}

bool Simulation::Stuck() const {
    // Three levels wanted allow 2700 simulated seconds in total, not 900 for each one separately.
    return options_.frames < 0 && options_.seconds < 0 && levelsWon_ < LevelsWanted() &&
           time_ >= kSecondsPerLevelCap * LevelsWanted();
}

nlohmann::json Simulation::Run() {
    while (!Done()) Frame();
    nlohmann::json state = State();
    if (!options_.stateOut.empty()) {
        std::string why;
        if (!WriteOutputFile(options_.stateOut, state.dump(2) + "\n", why))
            Log::Warn("simulate: could not write %s (%s)", options_.stateOut.c_str(), why.c_str());
    }
    return state;
}

nlohmann::json Simulation::State() const {
    nlohmann::json s = GameStateSummary(engine_);
    s["seconds"] = std::round(time_ * 1000.0) / 1000.0;
    if (options_.autoplay || !levels_.empty()) {
        nlohmann::json levels = nlohmann::json::array();
        for (const std::string& level : levels_) levels.push_back(nlohmann::json::parse(level));
        s["levels"] = std::move(levels);
    }
    return s;
}

}  // namespace rs
