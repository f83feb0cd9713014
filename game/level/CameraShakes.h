#pragma once

namespace rs {

// The game's camera shakes: a jolt of the run or finish view for what the player should feel.
enum class CameraShake {
    KnockBack,     // the runner knocked back by an obstacle or a barrel on the track
    BarrelBroken,  // a barrel shot to pieces
    GatePassed,    // a decision gate taken, its bullets flying to the gun
};

struct CameraShakeSize {
    float amplitude;  // metres the camera moves at first
    float duration;   // seconds it takes to fade
};

// How hard and how long each shake is.
constexpr CameraShakeSize SizeOf(CameraShake kind) {
    switch (kind) {
        case CameraShake::KnockBack:
            return {0.22f, 0.35f};
        case CameraShake::BarrelBroken:
            return {0.09f, 0.2f};
        case CameraShake::GatePassed:
            return {0.12f, 0.28f};
    }
    return {0.0f, 0.0f};
}

}  // namespace rs
