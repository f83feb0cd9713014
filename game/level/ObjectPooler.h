#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/level/ObjectQueue.h"
#include "game/level/Pool.h"
#include "platform/core/Object.h"

namespace rs {

// Ready copies of the objects the game spawns often (bullets, cases, effects, floating texts),
// handed out by pool tag in strict rotation: a spawn takes the oldest copy and puts it straight
// back at the tail of its queue, whether or not its last use has ended.
class ObjectPooler : public Behaviour {
  public:
    std::vector<Pool> pools;
    // Looked up by a string_view tag without building a string.
    struct TagHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, ObjectQueue, TagHash, std::equal_to<>> poolDictionary;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Hands out the oldest copy of the tag, active, at the world position and rotation. A tag with
    // no pool (or an empty one) abandons the spawn with a log line and returns nullptr.
    Object* SpawnFromPool(std::string_view tag, const Vec3& position, const Quat& rotation);
    // Grows the queue of `tag` by `amount` copies of the template of pools[numberInPool].
    void AddObjectsToPool(const std::string& tag, int amount, int numberInPool);

    bool PoolsBuilt() const { return built_; }

  private:
    Object* MakeCopy(const Pool& pool);
    bool built_ = false;
};

}  // namespace rs
