/*
 * Keeps the bot senses in one list that registration objects fill. The list is a static inside a
 * function, created on first use, so a sense registered during static initialisation finds it
 * ready whichever source file comes first.
 */
#include "game/level/BotSense.h"

#include <cstring>

#include "platform/core/Log.h"

namespace rs {
namespace {
std::vector<BotSenseEntry>& Registry() {
    static std::vector<BotSenseEntry> senses;
    return senses;
}
}  // namespace

const std::vector<BotSenseEntry>& BotSenses() {
    return Registry();
}

void RegisterBotSense(const char* name, BotSenseMaker make) {
    for (const BotSenseEntry& e : Registry())
        if (std::strcmp(e.name, name) == 0) {
            Log::Printf("the bot sense '%s' is registered twice; the first one stays", name);
            return;
        }
    Registry().push_back({name, make});
}

}  // namespace rs
