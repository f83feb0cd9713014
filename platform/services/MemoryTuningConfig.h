#pragma once
// Tuning set in code, for tests: Set("Speed", 6.0f). Keys never set answer the caller's default.
#include <nlohmann/json.hpp>

#include "platform/services/TuningConfig.h"
#include "platform/services/TuningValues.h"

namespace rs {

class MemoryTuningConfig : public TuningConfig {
  public:
    MemoryTuningConfig& Set(std::string_view key, int value) { return SetJson(key, value); }
    MemoryTuningConfig& Set(std::string_view key, float value) { return SetJson(key, value); }
    MemoryTuningConfig& Set(std::string_view key, std::string_view value) {
        return SetJson(key, std::string(value));
    }
    MemoryTuningConfig& Set(std::string_view key, const char* value) {
        return SetJson(key, std::string(value));
    }
    // Any JSON value, e.g. a tuning document as an object, or a value of the wrong type.
    MemoryTuningConfig& SetJson(std::string_view key, nlohmann::json value) {
        values_.Set(key, std::move(value));
        return *this;
    }
    void Clear() { values_.Clear(); }

    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return values_.GetString(key, fallback);
    }
    int GetInt(std::string_view key, int fallback) const override { return values_.GetInt(key, fallback); }
    float GetFloat(std::string_view key, float fallback) const override {
        return values_.GetFloat(key, fallback);
    }

  private:
    TuningValues values_;
};

}  // namespace rs
