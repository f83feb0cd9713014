#pragma once
#include <vector>

namespace rs {

class Object;
class ShootingScript;
class Transform;

// What the gun shows of its cylinders: as many visible cylinders as are loaded, a tip that
// stretches over them, and the muzzle (the shot's start) at the end of the last one.
class GunTip {
  public:
    explicit GunTip(ShootingScript& gun) : gun_(gun) {}

    std::vector<float> tipScaleXByCount;     // the tip's x scale, by cylinders loaded
    std::vector<float> tipPositionXByCount;  // its local x, by cylinders loaded
    std::vector<Object*> shownCylinders;     // the visible cylinders
    Object* tipObject = nullptr;
    std::vector<Transform*> shootPositions;  // the muzzle, by cylinders loaded

    // Fits the visible cylinders, the tip and the muzzle to the number of loaded cylinders.
    void FitToCylinders();

  private:
    ShootingScript& gun_;
};

}  // namespace rs
