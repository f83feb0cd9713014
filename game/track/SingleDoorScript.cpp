/*
 * Runs an upgrade door that bullets improve and the runner cashes in. Awake pairs the door with
 * its neighbour and sets up the lock; after that everything starts from OnTriggerEnter. Bullets
 * first wear down lockPower and, once the door is open, raise amount, while the runner's touch
 * hands amount to the gun. SetDoorProperties redraws the door from locked, lockPower and amount,
 * so it has to follow a change that alters the look.
 */
#include "game/track/SingleDoorScript.h"

#include "game/flow/PlayEvents.h"
#include "game/level/GameLayers.h"
#include "game/level/LevelContext.h"
#include "game/level/Tags.h"
#include "game/weapon/BulletScript.h"
#include "game/weapon/ShootingScript.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Text3D.h"
#include "platform/services/Services.h"
#include "platform/tween/Tweens.h"

namespace rs {

// A name's place in the list is its enum number, so kDoorTypeNames must keep the order of
// DoorType.
template <>
struct EnumNames<DoorType> {
    static std::vector<std::string> Get() { return {kDoorTypeNames.begin(), kDoorTypeNames.end()}; }
};

namespace {
const char* KindText(DoorType type) {
    switch (type) {
        case DoorType::FireRate:
            return "RATE";
        case DoorType::FireRange:
            return "RANGE";
        case DoorType::FirePower:
            return "POWER";
        case DoorType::SpreadShot:
            return "SPREAD";
    }
    return "";
}
}  // namespace

void SingleDoorScript::Awake() {
    // The one buffer serves both the amount and the lock text, so hits need not allocate a new
    // string each time.
    text_.reserve(16);
    // Pairing: the door beside this one stands at exactly the same z; of several, the last wins.
    const float z = transform().Position().z;
    for (SingleDoorScript* d : scene().FindObjectsOfType<SingleDoorScript>())
        if (&d->object() != &object() && d->transform().Position().z == z) otherDoor = d;

    if (lockPower < 1) {
        locked = false;
        for (Object* piece : lockObjects)
            if (piece) piece->SetActive(false);
        if (lockTriangle && lockTriangle->Parent()) lockTriangle->Parent()->object().SetActive(false);
    } else {
        // Splits the marker's way evenly over the hits. From -1 to 1 with lockPower 4 the step is
        // 0.5, so the fourth hit brings it to 1. The branch guarantees a divisor of at least 1.
        triangleXMoveAmount = (trianglePositions.y - trianglePositions.x) / static_cast<float>(lockPower);
        currentTrianglePosition = trianglePositions.x;
        if (lockTriangle) {
            Vec3 p = lockTriangle->LocalPosition();
            p.x = currentTrianglePosition;
            lockTriangle->SetLocalPosition(p);
        }
        locked = true;
    }
    // Taken before any shake, so Shake always has the resting size to return to.
    startScale = transform().LocalScale();
    // Pieces per lock hit; a door without a lock never throws any.
    objectThrowAmount =
        lockPower >= 1 ? static_cast<float>(lockObjects.size()) / static_cast<float>(lockPower) : 0.0f;
    SetDoorProperties();
}

void SingleDoorScript::SetDoorProperties() {
    if (typeText) typeText->SetText(KindText(doorType));
    if (doorType == DoorType::SpreadShot) {
        if (amountText) amountText->object().SetActive(false);
        if (spreadImage) spreadImage->SetActive(true);
    }
    if (amountText) {
        FormatWhole(amount, text_);
        // Zero counts as a gain here and in the choice of look below: it gets the plus sign and
        // the positive look.
        if (amount >= 0.0f) text_.insert(text_.begin(), '+');
        amountText->SetText(text_);
    }
    int look = kPositiveLook;
    if (locked) {
        if (lockText) {
            lockText->object().SetActive(true);
            FormatWhole(static_cast<float>(lockPower), text_);
            lockText->SetText(text_);
        }
        look = kLockedLook;
    } else {
        if (lockText) lockText->object().SetActive(false);
        look = amount < 0.0f ? kNegativeLook : kPositiveLook;
    }
    if (look >= static_cast<int>(doors.size()))
        Log::Printf("door '%s' has no look %d; it shows none", object().name().c_str(), look);
    // Switches on the entry at the look's index and the others off, so an old look never stays
    // visible beside the new one. When the list is too short, all end up off.
    for (std::size_t i = 0; i < doors.size(); ++i)
        if (doors[i]) doors[i]->SetActive(static_cast<int>(i) == look);
    look_ = look;
}

void SingleDoorScript::OnTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (o.CompareTag(Tags::Bullet)) {
        BulletHit(other);
    } else if (o.CompareTag(Tags::Player)) {
        PlayerPassed();
    }
}

