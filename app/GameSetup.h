#pragma once
#include "app/AppCommand.h"
#include "platform/core/Engine.h"

namespace rs {

// What every way of running the game needs: the services (stored progress, tuning, analytics,
// haptics) and the scene list from the assets.
class GameSetup {
public:
    GameSetup(Engine& engine, const AppOptions& options);
    bool Ready() const { return ready_; }
    // Loads scene 0 (the boot scene), whose game manager moves on to the stored level.
    bool StartFirstScene();

private:
    Engine& engine_;
    bool ready_ = true;
};

}  // namespace rs
