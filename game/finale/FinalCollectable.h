#pragma once
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace rs {

class BlendShapeRenderer;
class Text3D;

// A finale target that changes shape under fire: each bullet lowers its power by the gun's power
// stat and drives its mesh through three blend shapes in turn. Used up, it shrinks away and
// releases the money prizes it holds: they hop over to the runner, which takes them. The runner
// touching a whole one knocks its prizes loose too, but they spill off the track unpaid: only a
// collectable shot down pays. It never ends the level.
class FinalCollectable : public Behaviour {
  public:
    static constexpr float kFirstMost = 100.0f;
    static constexpr float kSecondMost = 100.0f;
    static constexpr float kSecondEnd = 98.0f;  // stage 2 counts as full from here
    static constexpr float kThirdMost = 50.0f;

    float firstBlend = 0;
    float secondBlend = 0;
    float thirdBlend = 0;
    float currentFirstBlend = 0;
    float currentSecondBlend = 0;
    float currentThirdBlend = 0;
    BlendShapeRenderer* renderer = nullptr;
    float startPower = 0;
    float blendIncreaseAmount = 0;
    float power = 0;
    std::vector<Object*> prizes;
    Text3D* powerText = nullptr;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

    // Takes the current power as the new start (label, blend amount per unit of gun power).
    void SetPower();
    // Advances the blend stages by `increaseAmount`, passing overflows on.
    void IncreaseBlendShape(float increaseAmount);

    // The furthest blend stage reached: 0 before any hit, then 1, 2 or 3.
    int Stage() const;

  private:
    void BulletHit(Object& bullet);
    // Frees the prizes, once: to the runner, who takes them, or spilled off the track.
    void ReleasePrizes(bool toRunner);
    void ShowPower();
    // Tweens the shown weight of blend shape `shape` (0, 1, 2) to its stage's target.
    void DriveShape(int shape, float duration);
    float& CurrentOf(int shape);
    float& TargetOf(int shape);

    std::string text_;
    bool released_ = false;
};

}  // namespace rs
