#pragma once
// What a game declares of its tuning keys: each key's kind and, for a number, its sane range. The
// tuning values read by a declared number key are clamped into its range (a speed of 0 or 3e38
// would stop the runner or send it to infinity), and a key declared a document (a JSON object of
// its own) may be given as a JSON object as well as a string. Keys nobody declared are used as
// they come. The game declares its keys once, at start-up; the engine names none of them.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

enum class TuningKind { Int, Float, String, Document };

struct TuningRange {
    double lowest = 0;
    double highest = 0;
};

struct TuningDeclaration {
    TuningKind kind = TuningKind::Float;
    std::optional<TuningRange> range;  // numbers only; none: any value of the kind
};

class TuningSchema {
  public:
    // Declaring a key again replaces what was declared.
    static void Declare(std::string_view key, TuningDeclaration declaration);
    static std::optional<TuningDeclaration> Find(std::string_view key);
    static bool IsDocument(std::string_view key);
    // Every declared key, sorted.
    static std::vector<std::string> Keys();

    // What the game checks of a document's members (its record's field names). One line per
    // member the record does not have: "miniGamePower: not a member of GameSpecs (did you mean
    // 'miniGamePowers'?)".
    using DocumentCheck = std::vector<std::string> (*)(std::string_view key, const nlohmann::json& document);
    static void SetDocumentCheck(DocumentCheck check);
    // The misspellings in a set of tuning values, one line each: a key nobody declared, named with
    // the closest declared one ("'StartFireRat' is not a tuning key (did you mean
    // 'StartFireRate'?)"), and members a declared document does not have (a document given as a
    // JSON object, or as the text of one). Nothing while no key is declared.
    static std::vector<std::string> Typos(const nlohmann::json& values);
};

}  // namespace rs
