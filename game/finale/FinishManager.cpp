/*
 * Keeps the record of how far the runner got in the finale and moves the high score sign to match.
 * Barrels report a touched row through CheckHighScore, and LevelWon covers a run that passed them
 * all; both lead to the same stored best. The sign's place is worked out from the barrels in the
 * list, so the list has to be filled before the sign is placed. A best of 0 stands for no score
 * yet.
 */
#include "game/finale/FinishManager.h"

#include <algorithm>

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

// The highest row number plus one, not a tally of barrels; an empty list gives 0.
int FinishManager::RowCount() const {
    int rows = 0;
    for (const Object* o : barrels)
        if (const FinalObject* barrel = o ? o->GetComponent<FinalObject>() : nullptr)
            rows = std::max(rows, barrel->row + 1);
    return rows;
}

// Rows past the last share one mark, a rowSpacing beyond it: with last row 9 at z 100 and a
// spacing of 4, rows 10 and 12 both give 104. A gap among the rows, or an empty list, returns
// false and leaves z alone.
bool FinishManager::MarkOf(int row, float& z) const {
    if (const Object* barrel = FirstOfRow(row)) {
        z = barrel->transform().Position().z;
        return true;
    }
    const int last = RowCount() - 1;
    const Object* lastRow = last >= 0 ? FirstOfRow(last) : nullptr;
    if (!lastRow || row <= last) return false;
    z = lastRow->transform().Position().z + rowSpacing;
    return true;
}

// The scale is passed by value: PlaceHighScoreSign hands in the sign's own scale, which is zeroed
// here before the sign grows back to it.
void FinishManager::PopSignAt(float z, Vec3 scale) {
    Transform& sign = highScoreSign->transform();
    const Vec3 at = sign.Position();
    const Vec3 place(at.x, at.y, z);
    sign.SetPosition(place);
    sign.SetLocalScale(Vec3(0.0f));
    Tweens::Scale(sign, scale, 0.3f);
    Tweens::Jump(sign, place, 1.0f, 1, 0.3f);
}

void FinishManager::PlaceHighScoreSign() {
    const int best = kProgress.highScore.Get();
    if (!highScoreSign) {
        Log::Info("the finale has no high score sign to place");
        return;
    }
    if (best == 0) {
        highScoreSign->transform().SetLocalScale(Vec3(0.0f));
        return;
    }
    float z = 0;
    if (MarkOf(best, z)) PopSignAt(z, highScoreSign->transform().LocalScale());
}

void FinishManager::CheckHighScore(int row) {
    Log::Debug("HighScore_%d", row);
    // A row has to beat the stored best, so stopping in row 0 stores nothing.
    if (kProgress.highScore.Get() >= row) return;
    float z = 0;
    if (highScoreSign && MarkOf(row, z)) {
        highScoreSign->SetActive(true);
        // Grows to a fixed full size, since PlaceHighScoreSign may have left the sign's own scale
        // at zero.
        PopSignAt(z, Vec3(1.0f));
    }
    kProgress.highScore.Set(row);
}

void FinishManager::LevelWon() {
    if (clearedAll_ || StoppedRow() >= 0 || barrels.empty()) return;
    const PlayerMovement* runner = LevelContext::Of(*this).runner.get();
    const Object* last = FirstOfRow(RowCount() - 1);
    if (!runner || !last || runner->transform().Position().z <= last->transform().Position().z) return;
    clearedAll_ = true;
    // With rows 0 to 9 this records 10, one more than stopping at the last row gives.
    CheckHighScore(RowCount());
}

int FinishManager::StoppedRow() const {
    for (const Object* o : barrels)
        if (const FinalObject* barrel = o ? o->GetComponent<FinalObject>() : nullptr;
            barrel && barrel->StoppedTheRunner())
            return barrel->row;
    return -1;
}

int FinishManager::ReachedRow() const {
    const int stopped = StoppedRow();
    if (stopped >= 0) return stopped;
    return clearedAll_ ? RowCount() : -1;
}

RS_LEVEL_ROLE(FinishManager, "the finish", Optional);

RS_REGISTER_COMPONENT(FinishManager) {
    type.Field("highScoreSign", &FinishManager::highScoreSign)
        .Rule([](const FinishManager& f, SetupReport& r) {
            r.Require(f.highScoreSign != nullptr, "highScoreSign", "the high score needs its sign");
        });
}

}  // namespace rs