// Spends the bullet, then lets the door's state decide what the hit is worth. While locked, a
// bullet counts as one hit whatever its power, and the one that opens the lock adds nothing to
// amount. DoorBotSense::Worth counts the same way, taking lockPower off the expected hits first.
void SingleDoorScript::BulletHit(Collider& bullet) {
    BulletScript* script = bullet.object().GetComponent<BulletScript>();
    if (!script) {
        Log::Printf("door '%s': a Bullet without a bullet behaviour hit it; ignored",
                    object().name().c_str());
        return;
    }
    script->Deactivate(true, false);
    if (locked) {
        LockHit();
        Services::Haptic().Medium();
    } else {
        IncreaseAmount(script->bulletPower);
        Services::Haptic().Light();
    }
}

void SingleDoorScript::LockHit() {
    StartRoutine(ShakeLockCanvas());
    lockPower -= 1;
    if (lockText) {
        FormatWhole(static_cast<float>(lockPower), text_);
        lockText->SetText(text_);
    }
    // The target is summed in the field and not read back from the marker, which may still be
    // sliding from the hit before.
    currentTrianglePosition += triangleXMoveAmount;
    if (lockTriangle) Tweens::LocalMoveX(*lockTriangle, currentTrianglePosition, 0.2f);
    ThrowObjects(1.0f);
    if (lockPower <= 0) {
        if (lockText) lockText->object().SetActive(false);
        if (lockCanvas) Tweens::Scale(*lockCanvas, Vec3(0.0f), 0.2f);
        // Must be cleared before SetDoorProperties, which would otherwise show the lock text again
        // and keep the locked look.
        locked = false;
        LevelContext::Of(*this).sounds.Play(GameSound::PadlockOpened);
        SetDoorProperties();
    }
}

// Swings the canvas to 3 degrees, to -3 and back to 0, a tenth of a second each. The last tween is
// still running when the routine ends.
Routine SingleDoorScript::ShakeLockCanvas() {
    if (!lockCanvas) co_return;
    Transform& canvas = *lockCanvas;
    Tweens::Rotate(canvas, Vec3(0.0f, 0.0f, 3.0f), 0.1f);
    co_await Wait(0.1f);
    Tweens::Rotate(canvas, Vec3(0.0f, 0.0f, -3.0f), 0.1f);
    co_await Wait(0.1f);
    Tweens::Rotate(canvas, Vec3(0.0f), 0.1f);
}

// Adds this hit's share to a running total and releases the pieces whose index lies below it, so
// fractions carry over and round up. With 3 pieces and lockPower 2 the share is 1.5: counted from
// zero, the first hit frees pieces 0 and 1, the second brings the total to 3 and frees piece 2.
void SingleDoorScript::ThrowObjects(float hitPower) {
    currentObjectNumber += objectThrowAmount * hitPower;
    if (!(currentObjectNumber > 0.0f)) return;
    // Indices past the list release nothing, so the walk stops at its end.
    for (std::size_t i = 0; i < lockObjects.size() && static_cast<float>(i) < currentObjectNumber; ++i) {
        Object* piece = lockObjects[i];
        // The walk restarts at 0 on each hit, and a Rigidbody marks a piece already thrown.
        // Without this check it would get a second body and another push.
        if (!piece || piece->GetComponent<Rigidbody>()) continue;
        Rigidbody& body = piece->AddComponent<Rigidbody>();
        body.settles = true;  // debris: out of the world once it lies behind the view
        // The runner advances towards greater z, so the pieces fly back at it, with a force
        // between 64 and 104.
        body.AddForce(Vec3(0.0f, 0.0f, -80.0f * Random::Range(0.8f, 1.3f)));
        body.AddTorque(Vec3(200.0f));
        GameLayers::MakeDebris(piece->AddComponent<BoxCollider>());
        // Without a parent the piece no longer follows the scaling or movement of what it hung
        // from.
        piece->transform().SetParent(nullptr, true);
    }
}

// Bullets can turn a bad door good: at -2, four bullets of power 0.5 bring it to 0 and the redraw
// switches to the positive look.
void SingleDoorScript::IncreaseAmount(float bulletPower) {
    amount += bulletPower;
    SetDoorProperties();
    if (!shaking) {
        StartRoutine(Shake());
        // Set after the start, which works because Shake waits before it clears the flag. A path
        // through Shake that ended without clearing it would stop all later shakes.
        shaking = true;
    }
}

Routine SingleDoorScript::Shake() {
    Transform& door = transform();
    Transform* text = amountText ? &amountText->transform() : nullptr;
    if (text) {
        Tweens::Scale(*text, Vec3(1.1f), 0.1f);
        Tweens::Rotate(*text, Vec3(0.0f, 0.0f, 5.0f), 0.1f);
    }
    // Scales from startScale rather than the current size, so repeated shakes cannot make the door
    // grow: a height of 2 goes to 2.2 and back to 2.
    Tweens::ScaleY(door, startScale.y * 1.1f, 0.1f);
    Tweens::ScaleX(door, startScale.x * 1.05f, 0.1f);
    // Waits one frame's time beyond the 0.1 s tween, so that it can finish before the next one
    // drives the same property.
    co_await Wait(Time::DeltaTime() + 0.1f);
    if (text) Tweens::Rotate(*text, Vec3(0.0f, 0.0f, -5.0f), 0.1f);
    Tweens::ScaleY(door, startScale.y, 0.1f);
    Tweens::ScaleX(door, startScale.x, 0.1f);
    co_await Wait(Time::DeltaTime() + 0.1f);
    if (text) Tweens::Rotate(*text, Vec3(0.0f), 0.1f);
    shaking = false;
}

