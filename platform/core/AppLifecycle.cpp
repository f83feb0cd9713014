/*
 * Keeps one process-wide list of listeners and calls them in turn for each posted event. Listen
 * adds an entry and returns a Subscription holding its id; cancelling or destroying that takes the
 * entry out again. Listeners may listen, cancel or post from inside a call, so the list is only
 * shortened when no Post is running. Nothing locks the state, so the calls belong on one thread.
 */
#include "platform/core/AppLifecycle.h"

#include <vector>

namespace rs {
namespace {

// An id of 0 marks a blanked entry; real ids start at 1 and are not reused.
struct Entry {
    std::uint64_t id = 0;
    AppLifecycle::Listener listener;
};

struct State {
    State() { listeners.reserve(32); }  // a screen that listens as it is first shown allocates nothing
    std::vector<Entry> listeners;
    std::uint64_t nextId = 1;
    int posting = 0;  // Post calls in progress: cancelled entries are only blanked meanwhile
    bool background = false;
    bool quit = false;
};

State& S() {
    static State s;
    return s;
}

constexpr struct {
    AppEvent event;
    const char* name;
} kNames[] = {
    {AppEvent::FocusLost, "focus-lost"},
    {AppEvent::FocusGained, "focus-gained"},
    {AppEvent::Background, "background"},
    {AppEvent::Foreground, "foreground"},
    {AppEvent::Terminating, "terminating"},
    {AppEvent::LowMemory, "low-memory"},
    {AppEvent::Back, "back"},
    {AppEvent::GraphicsReset, "graphics-reset"},
};

}  // namespace

const char* AppEventName(AppEvent event) {
    for (const auto& n : kNames)
        if (n.event == event) return n.name;
    return "unknown";
}

// Matches the exact spelling, case included; `out` is left alone when nothing matches.
bool AppEventNamed(std::string_view name, AppEvent& out) {
    for (const auto& n : kNames)
        if (name == n.name) {
            out = n.event;
            return true;
        }
    return false;
}

AppLifecycle::Subscription& AppLifecycle::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Overwriting id_ alone would leave the old listener in the list with nothing able to
        // cancel it.
        Cancel();
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void AppLifecycle::Subscription::Cancel() {
    if (id_ == 0) return;
    State& s = S();
    for (auto it = s.listeners.begin(); it != s.listeners.end(); ++it) {
        if (it->id != id_) continue;
        if (s.posting > 0)
            *it = Entry{};  // swept when the last Post ends
        else
            s.listeners.erase(it);
        break;
    }
    id_ = 0;
}

AppLifecycle::Subscription AppLifecycle::Listen(Listener listener) {
    State& s = S();
    const std::uint64_t id = s.nextId++;
    s.listeners.push_back(Entry{id, std::move(listener)});
    return Subscription(id);
}

void AppLifecycle::Post(AppEvent event) {
    State& s = S();
    // Set before the calls, so a listener that asks InBackground gets the new answer.
    if (event == AppEvent::Background) s.background = true;
    if (event == AppEvent::Foreground) s.background = false;
    ++s.posting;
    const std::size_t count = s.listeners.size();  // those that listen meanwhile hear the next one
    // By index, as a listener that calls Listen can make the vector reallocate.
    for (std::size_t i = 0; i < count; ++i) {
        if (s.listeners[i].id == 0) continue;
        const Listener listener = s.listeners[i].listener;  // a copy: the entry may go meanwhile
        listener(event);
    }
    // Only the outermost Post sweeps: a nested one would shift entries under the loop still
    // running outside it.
    if (--s.posting == 0) std::erase_if(s.listeners, [](const Entry& e) { return e.id == 0; });
}

bool AppLifecycle::InBackground() {
    return S().background;
}

void AppLifecycle::RequestQuit() {
    S().quit = true;
}

bool AppLifecycle::QuitRequested() {
    return S().quit;
}

void AppLifecycle::Reset() {
    S().background = false;
    S().quit = false;
}

}  // namespace rs
