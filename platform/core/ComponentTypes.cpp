#include "platform/core/ComponentTypes.h"

#include <typeindex>
#include <unordered_map>

namespace rs {

namespace {
struct Table {
    std::unordered_map<std::type_index, std::uint32_t> ids;
    std::vector<std::uint8_t> triggerCalls;  // by id: 0 not described, 1 no, 2 yes
};
Table& TheTable() {
    static Table table;
    return table;
}
}  // namespace

std::uint32_t ComponentTypes::IdOf(const std::type_info& type) {
    Table& t = TheTable();
    const auto [it, added] =
        t.ids.try_emplace(std::type_index(type), static_cast<std::uint32_t>(t.ids.size()));
    if (added) t.triggerCalls.push_back(0);
    return it->second;
}

std::uint32_t ComponentTypes::Count() {
    return static_cast<std::uint32_t>(TheTable().ids.size());
}

void ComponentTypes::NoteTriggerCalls(std::uint32_t id, bool takes) {
    TheTable().triggerCalls[id] = takes ? 2 : 1;
}

bool ComponentTypes::TakesTriggerCalls(const Component& c) {
    const std::uint8_t known = TheTable().triggerCalls[c.TypeId()];
    return known == 0 ? c.IsBehaviour() : known == 2;
}

}  // namespace rs
