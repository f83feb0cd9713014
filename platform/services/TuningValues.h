#pragma once
// A JSON object of tuning key to value, answering typed reads. A value of the wrong type answers
// the caller's default and logs one line, once per key. Ints take JSON whole numbers (5 or 5.0)
// that fit an int; floats take any JSON number; strings take a JSON string, and for a key declared
// a document (TuningSchema) also a JSON object, answered as its compact JSON text. A number outside
// its key's declared range is clamped into it.
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

namespace rs {

class TuningValues {
  public:
    // Replaces every value; anything but a JSON object leaves no values. Misspelt keys and document
    // members (TuningSchema::Typos) are said, each once for this set of values, naming `source`
    // (where the values came from: a file, a service) and the closest known name. They are
    // ignored, as any key nobody reads.
    void Assign(nlohmann::json object, std::string_view source = {});
    void Set(std::string_view key, nlohmann::json value);
    void Clear();
    bool Empty() const { return values_.empty(); }

    std::string GetString(std::string_view key, std::string_view fallback) const;
    int GetInt(std::string_view key, int fallback) const;
    float GetFloat(std::string_view key, float fallback) const;

  private:
    const nlohmann::json* Find(std::string_view key) const;
    // The value within its key's declared range, said once per key when it was not.
    double Clamped(std::string_view key, double value) const;
    void ReportWrongType(std::string_view key, const nlohmann::json& value, const char* wanted) const;

    nlohmann::json values_ = nlohmann::json::object();
    mutable std::set<std::string, std::less<>> reported_;
    std::set<std::string, std::less<>> typosSaid_;  // "source: line", said once each
};

}  // namespace rs
