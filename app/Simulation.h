#pragma once
// The headless game: fixed 1/60 s frames, timed inputs from a script or the autoplayer, and a
// summary of where the game stands at the end.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/ScriptFile.h"
#include "game/bot/PlayerBot.h"
#include "platform/core/Engine.h"

namespace rs {

struct SimulationOptions {
    double seconds = -1.0;  // < 0: until the level is won and a further second
    long frames = -1;       // >= 0: exactly this many frames (a replay), whatever else happens
    std::string scriptFile;
    bool autoplay = false;
    // With autoplay: how the bot steers (it shops and taps alike in every style), and the seed of
    // a wanderer's own random numbers.
    BotSteering steering = BotSteering::Senses;
    std::uint64_t botSeed = 1;
    int levels = 1;
    // With autoplay: after the last level asked, go on to the next as a player would (the run ends
    // on its start screen); otherwise the run ends a second after the last win.
    bool goOnAfterLast = false;
    std::string stateOut;
    // Prints a line to stderr as each level starts and is won (StoredProgress, and memory).
    bool progress = false;
    // Ends the run at once when it answers true (a level that did not load under --strict).
    std::function<bool()> stop;
};

class Simulation {
  public:
    Simulation(Engine& engine, SimulationOptions options, std::vector<ScriptEvent> script);
    // Runs to the end; answers the summary (also written to --state-out when given).
    nlohmann::json Run();
    // The summary of the game as it stands.
    nlohmann::json State() const;
    // One frame with the script's or the autoplayer's input.
    void Frame();
    // Frames run so far: the number of the next one.
    long FrameIndex() const { return frame_; }
    // A run without --seconds that has not won what it was asked after this many simulated seconds
    // per level is stuck: it stops, and the command says so and fails.
    static constexpr double kSecondsPerLevelCap = 900.0;
    // Going on after the last level: a win screen that loads nothing in this long ends the run.
    static constexpr double kGoOnCap = 10.0;
    // and the next level's start screen shows this long at the end (less than the bot waits there
    // before it shops, so the run ends on the screen as the level opens).
    static constexpr double kStartScreenSeconds = 0.25;
    bool Stuck() const;
    int LevelsWon() const { return levelsWon_; }
    // Levels that ended on the fail screen: never counted as won.
    int LevelsFailed() const { return levelsFailed_; }
    int LevelsWanted() const { return options_.autoplay ? std::max(1, options_.levels) : 1; }

  private:
    void PlayScript();
    void Autoplay();
    bool Tap(const std::string& action);
    void RecordLevelEnd(bool won);
    void ReportProgress(const char* event) const;
    bool Done() const;

    Engine& engine_;
    SimulationOptions options_;
    std::vector<ScriptEvent> script_;
    std::size_t nextEvent_ = 0;
    long frame_ = 0;
    double time_ = 0;
    // A drag in progress.
    bool dragging_ = false;
    bool releasePending_ = false;
    double dragStart_ = 0, dragSeconds_ = 0;
    float dragFrom_ = 0, dragTo_ = 0;
    // Autoplay and level bookkeeping.
    PlayerBot bot_;
    bool hadPhase_ = false;
    GamePhase lastPhase_ = GamePhase::Waiting;
    std::int64_t lastLoad_ = -1;
    double levelStart_ = 0;
    int levelsWon_ = 0;
    int levelsFailed_ = 0;
    double wonAt_ = -1;
    bool loadedAfterWin_ = false;
    float coinsAtStart_ = 0;
    // Shop purchases when the scene loaded, and those made on its start screen.
    std::int64_t upgradesAtLoad_ = 0;
    std::int64_t boughtAtStart_ = 0;
    // One line of JSON per level played: a thousand levels in a row hold a little text, not a
    // thousand documents.
    std::vector<std::string> levels_;
};

}  // namespace rs
