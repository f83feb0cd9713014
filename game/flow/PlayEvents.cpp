/*
 * Each function builds one analytics event and hands it to the event service at once. Event reads
 * the stored level number and the active scene at the moment of the call, so a report has to be
 * made before either of them moves on.
 */
#include "game/flow/PlayEvents.h"

#include "game/level/Progress.h"
#include "platform/core/Engine.h"
#include "platform/services/Services.h"

namespace rs::PlayEvents {
namespace {

AnalyticsEvent Event(std::string_view kind) {
    return AnalyticsEvent(kind, kProgress.level.Get(), SceneManager::ActiveSceneIndex());
}

}  // namespace

void LevelStarted() {
    Services::Events().Report(Event(kLevelStarted));
}

void LevelWon(int row, float coins, double seconds) {
    Services::Events().Report(
        Event(kLevelCompleted).With("row", row).With("coins", coins).With("seconds", seconds));
}

// The value sent as "level" belongs to the slot and is separate from the level number that Event
// puts in.
void Purchase(int slot, int price, int level) {
    Services::Events().Report(Event(kPurchase).With("slot", slot).With("price", price).With("level", level));
}

void DoorTaken(std::string_view door, float amount) {
    Services::Events().Report(Event(kDoorTaken).With("door", door).With("amount", amount));
}

void GateTaken(int countLevel, int powerLevel) {
    Services::Events().Report(Event(kGateTaken).With("count", countLevel).With("power", powerLevel));
}

void MiniGameEntered() {
    Services::Events().Report(Event(kMiniGameEntered));
}

}  // namespace rs::PlayEvents
