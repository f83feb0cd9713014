/*
 * Fills one queue of inactive copies per pool tag and hands them out in rotation. Awake joins the
 * level context, so spawns can reach this pooler, but the queues exist only after Start; a spawn
 * before that finds no tag and returns null. Copies are made through one helper, both at the start
 * and when a pool grows, and go back to the tail as they are handed out.
 */
#include "game/level/ObjectPooler.h"

#include "game/level/LevelContext.h"
#include "game/level/Tags.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"

namespace rs {

void ObjectPooler::Awake() {
    LevelContext::Of(*this).pool.Join(*this);
}

void ObjectPooler::OnDestroy() {
    LevelContext::Of(*this).pool.Leave(*this);
}

Object* ObjectPooler::MakeCopy(const Pool& pool) {
    Object* copy = scene().Instantiate(pool.templateObject);
    // Callers skip a null, so a queue can hold fewer copies than its poolSize.
    if (!copy) return nullptr;
    copy->SetActive(false);
    copy->transform().SetParent(&transform(), true);
    return copy;
}

void ObjectPooler::Start() {
    // Starts from an empty table, since a tag already present is taken below for a duplicate.
    poolDictionary.clear();
    for (const Pool& pool : pools) {
        ObjectQueue queue;
        for (int i = 0; i < pool.poolSize; ++i)
            if (Object* copy = MakeCopy(pool)) queue.push_back(copy);
        if (poolDictionary.count(pool.tag)) {
            // A second pool under one tag: the pools after it are not built.
            Log::Printf("pool tag '%s' is used twice; the pools after it were not built", pool.tag.c_str());
            // Leaves built_ false, while the pools stored so far can still be spawned from.
            return;
        }
        poolDictionary.emplace(pool.tag, std::move(queue));
    }
    built_ = true;
}

Object* ObjectPooler::SpawnFromPool(std::string_view tag, const Vec3& position, const Quat& rotation) {
    auto it = poolDictionary.find(tag);
    if (it == poolDictionary.end()) {
        Log::Printf("spawn abandoned: no pool with tag '%.*s'", static_cast<int>(tag.size()), tag.data());
        return nullptr;
    }
    auto& queue = it->second;
    if (queue.empty()) {
        Log::Printf("spawn abandoned: the pool '%.*s' is empty", static_cast<int>(tag.size()), tag.data());
        return nullptr;
    }
    // With copies A, B and C, the fourth spawn returns A again and moves it, even if its first
    // user still holds it.
    Object* o = queue.front();
    queue.pop_front();
    o->SetActive(true);
    o->transform().SetPosition(position);
    o->transform().SetRotation(rotation);
    queue.push_back(o);
    return o;
}

// `tag` picks the queue and `numberInPool` the template, so the caller has to pass a matching
// pair. Before Start no tag is found and nothing is added.
void ObjectPooler::AddObjectsToPool(const std::string& tag, int amount, int numberInPool) {
    if (numberInPool < 0 || numberInPool >= static_cast<int>(pools.size())) {
        Log::Printf("addObjectsToPool abandoned: no pool at index %d", numberInPool);
        return;
    }
    auto it = poolDictionary.find(tag);
    if (it == poolDictionary.end()) {
        Log::Printf("addObjectsToPool abandoned: no pool with tag '%s'", tag.c_str());
        return;
    }
    Pool& pool = pools[static_cast<std::size_t>(numberInPool)];
    // New copies join at the tail, so those already queued are handed out first.
    for (int i = 0; i < amount; ++i)
        if (Object* copy = MakeCopy(pool)) it->second.push_back(copy);
    pool.poolSize += amount;
}

RS_LEVEL_ROLE(ObjectPooler, "an object pool", ToPlay);

// A poolSize of 0 is within the field's range, but the component's rule below reports it.
RS_REGISTER_RECORD(Pool) {
    type.Field("tag", &Pool::tag, PoolTagNames())
        .Field("template", &Pool::templateObject)
        .Field("poolSize", &Pool::poolSize, FieldRange{0, 1000});
}

RS_REGISTER_COMPONENT(ObjectPooler) {
    type.Field("pools", &ObjectPooler::pools).Rule([](const ObjectPooler& p, SetupReport& r) {
        // Each listed tag needs a pool, because a spawn under a tag without one is abandoned.
        for (std::string_view tag : PoolTags::All) {
            int found = 0;
            for (const Pool& pool : p.pools)
                if (pool.tag == tag) ++found;
            r.Require(found > 0, "pools", "no pool for the tag \"" + std::string(tag) + "\"");
        }
        for (std::size_t i = 0; i < p.pools.size(); ++i) {
            const Pool& pool = p.pools[i];
            const std::string at = "pools[" + std::to_string(i) + "]";
            // Looks only at earlier pools, so a pair is reported once, at its later index; a tag
            // at 0, 1 and 2 gives one fault at 1 and two at 2.
            for (std::size_t k = 0; k < i; ++k)
                if (p.pools[k].tag == pool.tag) r.Fault(at, "the tag \"" + pool.tag + "\" is used twice");
            r.Require(pool.poolSize > 0, at, "poolSize must be above 0");
            r.Require(static_cast<bool>(pool.templateObject), at, "has no template");
        }
    });
}

}  // namespace rs
