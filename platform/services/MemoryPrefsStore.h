#pragma once
// Stored progress that lives only as long as the process: for tests, and the default before the
// real store is installed.
#include "platform/services/PrefsCache.h"
#include "platform/services/PrefsStore.h"

namespace rs {

class MemoryPrefsStore : public PrefsStore {
  public:
    int GetInt(std::string_view key) const override { return cache_.GetInt(key); }
    void SetInt(std::string_view key, int value) override { cache_.SetInt(key, value); }
    float GetFloat(std::string_view key) const override { return cache_.GetFloat(key); }
    void SetFloat(std::string_view key, float value) override { cache_.SetFloat(key, value); }
    std::vector<PrefEntry> All() const override { return cache_.All(); }

  private:
    PrefsCache cache_;
};

}  // namespace rs
