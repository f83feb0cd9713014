#pragma once
// The game's scene tags (compared on the other object of a trigger contact) and pool tags (the
// kinds the pool hands out). Code and set-up rules use these constants, never the strings; scene
// and template files spell them out, and `runshot validate` checks every object's tag and every
// pool's tag against these lists.
#include <array>
#include <string_view>

#include "platform/core/NameSet.h"

namespace rs {

namespace Tags {
inline constexpr char Player[] = "Player";                                  // the runner, with the gun
inline constexpr char Bullet[] = "Bullet";                                  // fired bullets
inline constexpr char Finish[] = "Finish";                                  // the finish line
inline constexpr char HardFinish[] = "HardFinish";                          // the end of the track
inline constexpr char Obstacle[] = "Engel";                                 // obstacles
inline constexpr char Money[] = "Money";                                    // money pickups
inline constexpr char SingleCollectablePiece[] = "SingleCollectablePiece";  // block parts on the conveyor
inline constexpr char Untagged[] = "Untagged";                              // mini game display copies
inline constexpr std::array<std::string_view, 8> All = {
    Player, Bullet, Finish, HardFinish, Obstacle, Money, SingleCollectablePiece, Untagged};
}  // namespace Tags

namespace PoolTags {
inline constexpr char Bullet[] = "Bullet";
inline constexpr char ThrowCase[] = "ThrowCase";
inline constexpr char BulletHit[] = "BulletHit";
inline constexpr char HitPowerTexter[] = "HitPowerTexter";
inline constexpr char showBullet[] = "ShowBullet";
inline constexpr char BarrelBreakParticle[] = "VarilBreakParticle";
inline constexpr char PowerAddText[] = "PowerAddText";
inline constexpr char GainText[] = "GainText";
inline constexpr char MoneyExplosion[] = "MoneyExplosion";
inline constexpr std::array<std::string_view, 9> All = {Bullet,         ThrowCase,  BulletHit,
                                                        HitPowerTexter, showBullet, BarrelBreakParticle,
                                                        PowerAddText,   GainText,   MoneyExplosion};
}  // namespace PoolTags

// The pool tags as a name set, for string fields that name a pool.
NameSet& PoolTagNames();

}  // namespace rs
