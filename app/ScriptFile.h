#pragma once
// Scripts of the headless game: a JSON list of timed inputs, or an object that also says what the
// run starts from (a recorded window run, a bug report in one file):
//
//   [{"t": 0.5, "tap": "start"}, {"t": 1.0, "drag": {"from": 0.5, "to": 0.8, "seconds": 0.5}}]
//
//   {"seed": 7, "scene": 0, "screen": [540, 960], "frames": 1800,
//    "prefs": {"Level": 3, "Coin": 12.5}, "tuning": {"Speed": 5},
//    "events": [{"frame": 30, "pointer": "down", "x": 0.5, "y": 0.1}, {"frame": 31, "pointer": "up",
//               "x": 0.5, "y": 0.1}, {"frame": 200, "key": "G"}, {"frame": 260, "app": "focus-lost"}]}
//
// An input is given at a time "t" (seconds from the start) or before a frame "frame" (counted from 0).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace rs {

// One input of a script.
struct ScriptEvent {
    double t = 0;
    long frame = -1;  // >= 0: given just before that frame runs (then `t` is unused)
    std::string tap;  // a button's action: "start", "next", "pause", "resume", "buy:0".."buy:3"
    std::string key;  // a development key: "N", "R", "G", ...
    std::string app;  // something that happened to the app: "focus-lost", "back", ... (AppEventName)
    bool drag = false;
    float from = 0.5f, to = 0.5f;
    double seconds = 0;
    // The pointer as one window frame sampled it: went down, held (and moved), or released, at a
    // viewport position.
    enum class Pointer { None, Down, Held, Up } pointer = Pointer::None;
    Vec2 at{0, 0};
    Vec2 screen{0, 0};  // above 0: the window's size in pixels from this input on

    // Seconds from the start of the run at which it is given.
    double When() const;
};

// A script and what the run it came from started with.
struct Script {
    std::vector<ScriptEvent> events;  // in the order they are given
    std::optional<std::uint64_t> seed;
    nlohmann::json prefs;   // stored values (key to int or float) written before the first scene; null: none
    nlohmann::json tuning;  // the tuning values in force (key to value); null: none
    int scene = -1;         // the scene loaded first (-1: the boot scene)
    Vec2 screen{0, 0};      // the window's size in pixels at the start (0: the headless default)
    long frames = -1;       // how many frames the run lasted (-1: not said)
    bool dev = false;       // the development keys were on (play --dev)
};

// Large enough for hours of recorded play.
inline constexpr std::uintmax_t kMaxScriptBytes = 32u << 20;
// The most frames a script or recording may name: a simulated day at 60 frames a second.
inline constexpr long kMaxScriptFrames = 24L * 60 * 60 * 60;

// Reads a script (either form). Answers false with the reason.
bool ReadScript(const std::string& text, Script& out, std::string& error);
// Reads a script file; prints why to stderr and answers false when it cannot.
bool LoadScriptFile(const std::string& file, Script& out);
// The stored values of a script's "prefs" (ints stay ints, numbers with a fraction or a point are
// floats), written to the installed store.
void WriteScriptPrefs(const nlohmann::json& prefs);
// The script as a file `ReadScript` reads back to the same inputs, bit for bit.
std::string ScriptText(const Script& script);

}  // namespace rs
