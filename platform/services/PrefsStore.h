#pragma once
// The player's stored progress: flat keys, each holding one int or one float. A key never written
// reads 0 (int) or 0.0 (float); an int key and a float key of the same name are separate values.
#include <string>
#include <string_view>
#include <vector>

namespace rs {

enum class PrefKind { Int, Float };

struct PrefEntry {
    std::string key;
    PrefKind kind = PrefKind::Int;
    int intValue = 0;      // when kind is Int
    float floatValue = 0;  // when kind is Float
};

class PrefsStore {
  public:
    virtual ~PrefsStore();
    virtual int GetInt(std::string_view key) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual float GetFloat(std::string_view key) const = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    // Every stored key with its kind and value, sorted by key (an int before a float of one name).
    virtual std::vector<PrefEntry> All() const = 0;
    // Makes every write so far survive a power cut as well as a killed process, without the caller
    // waiting on the disk. The game calls it when a level ends and when the next one is chosen.
    virtual void Sync() {}
    // Sync() and wait for it: the app is going to the background or being ended. True when
    // everything written so far is on the disk (or there is no disk).
    virtual bool SyncNow() { return true; }
};

}  // namespace rs
