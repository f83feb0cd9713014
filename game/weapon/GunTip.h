#pragma once
#include <array>
#include <string>
#include <vector>

namespace rs {

class Object;
class ShootingScript;
class Text3D;
class Transform;

// What the gun shows of its cylinders: as many visible cylinders as are loaded, a tip that
// stretches over them, the muzzle (the shot's start) at the end of the last one, and over each
// cylinder one number, the power of its bullet at the firing position: the player's own power,
// large enough to read, where six numbers round each small ring were not.
class GunTip {
  public:
    explicit GunTip(ShootingScript& gun) : gun_(gun) {}

    std::vector<float> tipScaleXByCount;     // the tip's x scale, by cylinders loaded
    std::vector<float> tipPositionXByCount;  // its local x, by cylinders loaded
    std::vector<Object*> shownCylinders;     // the visible cylinders
    Object* tipObject = nullptr;
    std::vector<Transform*> shootPositions;  // the muzzle, by cylinders loaded
    std::vector<Text3D*> cylinderLabels;     // one per slot, over its cylinder

    // Fits the visible cylinders, the tip and the muzzle to the number of loaded cylinders; the
    // loaded cylinders' bullets show no number of their own (their cylinder's label does).
    void FitToCylinders();
    // Each loaded cylinder's label shows the power of its bullet at the firing position (a text
    // is made only when that power changes); the labels of empty slots are hidden.
    void RefreshLabels();
    // The label of slot `slot` flashes as its bullet fires.
    void FlashLabel(std::size_t slot);

  private:
    ShootingScript& gun_;
    // Which visible cylinders have popped in (a bit per slot): the others were never shown and
    // are put away at once, not shrunk in view.
    unsigned onShow_ = 0;
    std::array<float, 6> labelPowers_{};
    std::array<bool, 6> labelShown_{};
    std::string text_;
};

}  // namespace rs
