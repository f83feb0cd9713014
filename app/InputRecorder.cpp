#include "app/InputRecorder.h"

#include <cstdio>
#include <fstream>

#include "app/OutputFile.h"
#include "platform/core/Input.h"
#include "platform/services/Services.h"

namespace rs {

namespace {
// The keys a window run can give the game: the letters (development keys) and the space bar.
constexpr char kKeys[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
}  // namespace

void InputRecorder::Begin(std::uint64_t seed, int firstScene, nlohmann::json tuning, bool dev) {
    script_ = Script{};
    script_.seed = seed;
    script_.dev = dev;
    script_.scene = firstScene;
    script_.screen = lastScreen_ = Input::ScreenSize();
    script_.prefs = nlohmann::json::object();
    for (const PrefEntry& e : Services::Prefs().All()) {
        if (e.kind == PrefKind::Float)
            script_.prefs[e.key] = static_cast<double>(e.floatValue);  // in full: it reads back the same
        else
            script_.prefs[e.key] = e.intValue;
    }
    if (tuning.is_object()) script_.tuning = std::move(tuning);
    // Room for a long session, so that recording does not allocate frame after frame.
    script_.events.reserve(1u << 16);
    appEvents_.reserve(64);
    lifecycle_ = AppLifecycle::Listen([this](AppEvent e) {
        if (e != AppEvent::GraphicsReset) appEvents_.push_back(e);  // the window's own matter
    });
}

ScriptEvent& InputRecorder::Add(long frame) {
    ScriptEvent& e = script_.events.emplace_back();
    e.frame = frame;
    return e;
}

void InputRecorder::BeforeFrame(long frame) {
    for (AppEvent e : appEvents_) Add(frame).app = AppEventName(e);
    appEvents_.clear();
    const Vec2 screen = Input::ScreenSize();
    if (screen == lastScreen_) return;
    lastScreen_ = screen;
    Add(frame).screen = screen;
}

void InputRecorder::AfterFrame(long frame) {
    const Vec2 at = Input::PointerViewport();
    ScriptEvent::Pointer kind = ScriptEvent::Pointer::None;
    if (Input::PointerDown())
        kind = ScriptEvent::Pointer::Down;
    else if (Input::PointerHeld())
        kind = at != lastAt_ ? ScriptEvent::Pointer::Held : ScriptEvent::Pointer::None;  // still: nothing new
    else if (Input::PointerUp())
        kind = ScriptEvent::Pointer::Up;
    if (kind != ScriptEvent::Pointer::None) {
        ScriptEvent& e = Add(frame);
        e.pointer = kind;
        e.at = lastAt_ = at;
    }
    for (const char* k = kKeys; *k; ++k)
        if (Input::KeyDown(*k)) Add(frame).key.assign(1, *k);
}

bool InputRecorder::Write(const std::string& file, long frames) {
    script_.frames = frames;
    std::string why;
    if (WriteOutputFile(file, ScriptText(script_), why)) return true;
    std::fprintf(stderr, "runshot: could not write the recording to %s (%s)\n", file.c_str(), why.c_str());
    return false;
}

}  // namespace rs
