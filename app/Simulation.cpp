#include "app/Simulation.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/GameState.h"
#include "game/flow/GameManager.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/io/JsonFile.h"
#include "platform/render/Button.h"
#include "platform/services/Services.h"

namespace rs {

bool ReadScript(const std::string& text, std::vector<ScriptEvent>& out, std::string& error) {
    nlohmann::json j;
    std::string why;
    if (!JsonFile::Parse(text, j, why)) {
        error = "the script is not valid JSON (" + why + ")";
        return false;
    }
    if (!j.is_array()) {
        error = "the script must be a list of timed inputs";
        return false;
    }
    out.clear();
    for (std::size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        const std::string where = "script entry " + std::to_string(i) + ": ";
        if (!e.is_object() || !e.contains("t") || !e["t"].is_number() || e["t"].get<double>() < 0) {
            error = where + "needs a time \"t\" of zero or more seconds";
            return false;
        }
        ScriptEvent ev;
        ev.t = e["t"].get<double>();
        if (e.contains("tap") && e["tap"].is_string()) {
            ev.tap = e["tap"].get<std::string>();
        } else if (e.contains("key") && e["key"].is_string() && e["key"].get<std::string>().size() == 1) {
            ev.key = e["key"].get<std::string>();
        } else if (e.contains("drag") && e["drag"].is_object()) {
            const auto& d = e["drag"];
            if (!d.contains("from") || !d.contains("to") || !d["from"].is_number() || !d["to"].is_number()) {
                error = where + "a drag needs \"from\" and \"to\" (viewport x)";
                return false;
            }
            ev.drag = true;
            ev.from = d["from"].get<float>();
            ev.to = d["to"].get<float>();
            ev.seconds = d.contains("seconds") && d["seconds"].is_number()
                             ? std::max(0.0, d["seconds"].get<double>())
                             : 0.0;
        } else {
            error = where + "needs one of \"tap\" (a button action), \"key\" (one letter) or \"drag\"";
            return false;
        }
        out.push_back(std::move(ev));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.t < b.t; });
    return true;
}

bool LoadScriptFile(const std::string& file, std::vector<ScriptEvent>& out) {
    std::string text, error;
    if (!JsonFile::ReadText(file, text, error, kMaxScriptBytes)) {
        std::fprintf(stderr, "cannot read the script %s: %s\n", file.c_str(), error.c_str());
        return false;
    }
    if (!ReadScript(text, out, error)) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
        return false;
    }
    return true;
}

Simulation::Simulation(Engine& engine, SimulationOptions options, std::vector<ScriptEvent> script)
    : engine_(engine), options_(std::move(options)), script_(std::move(script)), bot_(engine) {}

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
    while (nextEvent_ < script_.size() && script_[nextEvent_].t <= time_ + 1e-9) {
        const ScriptEvent& e = script_[nextEvent_++];
        if (!e.tap.empty()) {
            Tap(e.tap);
        } else if (!e.key.empty()) {
            Input::FeedKey(static_cast<char>(std::toupper(static_cast<unsigned char>(e.key[0]))));
        } else if (e.drag) {
            dragging_ = true;
            dragStart_ = e.t;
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
    const BotAction a = bot_.Act(time_, levelsWon_ < options_.levels || options_.goOnAfterLast);
    constexpr float kFingerY = 0.3f;
    if (a.pointer != BotAction::Pointer::Idle)
        Input::FeedPointerViewport(a.pointer == BotAction::Pointer::Down, {a.x, kFingerY});
    if (a.tap) Tap(a.tap);
}

void Simulation::RecordLevelEnd() {
    nlohmann::json level = LevelSummary(engine_, coinsAtStart_);
    level["seconds"] = std::round((time_ - levelStart_) * 100.0) / 100.0;
    levels_.push_back(std::move(level));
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
        if (levelsWon_ > 0) loadedAfterWin_ = true;
    }
    const GameManager* gm = GameManager::instance;
    const GamePhase phase = gm ? gm->Phase() : GamePhase::Waiting;
    if (gm && (!hadPhase_ || phase != lastPhase_)) {
        if (phase == GamePhase::Running) coinsAtStart_ = Services::Prefs().GetFloat("Coin");
        if (phase == GamePhase::Won || phase == GamePhase::Failed) {
            loadedAfterWin_ = false;
            ++levelsWon_;
            wonAt_ = time_;
            RecordLevelEnd();
        }
        lastPhase_ = phase;
        hadPhase_ = true;
    }
}

bool Simulation::Done() const {
    if (options_.seconds >= 0) return time_ + 1e-9 >= options_.seconds;
    if (Stuck()) return true;
    if (levelsWon_ < LevelsWanted() || wonAt_ < 0) return false;
    // Going on: the next level's start screen is up (or the win screen would not let the bot on).
    if (options_.goOnAfterLast)
        return (loadedAfterWin_ && time_ - levelStart_ >= kStartScreenSeconds) || time_ - wonAt_ >= kGoOnCap;
    return time_ - wonAt_ >= 1.0;
}

bool Simulation::Stuck() const {
    return options_.seconds < 0 && levelsWon_ < LevelsWanted() &&
           time_ >= kSecondsPerLevelCap * LevelsWanted();
}

nlohmann::json Simulation::Run() {
    if (options_.seeded) Random::InitState(options_.seed);
    while (!Done()) Frame();
    nlohmann::json state = State();
    if (!options_.stateOut.empty()) {
        std::ofstream out(options_.stateOut);
        out << state.dump(2) << "\n";
        if (!out) Log::Printf("simulate: could not write %s", options_.stateOut.c_str());
    }
    return state;
}

nlohmann::json Simulation::State() const {
    nlohmann::json s = GameStateSummary(engine_);
    s["seconds"] = std::round(time_ * 1000.0) / 1000.0;
    if (options_.autoplay || !levels_.empty()) s["levels"] = levels_;
    return s;
}

}  // namespace rs
