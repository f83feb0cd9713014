#pragma once
// Remote tuning: a string, int or float by key, with the caller's default answered whenever the
// service has no usable value for the key.
#include <string>
#include <string_view>

namespace rs {

class TuningConfig {
  public:
    virtual ~TuningConfig();
    virtual std::string GetString(std::string_view key, std::string_view fallback) const = 0;
    virtual int GetInt(std::string_view key, int fallback) const = 0;
    virtual float GetFloat(std::string_view key, float fallback) const = 0;
    // A scene is about to wake: the one moment new values may take effect, so that a running
    // scene never sees its values change. Frame thread; never waits.
    virtual void SceneLoading() {}
    // The local tuning file changed (a designer saved it): it is read again at once, so that the
    // next scene load reads its values. A service's answer still wins over it.
    virtual void RereadLocalFile() {}
};

}  // namespace rs
