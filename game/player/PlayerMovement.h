#pragma once
#include <vector>

#include "game/player/MovementValues.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace rs {

class Camera;
class RunnerHitFeedback;

// Drives the runner: forward on its own while the level runs, sideways by a one-finger drag that
// also tilts the visible body; obstacles knock it back with a short hop; its trigger contacts
// start the finish camera, tell a pickup it is taken, and win the level.
class PlayerMovement : public Behaviour {
  public:
    Vec3 forwardVector{0, 0, 1};
    float forwardMovementSpeed = 0;
    float sensitivity = 0;
    Vec2 xClamp{0, 0};
    float xPosition = 0;
    Vec2 firstMousePos{0, 0};
    Vec2 secondMousePos{0, 0};
    Camera* mainCam = nullptr;
    bool clicked = false;
    bool jumping = false;
    std::vector<MovementValues> movementList;
    Object* rotateObject = nullptr;
    float rotateSpeed = 0;
    float rotateBackSpeed = 0;
    float currentZAngle = 0;
    // Once the finale begins (the "Finish" trigger), the runner glides at this speed (m/s) into the
    // finale's column nearest where it is steered.
    static constexpr float kColumnGlideSpeed = 5.0f;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnDestroy() override;

    void SetMovementValues(int movementState);
    // The knock-back hop; whoever starts it runs it and sets `jumping`.
    Routine Jump();
    // Whether the finale has begun: the runner keeps to the finale's columns.
    bool InFinale() const { return inFinale_; }

  private:
    void SidewaysStep();
    // In the finale: a step toward the column nearest the steered x; answers how far it moved.
    float GlideToColumn();

    RunnerHitFeedback* hitFeedback_ = nullptr;  // on the runner, if it has one
    bool inFinale_ = false;
};

}  // namespace rs
