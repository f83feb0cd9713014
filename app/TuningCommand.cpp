// runshot tuning: every tuning key the game reads, from its one table (game/level/TuningKeys.h):
// its kind, default, range, what it changes and who reads it. `--markdown` prints the page
// docs/tuning.md holds; `--json` the same as one JSON list.
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/AppCommand.h"
#include "game/level/TuningKeys.h"
#include "platform/io/FieldRegistry.h"

namespace rs {
namespace {

// Filled in by the parser; with neither flag set the keys are printed as plain lines.
struct TuningOptions {
    bool markdown = false;
    bool json = false;
};

// Ten significant digits without trailing zeros: 12.50 prints as "12.5" and 3.0 as "3". The
// longest result, with sign, point and exponent, fits well within the 32 characters.
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

const char* KindName(TuningKind kind) {
    switch (kind) {
        case TuningKind::Int:
            return "whole number";
        case TuningKind::Float:
            return "number";
        case TuningKind::String:
            return "text";
        case TuningKind::Document:
            return "document";
    }
    // Reached only by a value outside the enum's listed kinds. The switch has no default label, so
    // a compiler that checks enum switches can point out a kind added without a name.
    return "";
}

// A document's default is a shipped file, so its numeric fallback is not read. For a number with
// fallback 8 and wakeFallback 5 the text is "8 (5 as the gun wakes)".
std::string DefaultOf(const TuningKey& key) {
    if (key.kind == TuningKind::Document) return "the shipped `assets/" + std::string(key.shipped) + "`";
    std::string text = Number(key.fallback);
    if (key.wakeFallback) text += " (" + Number(*key.wakeFallback) + " as the gun wakes)";
    return text;
}

// A document has no numeric range, so its cell lists the fields registered for its record: fields
// a and b give "members" followed by both names, each in backticks with a comma between. An
// unregistered record leaves the list empty.
std::string RangeOf(const TuningKey& key) {
    if (key.kind == TuningKind::Document) {
        std::string members;
        if (const TypeInfo* type = TypeRegistry::Find(key.record))
            for (const FieldInfo& field : type->fields)
                members += (members.empty() ? "`" : ", `") + field.name + "`";
        return "members " + members;
    }
    if (!key.range) return key.kind == TuningKind::Float ? "any (zero or not)" : "any";
    return Number(key.range->lowest) + " to " + Number(key.range->highest);
}

// The last two lines are the table's heading and separator. Page() appends its rows straight after
// them, so the columns here and the cells there must keep the same number and order.
constexpr const char* kPageHead =
    "# Tuning keys\n"
    "\n"
    "Every key the game reads from the tuning file (`tuning.json` in the data folder, or `--tuning FILE`)\n"
    "and from a tuning service (`--tuning-url`): a JSON object of key to value. A key the service gives\n"
    "wins over the file's; a key neither gives takes its default. A number outside its range is clamped\n"
    "into it (said once in the log), a value of the wrong type takes the default (said once), and a key\n"
    "that is not below is said at the game's start and by `runshot validate`, with the closest key there\n"
    "is (`StartFireRat: not a tuning key (did you mean 'StartFireRate'?)`); it changes nothing. A\n"
    "document may be given as a JSON object or as the text of one; its members are those of the\n"
    "shipped copy, and a member the record does not have is said the same way.\n"
    "\n"
    "Each key is read afresh every time its reader runs: a new value shows from the next scene load\n"
    "(`runshot play --watch` reloads the level when the tuning file is saved).\n"
    "\n"
    "This page is made from the game's one table of keys (`game/level/TuningKeys.h`) by\n"
    "`runshot tuning --markdown > docs/tuning.md`; a test keeps the two the same.\n"
    "\n"
    "| Key | Kind | Default | Range | What it changes | Read by |\n"
    "|---|---|---|---|---|---|\n";

// One row per key, in table order. Meaning and reader go in unescaped, so a vertical bar or line
// break in either would break the row.
std::string Page() {
    std::string page = kPageHead;
    for (const TuningKey& key : Tuning::Table())
        page += "| `" + std::string(key.name) + "` | " + KindName(key.kind) + " | " + DefaultOf(key) + " | " +
                RangeOf(key) + " | " + std::string(key.meaning) + " | " + std::string(key.readBy) + " |\n";
    return page;
}

// Markdown is tested first, but the two flags exclude each other at parsing, so the order decides
// nothing for a parsed command line.
int PrintTuning(const TuningOptions& o) {
    if (o.markdown) {
        std::fputs(Page().c_str(), stdout);
        return kExitDone;
    }
    if (o.json) {
        nlohmann::json keys = nlohmann::json::array();
        for (const TuningKey& key : Tuning::Table()) {
            // These four members are in every row; the rest depend on the kind, so a reader of the
            // JSON must look at "kind" or test for presence.
            nlohmann::json row = {{"key", key.name},
                                  {"kind", KindName(key.kind)},
                                  {"meaning", key.meaning},
                                  {"readBy", key.readBy}};
            if (key.kind == TuningKind::Document) {
                row["shipped"] = "assets/" + std::string(key.shipped);
                row["record"] = key.record;
                // Made an array up front so that a record without registered fields gives [] and
                // not null.
                nlohmann::json members = nlohmann::json::array();
                if (const TypeInfo* type = TypeRegistry::Find(key.record))
                    for (const FieldInfo& field : type->fields) members.push_back(field.name);
                row["members"] = std::move(members);
            } else {
                row["default"] = key.fallback;
                // Optional values are left out when unset, not written as null. A range becomes a
                // two-element array, lowest first, such as [0, 20].
                if (key.wakeFallback) row["wakingDefault"] = *key.wakeFallback;
                if (key.range) row["range"] = {key.range->lowest, key.range->highest};
            }
            keys.push_back(std::move(row));
        }
        std::printf("%s\n", keys.dump(2).c_str());
        return kExitDone;
    }
    for (const TuningKey& key : Tuning::Table()) {
        std::string line = std::string(key.name) + ": " + KindName(key.kind) + ", default " + DefaultOf(key) +
                           "; " + RangeOf(key) + ". " + std::string(key.meaning) + ".";
        // The backticks are markup for the page. Stripping the finished line lets DefaultOf and
        // RangeOf serve both the page and this listing.
        std::erase(line, '`');
        std::printf("%s\n", line.c_str());
    }
    return kExitDone;
}

const AppCommandRegistration kTuning{
    AppCommand{"tuning", "List every tuning key: its kind, default, range and what it changes",
               [](CLI::App& sub, AppOptions&) -> std::function<int()> {
                   // Shared ownership is needed because the parser writes into these fields after
                   // this setup function has returned; the action's capture keeps them alive until
                   // it runs.
                   auto opts = std::make_shared<TuningOptions>();
                   CLI::Option* markdown =
                       sub.add_flag("--markdown", opts->markdown, "Print the page docs/tuning.md holds");
                   // Giving both flags is a parse error, which main turns into kExitUsage before
                   // any action runs.
                   sub.add_flag("--json", opts->json, "Print the keys as one JSON list")->excludes(markdown);
                   return [opts]() -> int { return PrintTuning(*opts); };
               }}};

}  // namespace
}  // namespace rs
