#pragma once
// The in-memory side of a preference store: ints and floats by key, looked up by string_view
// without building a string. Shared by the in-memory store and the SQLite store's read cache.
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/PrefsStore.h"

// The browser's standard library has no memory resources: there the maps take their entries from
// the heap (a page's first write of a key is no frame budget's concern).
#if __has_include(<memory_resource>)
#include <memory_resource>
#define RS_PREFS_CACHE_POOLED 1
#else
#define RS_PREFS_CACHE_POOLED 0
#endif

namespace rs {

class PrefsCache {
  public:
    PrefsCache() = default;
    PrefsCache(const PrefsCache&) = delete;
    PrefsCache& operator=(const PrefsCache&) = delete;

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
    // Entries and their keys come from a pool over a buffer of the cache's own: the first write of
    // a key in play (the coins of a fresh install) takes no heap block. It belongs to the thread
    // that owns the cache, as the maps do.
#if RS_PREFS_CACHE_POOLED
    std::array<std::byte, 16 * 1024> buffer_;
    std::pmr::monotonic_buffer_resource arena_{buffer_.data(), buffer_.size()};
    std::pmr::unsynchronized_pool_resource pool_{&arena_};
    std::pmr::map<std::pmr::string, int, std::less<>> ints_{&pool_};
    std::pmr::map<std::pmr::string, float, std::less<>> floats_{&pool_};
#else
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
#endif
};

}  // namespace rs
