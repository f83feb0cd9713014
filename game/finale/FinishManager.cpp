#include "game/finale/FinishManager.h"

#include "game/finale/FinalObject.h"
#include "game/level/LevelContext.h"
#include "game/level/Progress.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/tween/Tweens.h"

namespace rs {

void FinishManager::Awake() {
    LevelContext::Of(*this).finish.Join(*this);
}

void FinishManager::OnDestroy() {
    LevelContext::Of(*this).finish.Leave(*this);
}

Object* FinishManager::FirstOfRow(int row) const {
    for (Object* o : barrels) {
        const FinalObject* barrel = o ? o->GetComponent<FinalObject>() : nullptr;
        if (barrel && barrel->row == row) return o;
    }
    return nullptr;
}

void FinishManager::PlaceHighScoreSign() {
    const int best = kProgress.highScore.Get();
    if (!highScoreSign) {
        Log::Info("the finale has no high score sign to place");
        return;
    }
    Transform& sign = highScoreSign->transform();
    if (best == 0) {
        sign.SetLocalScale(Vec3(0.0f));
        return;
    }
    const Object* barrel = FirstOfRow(best);
    if (!barrel) return;  // the high score lies beyond this level's rows: the sign stays as laid out
    const Vec3 at = sign.Position();
    const Vec3 place(at.x, at.y, barrel->transform().Position().z + 2.0f);
    sign.SetPosition(place);
    const Vec3 scale = sign.LocalScale();
    sign.SetLocalScale(Vec3(0.0f));
    Tweens::Scale(sign, scale, 0.3f);
    Tweens::Jump(sign, place, 1.0f, 1, 0.3f);
}

void FinishManager::CheckHighScore(int row) {
    Log::Debug("HighScore_%d", row);
    if (kProgress.highScore.Get() >= row) return;
    if (const Object* barrel = FirstOfRow(row); barrel && highScoreSign) {
        Transform& sign = highScoreSign->transform();
        highScoreSign->SetActive(true);
        const PlayerMovement* runner = LevelContext::Of(*this).runner.get();
        const Vec3 at = sign.Position();
        const Vec3 place(runner ? runner->transform().Position().x : at.x, at.y,
                         barrel->transform().Position().z + 2.0f);
        sign.SetPosition(place);
        sign.SetLocalScale(Vec3(0.0f));
        Tweens::Scale(sign, Vec3(1.0f), 0.3f);
        Tweens::Jump(sign, place, 1.0f, 1, 0.3f);
    }
    kProgress.highScore.Set(row);
}

int FinishManager::StoppedRow() const {
    for (const Object* o : barrels)
        if (const FinalObject* barrel = o ? o->GetComponent<FinalObject>() : nullptr;
            barrel && barrel->StoppedTheRunner())
            return barrel->row;
    return -1;
}

RS_LEVEL_ROLE(FinishManager, "the finish", Optional);

RS_REGISTER_COMPONENT(FinishManager) {
    type.Field("highScoreSign", &FinishManager::highScoreSign)
        .Rule([](const FinishManager& f, SetupReport& r) {
            r.Require(f.highScoreSign != nullptr, "highScoreSign", "the high score needs its sign");
        });
}

}  // namespace rs
