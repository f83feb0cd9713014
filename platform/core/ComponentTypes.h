#pragma once
// Component classes by a small dense id, so that finding a component by type costs an array read
// instead of a dynamic_cast (which compares type names as strings). Each class gets its id the first
// time a component of it is attached; the answer to "is a component of class X a T?" is worked out
// once per pair of classes and kept.
#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"

namespace rs {

// Whether a behaviour class gets anything from trigger contacts: it (or a class between it and
// Behaviour) overrides OnTriggerEnter. An override that cannot be named from here (not public) counts.
template <class T>
constexpr bool kTakesTriggerCalls = [] {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return false;
    } else if constexpr (requires { &T::OnTriggerEnter; }) {
        return !std::is_same_v<decltype(&T::OnTriggerEnter), void (Behaviour::*)(Collider&)>;
    } else {
        return true;
    }
}();

// Whether a behaviour class has anything to do each frame, or after all movement: it (or a class
// between it and Behaviour) overrides Update or LateUpdate. As above, an override that cannot be
// named from here counts. The scene calls only those behaviours.
template <class T>
constexpr bool kTakesUpdate = [] {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return false;
    } else if constexpr (requires { &T::Update; }) {
        return !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
    } else {
        return true;
    }
}();
template <class T>
constexpr bool kTakesLateUpdate = [] {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return false;
    } else if constexpr (requires { &T::LateUpdate; }) {
        return !std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
    } else {
        return true;
    }
}();

class ComponentTypes {
  public:
    // The id of a class, given on first sight.
    static std::uint32_t IdOf(const std::type_info& type);
    static std::uint32_t Count();

    // Notes what the class does; called wherever the class itself is known (adding a component by
    // type, registering a type for scene files).
    template <class T>
    static void Describe() {
        NoteCalls(IdOf(typeid(T)), kTakesTriggerCalls<T>, kTakesUpdate<T>, kTakesLateUpdate<T>);
    }
    // Whether components of the class take trigger calls, per-frame calls, after-movement calls.
    // A behaviour class never described (made only through a base pointer) is assumed to.
    static bool TakesTriggerCalls(const Component& c);
    static bool TakesUpdate(const Component& c);
    static bool TakesLateUpdate(const Component& c);

    // Whether the component is a T (T a base of its class, or its class).
    template <class T>
    static bool Is(const Component& c) {
        if constexpr (std::is_same_v<T, Component>) {
            return true;
        } else {
            // By class id: 0 not yet asked, 1 no, 2 yes. A fixed table, so that the first question
            // about a class (often in play) allocates nothing; classes beyond it are cast each time.
            static std::array<std::uint8_t, kKnownClasses> known{};
            const std::uint32_t id = c.TypeId();
            if (id >= known.size()) return dynamic_cast<const T*>(&c) != nullptr;
            if (known[id] != 0) return known[id] == 2;
            const bool is = dynamic_cast<const T*>(&c) != nullptr;
            known[id] = is ? 2 : 1;
            return is;
        }
    }
    // The component as a T, once Is<T> said yes.
    template <class T>
    static T* Cast(Component* c) {
        if constexpr (requires { static_cast<T*>(std::declval<Component*>()); })
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);  // T is an interface beside Component
    }

  private:
    static constexpr std::size_t kKnownClasses = 256;  // the game has about 60 component classes
    static void NoteCalls(std::uint32_t id, bool triggerCalls, bool update, bool lateUpdate);
};

}  // namespace rs
