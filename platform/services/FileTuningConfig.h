#pragma once
// Tuning from a source (a tuning file by default): a JSON object of key to value. No source values
// is the silent case, where every key answers its default; a malformed text is logged once and
// treated as silent. Refresh() fetches again, e.g. when a scene loads.
#include <filesystem>
#include <memory>

#include "platform/services/TuningConfig.h"
#include "platform/services/TuningSource.h"
#include "platform/services/TuningValues.h"

namespace rs {

class FileTuningConfig : public TuningConfig {
  public:
    explicit FileTuningConfig(std::unique_ptr<TuningSource> source);
    explicit FileTuningConfig(const std::filesystem::path& file);

    void Refresh();
    void RereadLocalFile() override { Refresh(); }
    // True when no values came from the source.
    bool Silent() const { return values_.Empty(); }

    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return values_.GetString(key, fallback);
    }
    int GetInt(std::string_view key, int fallback) const override { return values_.GetInt(key, fallback); }
    float GetFloat(std::string_view key, float fallback) const override {
        return values_.GetFloat(key, fallback);
    }

  private:
    std::unique_ptr<TuningSource> source_;
    TuningValues values_;
};

}  // namespace rs
