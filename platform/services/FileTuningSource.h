#pragma once
// Tuning values from a JSON file. A file that does not exist is the silent case (no log line); one
// that exists but cannot be read is logged and treated as silent.
#include <cstdint>
#include <filesystem>

#include "platform/services/TuningSource.h"

namespace rs {

class FileTuningSource : public TuningSource {
  public:
    static constexpr std::uintmax_t kMaxBytes = 4u << 20;

    explicit FileTuningSource(std::filesystem::path file) : file_(std::move(file)) {}
    std::optional<std::string> Fetch() override;
    std::string Describe() const override { return file_.string(); }

  private:
    std::filesystem::path file_;
};

}  // namespace rs
