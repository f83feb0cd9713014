// What `runshot validate` says of a door, a gate or a button set up wrongly, before anyone plays.
#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/io/SceneLoader.h"
#include "platform/io/SceneValidator.h"
#include "platform/services/Services.h"

namespace rs {
namespace {

// Loads the given objects, a comma-separated run of JSON, as a scene of their own and returns what
// the validator reports. Waking is blocked before loading, so the validator sees the fields as
// written and no component has acted on them. A text that does not load fails the test here, since
// its missing faults could otherwise pass for a sound setup.
std::vector<std::string> Faults(const std::string& objects, const char* specs = nullptr) {
    Services::InstallInMemory();
    Scene scene("rules", -1);
    scene.BlockWaking();
    const LoadResult r = LoadSceneText(R"({"objects": [)" + objects + "]}", "rules.json", scene,
                                       AssetPaths::FromEnvironment());
    EXPECT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors.front());
    // The replacement specs go in after loading and before validation, as the manager exists only
    // then. Without a GameManager among the objects they are ignored, so a case with specs must
    // include kManager.
    if (specs)
        if (GameManager* gm = scene.FindObjectOfType<GameManager>(true)) gm->shippedSpecs.text = specs;
    SetupReport report;
    ValidateScene(scene, "rules.json", report);
    return report.Lines();
}

// Matches part of a line, so a case can give just the piece of the message it cares about. An
// empty fragment would match any line, which is why cases without a fault are checked in another
// way.
bool Has(const std::vector<std::string>& lines, const std::string& fragment) {
    for (const auto& l : lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

// A door of the shipped template with some of its fields replaced.
std::string Door(const std::string& fields) {
    // The fields are pasted in as raw JSON, so a case can also set null, an empty list or a name
    // in place of a number.
    return R"({"template": "Door", "overrides": [{"type": "SingleDoorScript", "fields": {)" + fields + "}}]}";
}
std::string Gate(int count, int power) {
    return R"({"template": "Gate", "overrides": [{"type": "DesicionGate", "fields": {"startCountLevel": )" +
           std::to_string(count) + R"(, "startPowerLevel": )" + std::to_string(power) + "}}]}";
}
// Gates take their thresholds from the manager's specs, so cases about thresholds put this object
// before the gate.
const std::string kManager =
    R"({"name": "GM", "components": [{"type": "GameManager", "_defaultGameSpecs": "GameSpecs"}]})";

TEST(DoorAndGateRulesTest, FaultsAreNamedWithTheirField) {
    struct Case {
        std::string objects;
        const char* specs;
        std::string fault;  // "" : no fault of the track's own
    };
    // A start level needs one threshold more than its number, and a list needs at least two: level
    // 10 asks for 11, while level 0 with the list [0] still asks for 2. Entries are counted from
    // 0, so in [0, 5, 5] it is entry 2 that fails to rise. The door kind is given once as 3 and
    // once by name, and both must lead to the same fault.
    const std::vector<Case> cases = {
        {Door(R"("lockPower": 3)"), nullptr, ""},
        {Door(R"("doors": [])"), nullptr, "Door: SingleDoorScript: doors: needs at least 3 entries, has 0"},
        {Door(R"("lockPower": 2, "_lockText": null)"), nullptr, "SingleDoorScript: _lockText: a locked door"},
        {Door(R"("typeText": null)"), nullptr,
         "SingleDoorScript: typeText: the door needs a text for its kind"},
        {Door(R"("amountText": null)"), nullptr, "SingleDoorScript: amountText: the door needs a text"},
        {Door(R"("_doorType": 3, "spreadImage": null)"), nullptr, "SingleDoorScript: spreadImage"},
        {Door(R"("_doorType": "SpreadShot", "spreadImage": null)"), nullptr, "SingleDoorScript: spreadImage"},
        {R"({"name": "Bare", "components": [{"type": "SingleDoorScript"}]})", nullptr,
         "Bare: SingleDoorScript: the door needs a trigger collider"},
        {kManager + "," + Gate(1, 1), nullptr, ""},
        {kManager + "," + Gate(10, 1), nullptr,
         "DesicionGate: startCountLevel: the GameSpecs list _collectableCountPowerNeeded needs at least 11 "
         "thresholds, it has 10"},
        {kManager + "," + Gate(0, 0),
         R"({"_collectablePowerPowerNeeded": [0], "_collectableCountPowerNeeded": [0, 1]})",
         "startPowerLevel: the GameSpecs list _collectablePowerPowerNeeded needs at least 2 thresholds, it "
         "has 1"},
        {kManager + "," + Gate(0, 0),
         R"({"_collectablePowerPowerNeeded": [0, 5, 5], "_collectableCountPowerNeeded": [0, 1]})",
         "_collectablePowerPowerNeeded must rise, entry 2 does not"},
        {R"({"template": "Gate", "overrides": [{"type": "DesicionGate", "fields": {"_bulletPositions": []}}]})",
         nullptr, "DesicionGate: _bulletPositions: needs at least 1 entry, has 0"},
        {R"({"name": "Loose", "components": [{"type": "BoxCollider", "isTrigger": true},
            {"type": "CollectableButtons", "_buttonObject": "@pad"}], "children": [{"id": "pad", "name": "Pad"}]})",
         nullptr, "Loose: CollectableButtons: a button belongs to a decision gate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects);
        const auto lines = Faults(c.objects, c.specs);
        if (c.fault.empty()) {
            // These tiny scenes may draw complaints about other things, so only lines naming a
            // door, gate or button count as failures.
            for (const auto& l : lines)
                EXPECT_TRUE(l.find("SingleDoorScript") == std::string::npos &&
                            l.find("DesicionGate") == std::string::npos &&
                            l.find("CollectableButtons") == std::string::npos)
                    << l;
        } else {
            // One matching line is enough; further faults in the same scene do not fail the case,
            // and the whole report is printed when none matches.
            EXPECT_TRUE(Has(lines, c.fault)) << testing::PrintToString(lines);
        }
    }
}

}  // namespace
}  // namespace rs
