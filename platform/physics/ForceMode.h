#pragma once

namespace rs {

// How a force or torque given to a rigid body is applied.
//  Force:          a continuous force over the next 0.02 s step (dv = F * step / mass).
//  Impulse:        an instant change of momentum (dv = J / mass).
//  Acceleration:   a continuous acceleration over the next step, whatever the mass (dv = a * step).
//  VelocityChange: an instant change of velocity, whatever the mass.
enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

}  // namespace rs
