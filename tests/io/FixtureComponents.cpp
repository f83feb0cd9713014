/*
 * Makes the fixture types known to the scene loader by tying JSON names to members, with ranges on
 * some numbers. The registrations run as a side effect of initialising one constant, so no test
 * has to call anything. Rules on two of the components report faults that a field's type and range
 * cannot express.
 */
#include "tests/io/FixtureComponents.h"

#include "platform/io/FieldRegistry.h"
#include "platform/io/SetupReport.h"

namespace rs {
// An explicit specialisation must be declared before the first use that would instantiate it, so
// it stands above the registrations.
template <>
struct EnumNames<fixture::Lane> {
    // Keep the order of the enumerators: "Middle" is at index 1, the value of Lane::Middle.
    static std::vector<std::string> Get() { return {"Left", "Middle", "Right"}; }
};
}  // namespace rs

namespace rs::fixture {
namespace {

const bool kRegistered = [] {
    RegisterRecordType<Wave>("TestWave")
        .Field("count", &Wave::count, FieldRange{0, 1000})
        .Field("delay", &Wave::delay);
    RegisterComponentType<Health>("TestHealth")
        .Field("amount", &Health::amount)
        .Field("lives", &Health::lives, FieldRange{0, 1000})
        .Field("armoured", &Health::armoured)
        .Field("label", &Health::label)
        .Field("offset", &Health::offset)
        .Field("lane", &Health::lane)
        .Rule([](const Health& h, SetupReport& r) {
            // The range on lives admits 0, so a file with 0 reads but breaks this rule.
            r.Require(h.lives >= 1, "lives", "needs at least one life");
        });
    RegisterComponentType<Spawner>("TestSpawner")
        .Field("shot", &Spawner::shot)
        .Field("extras", &Spawner::extras)
        .Field("target", &Spawner::target)
        .Field("muzzle", &Spawner::muzzle)
        .Field("victim", &Spawner::victim)
        .Field("waypoints", &Spawner::waypoints)
        .Field("waves", &Spawner::waves)
        .Field("delays", &Spawner::delays)
        .Field("tint", &Spawner::tint)
        .Rule([](const Spawner& s, SetupReport& r) {
            r.RequireCount(s.waves.size(), 1, "waves");
            r.Require(static_cast<bool>(s.shot), "shot", "names no template");
            bool player = false;
            for (const auto& o : r.scene().Objects()) player = player || o->CompareTag("Player");
            // The field name is empty because the fault belongs to the scene as a whole.
            r.Require(player, "", "the scene has no object tagged \"Player\" to aim at");
        });
    RegisterComponentType<Marker>("TestMarker")
        .Field("note", &Marker::note)
        .Field("watched", &Marker::watched)
        .Field("words", &Marker::words);
    return true;
}();

}  // namespace
}  // namespace rs::fixture
