#pragma once
// Where tuning values come from: a local file today, a remote service later. A source hands over
// the whole set as the text of one JSON object, or says it has nothing (the service is silent).
#include <optional>
#include <string>

namespace rs {

class TuningSource {
  public:
    virtual ~TuningSource();
    // The JSON text, or nothing when the source has no values. Problems are logged by the source.
    virtual std::optional<std::string> Fetch() = 0;
    // Names the source in log lines (a file path, a service address).
    virtual std::string Describe() const = 0;
};

}  // namespace rs
