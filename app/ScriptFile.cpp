/*
 * Turns the JSON scripts of the headless game into a checked Script, and a Script back into text.
 * LoadScriptFile reads a file and passes its text to ReadScript, which accepts a bare list or an
 * object; both forms end in ReadEvents, which checks the entries one by one and sorts them by
 * time. The first fault ends the reading, and its reason travels up as a string until
 * LoadScriptFile prints it. ScriptText goes the other way, so its key names and number forms must
 * stay in step with the readers. WriteScriptPrefs relies on the range checks made while reading.
 */
#include "app/ScriptFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/core/AppLifecycle.h"
#include "platform/core/Time.h"
#include "platform/io/JsonFile.h"
#include "platform/services/Services.h"

namespace rs {
namespace {

using nlohmann::json;

constexpr double kLargestCoordinate = 1e6;  // viewport units: far outside the window is still kept

// The type is tested first, since get<double> throws on a string or a list.
bool FiniteNumber(const json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

// A frame number: a whole number from 0 to a simulated day's frames, the cap of --seconds too (a
// recording's "frames" of 100,000,000 would keep a replay busy for hours).
bool FrameNumber(const json& v, long& out) {
    // A non-negative number may be held as the signed or the unsigned kind, so both are accepted;
    // 30.0 is a float and is refused. The limit of 5,184,000 is tested before the cast to long, so
    // no large value can wrap. `out` keeps its value on failure.
    if (v.is_number_unsigned() || (v.is_number_integer() && v.get<long long>() >= 0)) {
        const unsigned long long n = v.get<unsigned long long>();
        if (n > static_cast<unsigned long long>(kMaxScriptFrames)) return false;
        out = static_cast<long>(n);
        return true;
    }
    return false;
}

// The caller must have found "pointer" already: `e` is const, and operator[] on a const object may
// not be used with a missing key.
bool ReadPointer(const json& e, ScriptEvent& ev, std::string& error) {
    const std::string kind = e["pointer"].is_string() ? e["pointer"].get<std::string>() : "";
    if (kind == "down")
        ev.pointer = ScriptEvent::Pointer::Down;
    else if (kind == "held")
        ev.pointer = ScriptEvent::Pointer::Held;
    else if (kind == "up")
        ev.pointer = ScriptEvent::Pointer::Up;
    else {
        error = "\"pointer\" is \"down\", \"held\" or \"up\"";
        return false;
    }
    // The contains tests come first for the same reason. Positions outside the viewport are
    // allowed, so an x of 1.5 is kept, while 2e6 is refused.
    if (!e.contains("x") || !e.contains("y") || !FiniteNumber(e["x"]) || !FiniteNumber(e["y"]) ||
        std::fabs(e["x"].get<double>()) > kLargestCoordinate ||
        std::fabs(e["y"].get<double>()) > kLargestCoordinate) {
        error = "a pointer input needs its viewport position \"x\" and \"y\"";
        return false;
    }
    ev.at = {e["x"].get<float>(), e["y"].get<float>()};
    return true;
}

// [width, height] in pixels, each 1 to 16384.
bool ReadScreen(const json& v, Vec2& out) {
    // Fractions pass, so [540.5, 960] is a valid size. `out` is written only after both numbers
    // have passed.
    if (!v.is_array() || v.size() != 2 || !FiniteNumber(v[0]) || !FiniteNumber(v[1])) return false;
    const double w = v[0].get<double>(), h = v[1].get<double>();
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

// Reads the moment of an input, then the one thing it does. `ev` must come in with its defaults,
// since just the fields of the chosen kind are set. If an entry names several kinds, the first in
// the order of the tests below wins; a "tap" that is not a string is passed over, so {"t": 1,
// "tap": 5} ends at the last message.
bool ReadEvent(const json& e, ScriptEvent& ev, std::string& error) {
    if (!e.is_object()) {
        error = "needs a time \"t\" of zero or more seconds";
        return false;
    }
    // "frame" wins over "t". A bad "frame" is an error even when a good "t" stands beside it.
    if (e.contains("frame")) {
        if (!FrameNumber(e["frame"], ev.frame)) {
            error = "\"frame\" is a frame number, 0 to " + std::to_string(kMaxScriptFrames);
            return false;
        }
    } else if (!e.contains("t") || !FiniteNumber(e["t"]) || e["t"].get<double>() < 0) {
        error = "needs a time \"t\" of zero or more seconds";
        return false;
    } else {
        ev.t = e["t"].get<double>();
    }
    if (e.contains("tap") && e["tap"].is_string()) {
        ev.tap = e["tap"].get<std::string>();
    } else if (e.contains("key") && e["key"].is_string() && e["key"].get<std::string>().size() == 1) {
        // The length tested above is in bytes, so a letter that takes two bytes in UTF-8 is
        // refused.
        ev.key = e["key"].get<std::string>();
    } else if (e.contains("app") && e["app"].is_string()) {
        // The value looked up serves only as a test of the name; the event keeps the text.
        AppEvent known;
        if (!AppEventNamed(e["app"].get<std::string>(), known)) {
            error =
                "\"app\" is one of \"focus-lost\", \"focus-gained\", \"background\", \"foreground\", "
                "\"terminating\", \"low-memory\", \"back\" or \"graphics-reset\"";
            return false;
        }
        ev.app = e["app"].get<std::string>();
    } else if (e.contains("drag") && e["drag"].is_object()) {
        const auto& d = e["drag"];
        if (!d.contains("from") || !d.contains("to") || !FiniteNumber(d["from"]) || !FiniteNumber(d["to"])) {
            error = "a drag needs \"from\" and \"to\" (viewport x)";
            return false;
        }
        ev.drag = true;
        ev.from = d["from"].get<float>();
        ev.to = d["to"].get<float>();
        // A missing or non-numeric duration counts as 0 and a negative one is raised to 0, without
        // an error.
        ev.seconds = d.contains("seconds") && FiniteNumber(d["seconds"])
                         ? std::max(0.0, d["seconds"].get<double>())
                         : 0.0;
    } else if (e.contains("pointer")) {
        // The kind of "pointer" is left untested here, so that a wrong one gets ReadPointer's own
        // message.
        return ReadPointer(e, ev, error);
    } else if (e.contains("screen")) {
        if (!ReadScreen(e["screen"], ev.screen)) {
            error = "\"screen\" is [width, height] in pixels";
            return false;
        }
    } else {
        error =
            "needs one of \"tap\" (a button action), \"key\" (one letter), \"drag\", \"pointer\", "
            "\"screen\" or \"app\"";
        return false;
    }
    return true;
}

// On failure `out` holds the entries before the faulty one, so it is of use only when the answer
// is true. Entries are counted from 0 in the message: "script entry 2" is the third.
bool ReadEvents(const json& list, std::vector<ScriptEvent>& out, std::string& error) {
    out.clear();
    out.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        ScriptEvent ev;
        std::string why;
        if (!ReadEvent(list[i], ev, why)) {
            error = "script entry " + std::to_string(i) + ": " + why;
            return false;
        }
        out.push_back(std::move(ev));
    }
    // In the order the run meets them; inputs of the same moment keep the order they were given in.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.When() < b.When(); });
    return true;
}

// Fields left out keep the defaults of a fresh Script, and unknown keys are ignored. "events" is
// checked first but read last, so a fault in another field is reported before one in an input.
bool ReadWrapper(const json& j, Script& out, std::string& error) {
    if (!j.contains("events") || !j["events"].is_array()) {
        error = "a script object holds its inputs in \"events\" (a list)";
        return false;
    }
    if (j.contains("seed")) {
        if (!j["seed"].is_number_unsigned() &&
            !(j["seed"].is_number_integer() && j["seed"].get<long long>() >= 0)) {
            error = "\"seed\" is a whole number, 0 or more";
            return false;
        }
        out.seed = j["seed"].get<std::uint64_t>();
    }
    if (j.contains("prefs")) {
        const json& p = j["prefs"];
        if (!p.is_object()) {
            error = "\"prefs\" is an object of stored keys and their numbers";
            return false;
        }
        for (const auto& [key, value] : p.items()) {
            // Checked as it will be stored: a whole number as an int, any other as a float (1e308
            // is a finite double and an infinite float).
            const bool whole = value.is_number_integer() || value.is_number_unsigned();
            // A value that is not a number becomes 0 here just to keep the comparisons below
            // valid; the FiniteNumber test still refuses it. The whole number 3000000000 is
            // refused because it exceeds an int's 2147483647, while 3000000000.0 passes as a
            // float.
            const double v = FiniteNumber(value) ? value.get<double>() : 0;
            if (key.empty() || !FiniteNumber(value) || (whole && (v < INT32_MIN || v > INT32_MAX)) ||
                (!whole && std::fabs(v) > std::numeric_limits<float>::max())) {
                error =
                    "\"prefs\": the stored value '" + key +
                    "' must be a finite number that fits its kind (a whole one an int, any other a float)";
                return false;
            }
        }
        // Taken over only once the whole list has passed, which is what lets WriteScriptPrefs
        // narrow the values without testing them again.
        out.prefs = p;
    }
    if (j.contains("tuning")) {
        if (!j["tuning"].is_object()) {
            error = "\"tuning\" is an object of tuning keys and their values";
            return false;
        }
        // Just the outer shape is checked; the values inside are taken as they come.
        out.tuning = j["tuning"];
    }
    if (j.contains("scene")) {
        long scene = -1;
        // FrameNumber serves here as the test for a whole number of 0 or more. The tighter limit
        // keeps the cast to int in range. Whether the scene exists is not tested here.
        if (!FrameNumber(j["scene"], scene) || scene > 100000) {
            error = "\"scene\" is a scene index, 0 or more";
            return false;
        }
        out.scene = static_cast<int>(scene);
    }
    if (j.contains("screen") && !ReadScreen(j["screen"], out.screen)) {
        error = "\"screen\" is [width, height] in pixels";
        return false;
    }
    // 0 is a valid count and differs from -1, which means that the script did not say.
    if (j.contains("frames") && !FrameNumber(j["frames"], out.frames)) {
        error = "\"frames\" is a number of frames, 0 to " + std::to_string(kMaxScriptFrames) +
                " (a simulated day)";
        return false;
    }
    if (j.contains("dev")) {
        if (!j["dev"].is_boolean()) {
            error = "\"dev\" is true or false";
            return false;
        }
        out.dev = j["dev"].get<bool>();
    }
    return ReadEvents(j["events"], out.events, error);
}

}  // namespace

// Puts both ways of giving a moment on one scale of seconds, so a list that mixes them can be
// sorted. Frame 0 is a real frame, hence the test for 0 or more.
double ScriptEvent::When() const {
    return frame >= 0 ? static_cast<double>(frame) * Time::kHeadlessFrame : t;
}

bool ReadScript(const std::string& text, Script& out, std::string& error) {
    json j;
    std::string why;
    if (!JsonFile::Parse(text, j, why)) {
        error = "the script is not valid JSON (" + why + ")";
        return false;
    }
    // Reset after the parse, so text that is not JSON leaves the caller's script as it was, while
    // a later fault leaves it partly filled.
    out = Script{};
    if (j.is_array()) return ReadEvents(j, out.events, error);
    if (j.is_object()) return ReadWrapper(j, out, error);
    error = "the script must be a list of timed inputs, or an object with its inputs in \"events\"";
    return false;
}

bool LoadScriptFile(const std::string& file, Script& out) {
    std::string text, error;
    // The size limit is 32 times 1,048,576, or 33,554,432 bytes.
    if (!JsonFile::ReadText(file, text, error, kMaxScriptBytes)) {
        std::fprintf(stderr, "cannot read the script %s: %s\n", file.c_str(), error.c_str());
        return false;
    }
    if (!ReadScript(text, out, error)) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
        return false;
    }
    return true;
}

void WriteScriptPrefs(const json& prefs) {
    // A script without "prefs" holds null here, and nothing is written.
    if (!prefs.is_object()) return;
    for (const auto& [key, value] : prefs.items()) {
        // The JSON kind decides, not the value: 3 is stored as an int and 3.0 as a float. Both
        // casts need values that ReadWrapper has accepted.
        if (value.is_number_float())
            Services::Prefs().SetFloat(key, value.get<float>());
        else
            Services::Prefs().SetInt(key, value.get<int>());
    }
}

namespace {

// The names must be the ones ReadPointer accepts. The switch has no default, so a compiler can
// warn when a new kind is not handled.
const char* PointerName(ScriptEvent::Pointer p) {
    switch (p) {
        case ScriptEvent::Pointer::Down:
            return "down";
        case ScriptEvent::Pointer::Held:
            return "held";
        case ScriptEvent::Pointer::Up:
            return "up";
        case ScriptEvent::Pointer::None:
            break;
    }
    return "";
}

// [width, height], whole numbers of pixels where they are.
json ScreenJson(Vec2 screen) {
    // 540 held as a float is written as 540, and 540.5 stays as it is. Two numbers in braces build
    // a JSON list.
    const auto number = [](float v) { return v == std::floor(v) ? json(static_cast<long>(v)) : json(v); };
    return {number(screen.x), number(screen.y)};
}

json EventJson(const ScriptEvent& e) {
    json j = json::object();
    if (e.frame >= 0)
        j["frame"] = e.frame;
    else
        j["t"] = e.t;
    // The kinds are tested in the same order as in ReadEvent, so an event with several set is
    // written as the one a reader would have picked.
    if (!e.tap.empty()) {
        j["tap"] = e.tap;
    } else if (!e.key.empty()) {
        j["key"] = e.key;
    } else if (!e.app.empty()) {
        j["app"] = e.app;
    } else if (e.drag) {
        // Each inner pair starts with a string, so the braces build an object and not a list of
        // lists.
        j["drag"] = {{"from", e.from}, {"to", e.to}, {"seconds", e.seconds}};
    } else if (e.pointer != ScriptEvent::Pointer::None) {
        j["pointer"] = PointerName(e.pointer);
        // A float widened to a double prints in full and reads back to the same float.
        j["x"] = static_cast<double>(e.at.x);
        j["y"] = static_cast<double>(e.at.y);
    } else if (e.screen.x > 0) {
        j["screen"] = ScreenJson(e.screen);
    }
    return j;
}

}  // namespace

std::string ScriptText(const Script& s) {
    // One input a line, so that a long recording stays readable and diffs well.
    std::string text = "{\n";
    // The seed is optional rather than marked by a special number, so a seed of 0 is written too.
    // Each field here can end in a comma because "events" always follows.
    if (s.seed) text += "  \"seed\": " + std::to_string(*s.seed) + ",\n";
    if (s.scene >= 0) text += "  \"scene\": " + std::to_string(s.scene) + ",\n";
    if (s.screen.x > 0) text += "  \"screen\": " + ScreenJson(s.screen).dump() + ",\n";
    if (s.frames >= 0) text += "  \"frames\": " + std::to_string(s.frames) + ",\n";
    if (s.dev) text += "  \"dev\": true,\n";
    if (s.prefs.is_object()) text += "  \"prefs\": " + s.prefs.dump() + ",\n";
    if (s.tuning.is_object()) text += "  \"tuning\": " + s.tuning.dump() + ",\n";
    text += "  \"events\": [";
    for (std::size_t i = 0; i < s.events.size(); ++i) {
        // The comma goes before each entry but the first, so none is left after the last.
        text += i ? ",\n    " : "\n    ";
        text += EventJson(s.events[i]).dump();
    }
    text += s.events.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

}  // namespace rs
