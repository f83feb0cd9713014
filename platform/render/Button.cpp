/*
 * Counts presses, runs a shared hook and then the button's own action, and finds or binds buttons
 * by action name. FindByAction goes through a scene's active objects, while FindIn and Bind share
 * one walk down from a root and include inactive ones. Each button lists itself with the render
 * world when attached and leaves that list when destroyed.
 */
#include "platform/render/Button.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/io/FieldRegistry.h"
#include "platform/render/RenderWorld.h"

namespace rs {

Button::~Button() {
    if (listed_) RenderWorld::Unlist(scene(), &RenderWorld::buttons, this);
}

void Button::OnAttached() {
    scene().Module<RenderWorld>().buttons.Add(this);
    listed_ = true;
}

namespace {
// Being local to the function, the hook is built on first use and can be set at any point of
// start-up. There is one for all buttons, so setting it replaces the last.
std::function<void(const Button&)>& EveryPress() {
    static std::function<void(const Button&)> hook;
    return hook;
}
}  // namespace

void Button::OnEveryPress(std::function<void(const Button&)> hook) {
    EveryPress() = std::move(hook);
}

void Button::Press() {
    // Counted first, so the hook and onClick already see this press in PressCount.
    ++presses_;
    if (EveryPress()) EveryPress()(*this);
    if (onClick) {
        onClick();
        return;
    }
    Log::Printf("button '%s' (action '%s') was pressed but nothing is attached to it",
                object().name().c_str(), action.c_str());
}

Button* Button::FindByAction(Scene& scene, std::string_view action) {
    for (const auto& o : scene.Objects()) {
        if (o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
        for (const auto& c : o->Components())
            if (auto* b = dynamic_cast<Button*>(c.get()); b && !b->IsRemoved() && b->action == action)
                return b;
    }
    Log::Printf("no active button has the action '%.*s'", static_cast<int>(action.size()), action.data());
    return nullptr;
}

namespace {
// Every button of an object and its children, depth first, without building a list (a screen's
// controls are bound as it is first shown, in play).
template <class Visit>
bool EachButtonIn(const Object& o, const Visit& visit) {
    // An object's own buttons come before its children's. A false from `visit` passes up through
    // every level and ends the whole walk, which is how FindIn stops at its first match.
    for (const auto& c : o.Components())
        if (!c->IsRemoved() && ComponentTypes::Is<Button>(*c))
            if (!visit(*ComponentTypes::Cast<Button>(c.get()))) return false;
    for (const Transform* child : o.transform().Children())
        if (!EachButtonIn(child->object(), visit)) return false;
    return true;
}
}  // namespace

Button* Button::FindIn(const Object* root, std::string_view action) {
    if (!root) return nullptr;
    Button* found = nullptr;
    EachButtonIn(*root, [&](Button& b) {
        if (b.action != action) return true;
        found = &b;
        return false;
    });
    return found;
}

int Button::Bind(const Object* root, std::string_view action, const std::function<void()>& onClick) {
    if (!root) return 0;
    int bound = 0;
    EachButtonIn(*root, [&](Button& b) {
        if (b.action == action) {
            // Each button gets its own copy, replacing what was attached before; an empty function
            // detaches it.
            b.onClick = onClick;
            ++bound;
        }
        return true;
    });
    return bound;
}

RS_REGISTER_COMPONENT(Button) {
    type.Field("action", &Button::action).Field("interactable", &Button::interactable);
}

}  // namespace rs
