#include "game/finale/FinishManager.h"

#include "game/finale/FinalObject.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/services/Services.h"
#include "platform/tween/Tweens.h"

namespace rs {

FinishManager* FinishManager::instance = nullptr;

void FinishManager::Awake() {
    instance = this;
}

void FinishManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

Object* FinishManager::FirstOfRow(int row) const {
    for (Object* o : varils) {
        const FinalObject* barrel = o ? o->GetComponent<FinalObject>() : nullptr;
        if (barrel && barrel->zNum == row) return o;
    }
    return nullptr;
}

void FinishManager::PlaceHighScoreTabela() {
    const int best = Services::Prefs().GetInt("HighScore");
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

void FinishManager::CheckHighScore(int zNumber) {
    Log::Debug("HighScore_%d", zNumber);
    if (Services::Prefs().GetInt("HighScore") >= zNumber) return;
    if (const Object* barrel = FirstOfRow(zNumber); barrel && highScoreSign) {
        Transform& sign = highScoreSign->transform();
        highScoreSign->SetActive(true);
        const PlayerMovement* runner = scene().FindObjectOfType<PlayerMovement>();
        const Vec3 at = sign.Position();
        const Vec3 place(runner ? runner->transform().Position().x : at.x, at.y,
                         barrel->transform().Position().z + 2.0f);
        sign.SetPosition(place);
        sign.SetLocalScale(Vec3(0.0f));
        Tweens::Scale(sign, Vec3(1.0f), 0.3f);
        Tweens::Jump(sign, place, 1.0f, 1, 0.3f);
    }
    Services::Prefs().SetInt("HighScore", zNumber);
}

int FinishManager::StoppedRow() const {
    for (const Object* o : varils)
        if (const FinalObject* barrel = o ? o->GetComponent<FinalObject>() : nullptr;
            barrel && barrel->StoppedTheRunner())
            return barrel->zNum;
    return -1;
}

RS_REGISTER_COMPONENT(FinishManager) {
    type.Field("highScoreSign", &FinishManager::highScoreSign)
        .Rule([](const FinishManager& f, SetupReport& r) {
            r.Require(f.highScoreSign != nullptr, "highScoreSign", "the high score needs its sign");
            r.Require(r.scene().FindObjectsOfType<FinishManager>(true).size() == 1, "",
                      "a level holds exactly one FinishManager");
        });
}

}  // namespace rs