// Switches off its own collider first, so the door is taken once. A locked door also counts as
// passed, but it gives nothing and leaves its neighbour open to be taken.
void SingleDoorScript::PlayerPassed() {
    if (Collider* own = object().GetComponent<Collider>()) own->SetEnabled(false);
    passed_ = true;
    if (locked) return;
    // Only one door of a pair can be taken. The neighbour's passed_ stays as it was; DoorBotSense
    // drops it because its collider is disabled.
    if (otherDoor)
        if (Collider* pair = otherDoor->object().GetComponent<Collider>()) pair->SetEnabled(false);
    Tweens::MoveY(transform(), transform().Position().y - 5.0f, 0.2f);
    const LevelContext& level = LevelContext::Of(*this);
    level.sounds.Play(GameSound::DoorTaken);
    // Reported before the gun is looked up, so a level without a gun still records the door and
    // plays the sound.
    PlayEvents::DoorTaken(DoorTypeName(doorType), amount);
    ShootingScript* gun = level.gun.get();
    if (!gun) {
        Log::Printf("door '%s' passed with no gun in the level; nothing to upgrade", object().name().c_str());
        return;
    }
    switch (doorType) {
        case DoorType::FireRate:
            gun->stats.FireRateUpgrade(amount);
            break;
        case DoorType::FireRange:
            gun->stats.FireRangeUpgrade(amount);
            break;
        case DoorType::FirePower:
            gun->stats.FirePowerUpgrade(amount);
            break;
        case DoorType::SpreadShot:
            // A flag and not a sum: amount plays no part, and a second spread door changes
            // nothing.
            gun->stats.spreadShotUnlocked = true;
            break;
    }
}

RS_REGISTER_COMPONENT(SingleDoorScript) {
    type.Rule([](const SingleDoorScript& d, SetupReport& r) {
        r.RequireCount(d.doors.size(), SingleDoorScript::kLooks, "doors");
        for (std::size_t i = 0; i < d.doors.size(); ++i)
            r.Require(d.doors[i] != nullptr, "doors",
                      "look " + std::to_string(i) + " is missing (open, negative, locked)");
        r.Require(d.amountText != nullptr, "amountText", "the door needs a text for its amount");
        r.Require(d.typeText != nullptr, "typeText", "the door needs a text for its kind");
        if (d.doorType == DoorType::SpreadShot)
            r.Require(d.spreadImage != nullptr, "spreadImage", "a spread-shot door shows a picture");
        // The same threshold as in Awake: below 1 there is no lock, so its parts may be missing.
        if (d.lockPower >= 1) {
            r.Require(d.lockText != nullptr, "_lockText", "a locked door shows the hits it still needs");
            r.Require(d.lockCanvas != nullptr, "lockCanvas", "a locked door needs its lock display");
            r.Require(d.lockTriangle != nullptr, "lockTriangle", "a locked door needs its marker");
        }
        // Checked for unlocked doors too, since Awake hides the lock bar through the marker's
        // parent.
        if (d.lockTriangle)
            r.Require(d.lockTriangle->Parent() != nullptr, "lockTriangle",
                      "the marker's parent is the lock bar; it has none");
        const Collider* trigger = d.object().GetComponent<Collider>();
        r.Require(trigger && trigger->isTrigger, "",
                  "the door needs a trigger collider for the bullets and the runner");
    });
    // The quoted keys are separate from the member names, and two of them carry an underscore, so
    // renaming a member must leave its key alone.
    type.Field("_doorType", &SingleDoorScript::doorType)
        .Field("amount", &SingleDoorScript::amount)
        .Field("lockPower", &SingleDoorScript::lockPower, FieldRange{0, 1e9})
        .Field("lockTriangle", &SingleDoorScript::lockTriangle)
        .Field("lockCanvas", &SingleDoorScript::lockCanvas)
        .Field("trianglePositions", &SingleDoorScript::trianglePositions)
        .Field("amountText", &SingleDoorScript::amountText)
        .Field("typeText", &SingleDoorScript::typeText)
        .Field("doors", &SingleDoorScript::doors)
        .Field("spreadImage", &SingleDoorScript::spreadImage)
        .Field("lockObjects", &SingleDoorScript::lockObjects)
        .Field("_lockText", &SingleDoorScript::lockText);
}

}  // namespace rs
