/*
 * Moves the runner each frame while the level runs and answers its trigger contacts. A drag
 * changes `xPosition`, the steered x. Before the finale the runner is put there directly; once the
 * finish contact sets `inFinale_`, the drag only picks a column and GlideToColumn does the moving.
 * An obstacle contact starts Jump, whose tweens take over the forward motion until it clears
 * `jumping`.
 */
#include "game/player/PlayerMovement.h"

#include "game/level/LevelContext.h"
#include "game/level/LevelFlow.h"
#include "game/level/Tags.h"
#include "game/player/CameraRigManager.h"
#include "game/player/Pickup.h"
#include "game/player/RunnerHitFeedback.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/services/Services.h"
#include "platform/tween/Tweens.h"

namespace rs {

void PlayerMovement::Awake() {
    LevelContext::Of(*this).runner.Join(*this);
    if (movementList.empty()) {
        Log::Info("the player has no movement preset; it stands still");
    } else {
        // The tuning values replace those stored in preset 0. This must come before
        // SetMovementValues(0), which copies the preset into the fields that Update uses.
        movementList[0].sensitivity = Tuning::Float(TuningKeys::Sensitivity);
        movementList[0].speed = Tuning::Float(TuningKeys::Speed);
    }
    mainCam = Camera::Main();
    SetMovementValues(0);
    hitFeedback_ = object().GetComponent<RunnerHitFeedback>();
}

void PlayerMovement::OnDestroy() {
    LevelContext::Of(*this).runner.Leave(*this);
}

void PlayerMovement::SetMovementValues(int movementState) {
    if (movementState < 0 || movementState >= static_cast<int>(movementList.size())) {
        Log::Printf("movement preset %d does not exist (%zu presets)", movementState, movementList.size());
        return;
    }
    // The values are copied, so a later edit of the preset has no effect until this is called
    // again.
    const MovementValues& v = movementList[static_cast<std::size_t>(movementState)];
    forwardMovementSpeed = v.speed;
    sensitivity = v.sensitivity;
    xClamp = v.clamp;
}

void PlayerMovement::Update() {
    if (!LevelContext::Of(*this).Running()) return;
    SidewaysStep();
    // During a hop the MoveZ tween drives z, and stepping forward as well would work against it.
    if (!jumping) transform().TranslateLocal(forwardVector * forwardMovementSpeed * Time::DeltaTime());
}

void PlayerMovement::SidewaysStep() {
    if (Input::PointerDown()) {
        firstMousePos = Input::PointerViewport();
        // A drag starts from where the runner really is, so touching the screen does not make it
        // leap to an old steered x.
        xPosition = transform().Position().x;
        clicked = true;
    } else if (Input::PointerHeld() && clicked) {
        secondMousePos = Input::PointerViewport();
        // Viewport x is a share of the screen's width: with sensitivity 10, dragging a tenth of
        // the width gives 1 world unit.
        const float d = (secondMousePos.x - firstMousePos.x) * sensitivity;
        xPosition = Clamp(xPosition + d, xClamp.x, xClamp.y);
        if (!inFinale_) {
            const Vec3 p = transform().Position();
            // Only x is replaced, so steering still works during a hop, whose tweens drive y and
            // z.
            transform().SetPosition({xPosition, p.y, p.z});
            currentZAngle += d * rotateSpeed;
        }
        // The next frame measures from here. Without this, the whole drag would be added again
        // every frame.
        firstMousePos = secondMousePos;
    } else if (Input::PointerUp()) {
        clicked = false;
    }
    // In the finale the finger picks a column and the body leans as it glides there.
    if (inFinale_) currentZAngle += GlideToColumn() * rotateSpeed;
    // Takes away a share of the lean each frame: at `rotateBackSpeed` 5 and 0.02 s, a tenth of it.
    // The limit of 1 keeps a long frame from swinging the body past upright.
    const float t = Clamp01(Time::DeltaTime() * rotateBackSpeed);
    currentZAngle += (0.0f - currentZAngle) * t;
    if (rotateObject) rotateObject->transform().SetLocalEulerAngles({0, 0, currentZAngle});
}

float PlayerMovement::GlideToColumn() {
    const Vec3 p = transform().Position();
    const float target = LevelContext::Of(*this).finaleColumns.Nearest(xPosition);
    const float step = kColumnGlideSpeed * Time::DeltaTime();
    // The step is limited both ways: in 0.02 s it is at most 0.1, so a column 0.04 away is reached
    // exactly and not overshot.
    const float x = p.x + Clamp(target - p.x, -step, step);
    if (x != p.x) transform().SetPosition({x, p.y, p.z});
    // The distance really moved feeds the lean, so the body straightens once the column is
    // reached.
    return x - p.x;
}

Routine PlayerMovement::Jump() {
    // Whoever knocks the runner back (an obstacle, a barrel on the track), it shows.
    if (hitFeedback_) hitFeedback_->Play();
    Transform& t = transform();
    const Vec3 p = t.Position();
    // The hop lasts 0.45 s: up 1 unit in 0.3 s, then down 1 in 0.15 s, while z goes back 3 units
    // over the whole time.
    Tweens::MoveY(t, p.y + 1.0f, 0.3f).SetEase(Ease::Linear);
    Tweens::MoveZ(t, p.z - 3.0f, 0.45f).SetEase(Ease::Linear);
    co_await Wait(0.3f);
    Tweens::MoveY(t, t.Position().y - 1.0f, 0.15f).SetEase(Ease::Linear);
    co_await Wait(0.15f);
    // Hands the forward motion back to Update and lets the next obstacle contact count.
    jumping = false;
}

void PlayerMovement::OnTriggerEnter(Collider& other) {
    Object& o = other.object();
    LevelContext& level = LevelContext::Of(*this);
    if (o.CompareTag(Tags::Finish)) {
        if (CameraRigManager* cameras = level.cameras.get()) cameras->SetCamera(2);
        // The finale begins: from here the runner keeps to its columns.
        if (!inFinale_ && level.finaleColumns.count > 0) {
            inFinale_ = true;
            // With no finger down, the steered x may be left from an earlier drag; the runner's
            // own x makes it glide to the column nearest to it. A drag in progress keeps its
            // steered x.
            if (!clicked) xPosition = transform().Position().x;
        }
    } else if (o.CompareTag(Tags::Obstacle)) {
        if (!jumping) {
            StartRoutine(Jump());
            // Blocks a second hop while this one runs; further obstacle contacts are ignored until
            // Jump ends.
            jumping = true;
            Services::Haptic().Medium();
        }
    } else if (Pickup* pickup = o.GetComponent<Pickup>()) {
        pickup->TakenBy(*this, other);
    } else if (o.CompareTag(Tags::HardFinish)) {
        if (LevelFlow* flow = level.flow.get()) flow->WinGame();
    }
}

RS_LEVEL_ROLE(PlayerMovement, "the runner", Runner);

RS_REGISTER_RECORD(MovementValues) {
    type.Field("MovementType", &MovementValues::movementType)
        .Field("Sensitivity", &MovementValues::sensitivity)
        .Field("Speed", &MovementValues::speed)
        .Field("clamp", &MovementValues::clamp);
}

RS_REGISTER_COMPONENT(PlayerMovement) {
    type.Field("forwardVector", &PlayerMovement::forwardVector)
        .Field("_movementList", &PlayerMovement::movementList)
        .Field("rotateObject", &PlayerMovement::rotateObject)
        .Field("roatateSpeed", &PlayerMovement::rotateSpeed)
        .Field("roatateBackSpeed", &PlayerMovement::rotateBackSpeed)
        .Field("currentZetAngle", &PlayerMovement::currentZAngle)
        .Rule([](const PlayerMovement& p, SetupReport& r) {
            r.RequireCount(p.movementList.size(), 1, "_movementList");
            if (!p.movementList.empty())
                r.Require(p.movementList[0].clamp.x <= p.movementList[0].clamp.y, "_movementList",
                          "preset 0's clamp must have its lowest x first");
            r.Require(p.object().CompareTag(Tags::Player), "", "the runner must be tagged \"Player\"");
        });
}

}  // namespace rs
