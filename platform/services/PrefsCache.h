#pragma once
// The in-memory side of a preference store: ints and floats by key, looked up by string_view
// without building a string. Shared by the in-memory store and the SQLite store's read cache.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/PrefsStore.h"

namespace rs {

class PrefsCache {
  public:
    int GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    bool HasInt(std::string_view key) const { return ints_.find(key) != ints_.end(); }
    bool HasFloat(std::string_view key) const { return floats_.find(key) != floats_.end(); }
    // True when the stored value changed (or the key is new).
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    std::vector<PrefEntry> All() const;
    void Clear();

  private:
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace rs
