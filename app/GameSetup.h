#pragma once
#include "app/AppCommand.h"
#include "platform/core/Engine.h"

namespace rs {

// Builds what every way of running the game needs: the scene list and the services.
class GameSetup {
public:
    GameSetup(Engine& engine, const AppOptions& options);
    bool Ready() const { return ready_; }
    void StartFirstScene();

private:
    Engine& engine_;
    bool ready_ = true;
};

}  // namespace rs
