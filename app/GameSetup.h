#pragma once
#include "app/AppCommand.h"
#include "platform/core/Engine.h"

namespace rs {

// What every way of running the game needs: the services (stored progress, tuning, analytics,
// haptics, the game's sounds) and the scene list from the assets.
class GameSetup {
  public:
    // What to do when the assets list no level: stop with a message, or play the demo scene.
    enum class WithoutLevels { Fail, PlayDemo };
    GameSetup(Engine& engine, const AppOptions& options, WithoutLevels without = WithoutLevels::Fail);
    bool Ready() const { return ready_; }
    // With --strict: a level did not load, and the run is to end with exit code 1 (without it, the
    // game says so and goes on to the next level).
    bool LoadFailed() const { return failedLoads_ > 0; }
    bool PlaysDemo() const { return demo_; }
    // Loads scene 0 (the boot scene), whose game manager moves on to the stored level.
    bool StartFirstScene();
    // Loads the scene of that index to start on. False, with what went wrong said on stderr (-v or
    // not), when it is not in the list or does not load.
    bool StartScene(int index);

  private:
    Engine& engine_;
    bool ready_ = true;
    bool demo_ = false;
    int failedLoads_ = 0;
};

}  // namespace rs
