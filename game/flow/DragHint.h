#pragma once
#include "platform/core/Object.h"

namespace rs {

// The first level's hint on the in-run screen: a hand sliding left and right under "DRAG TO STEER"
// until the player first drags. Shown only while the stored "Level" is 1; gone for good after the
// first drag of the run.
class DragHint : public Behaviour {
  public:
    Transform* hand = nullptr;   // slides about where it is laid out
    float swing = 170;           // canvas units to either side
    float period = 1.6f;         // seconds for a slide there and back
    float dragDistance = 0.04f;  // share of the screen's width a drag moves before it counts

    void Awake() override;
    void Update() override;

  private:
    Vec3 handAt_{0, 0, 0};
    float clock_ = 0;
    bool pressed_ = false;
    float pressX_ = 0;
};

}  // namespace rs
