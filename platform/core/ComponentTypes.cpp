/*
 * Holds one table that gives each class the next free number and keeps a byte of flags under that
 * number. IdOf makes the entry, NoteCalls fills in its flags, and the Takes functions read them
 * through the component's type id.
 */
#include "platform/core/ComponentTypes.h"

#include <typeindex>
#include <unordered_map>

namespace rs {

namespace {
struct Table {
    std::unordered_map<std::type_index, std::uint32_t> ids;
    std::vector<std::uint8_t> calls;  // by id: 0 not described, else kDescribed and the calls taken
};
constexpr std::uint8_t kDescribed = 1, kTriggerCalls = 2, kUpdate = 4, kLateUpdate = 8;
Table& TheTable() {
    static Table table;
    return table;
}
}  // namespace

std::uint32_t ComponentTypes::IdOf(const std::type_info& type) {
    Table& t = TheTable();
    // The size is read before the insertion, so ids run 0, 1, 2; the push below keeps calls as
    // long as ids.
    const auto [it, added] =
        t.ids.try_emplace(std::type_index(type), static_cast<std::uint32_t>(t.ids.size()));
    if (added) t.calls.push_back(0);
    return it->second;
}

std::uint32_t ComponentTypes::Count() {
    return static_cast<std::uint32_t>(TheTable().ids.size());
}

void ComponentTypes::NoteCalls(std::uint32_t id, bool triggerCalls, bool update, bool lateUpdate) {
    TheTable().calls[id] = static_cast<std::uint8_t>(kDescribed | (triggerCalls ? kTriggerCalls : 0) |
                                                     (update ? kUpdate : 0) | (lateUpdate ? kLateUpdate : 0));
}

namespace {
bool Takes(const Component& c, std::uint8_t call) {
    const std::uint8_t known = TheTable().calls[c.TypeId()];
    // A described class that takes no calls holds kDescribed, 1, so it is not mistaken for the 0
    // of an undescribed one.
    return known == 0 ? c.IsBehaviour() : (known & call) != 0;
}
}  // namespace

bool ComponentTypes::TakesTriggerCalls(const Component& c) {
    return Takes(c, kTriggerCalls);
}
bool ComponentTypes::TakesUpdate(const Component& c) {
    return Takes(c, kUpdate);
}
bool ComponentTypes::TakesLateUpdate(const Component& c) {
    return Takes(c, kLateUpdate);
}

}  // namespace rs
