// What the player bot knows of the mini game: before the runner reaches its entry, the shown cases
// are targets (the weaker a case, the more the bot wants to shoot it), so the cases join the gun
// well powered. The entry spans the track: running on enters it.
#include <memory>
#include <vector>

#include "game/level/BotSense.h"
#include "game/level/LevelContext.h"
#include "game/minigame/MiniGameMain.h"
#include "game/weapon/BulletCase.h"
#include "game/weapon/BulletScript.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Scene.h"

namespace rs {
namespace {

constexpr float kWeight = 3.0f;
constexpr float kPowerScale = 12.0f;  // a case of this much power is wanted half as much as a fresh one
constexpr float kAim = 0.2f;
constexpr float kDefaultRange = 20.0f;

float CasePower(const BulletCase& c) {
    float sum = 0;
    for (const Object* b : c.bulletsInside)
        if (const BulletScript* s = b ? b->GetComponent<BulletScript>() : nullptr) sum += s->bulletPower;
    return sum;
}

class MiniGameSense : public BotSense {
  public:
    void Find(Scene& scene) override {
        level_ = &LevelContext::Of(scene);
        games_ = scene.FindObjectsOfType<MiniGameMain>(true);
    }
    void Report(const BotView& view, std::vector<BotTarget>& out) const override {
        const ShootingScript* gun = level_ ? level_->gun.get() : nullptr;
        const float range = gun ? gun->stats.currentRange : kDefaultRange;
        for (const MiniGameMain* m : games_) {
            if (m->Entered()) continue;
            const int shown = std::min(m->currentLevelNumber, static_cast<int>(m->bulletCases.size()));
            for (int i = 0; i < shown; ++i) {
                const BulletCase* c = m->bulletCases[static_cast<std::size_t>(i)];
                if (!c || !c->object().ActiveInHierarchy()) continue;
                const Vec3 p = c->transform().Position();
                if (p.z < view.runner.z || p.z > view.runner.z + range) continue;
                out.push_back({p, kAim, kWeight / (1.0f + CasePower(*c) / kPowerScale)});
            }
        }
    }

  private:
    const LevelContext* level_ = nullptr;
    std::vector<MiniGameMain*> games_;
};

}  // namespace

RS_REGISTER_BOT_SENSE(miniGame, [] { return std::unique_ptr<BotSense>(new MiniGameSense()); });

}  // namespace rs
