#pragma once
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/tween/TweenHandle.h"

namespace rs {

class Collider;
class LevelFlow;
class SetupReport;
class MeshRenderer;
class Rigidbody;
class Text3D;
class TrailRenderer;

// Tweens a 3D text's colour (a bullet's number flashing, a cylinder's label).
TweenHandle TextColor(Text3D& text, Color to, float duration);

// Every bullet of the game: fired ones, those standing in cylinders, cases and gates, and the mini
// game's display copies. Shows its power as a number and as the colour of its tip; a fired bullet
// flies until it passes its range or a target ends it.
class BulletScript : public Behaviour {
  public:
    float zMax = 0;
    float bulletPower = 0;
    bool showBullet = false;
    bool travelling = false;
    std::vector<Material> bulletTipMaterials;
    bool decisionGateBullet = false;

    void Awake() override;
    void Update() override;

    // Refreshes the power text and the tip colour from bulletPower.
    void SetBullet();
    // Prepares a pooled bullet for a new flight with the given power (and a fresh trail, on).
    void ActivateBullet(float power);
    // Ends the bullet: it shrinks away without collider or trail, optionally with a floating power
    // text and a hit effect.
    void Deactivate(bool showPower, bool particledHit);

    // The last position of `thresholds` whose value `power` reaches; 0 when none is reached.
    static int TipIndex(float power, const std::vector<int>& thresholds);
    // Set-up rule for the game flow: a tip colour for every threshold, and at least one.
    static void TipColorsRule(const LevelFlow& flow, SetupReport& report);

  private:
    void ColorTip(MeshRenderer& renderer, const char* which);
    void Spend();
    const std::string& PowerText();  // the power as the bullet's text shows it
    std::string text_;
    TweenHandle shrink_;  // the shrink past the range, started over each frame
};

}  // namespace rs
