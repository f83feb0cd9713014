#pragma once
// The names a designer's string may take: the textures and sprites the renderer draws, the scene
// tags, the game's pool tags. The engine and the game each add theirs; `runshot validate` reports
// a string that is not among them. A field says which set its strings come from when it is
// registered:  type.Field("tag", &Pool::tag, PoolTagNames());
#include <string>
#include <string_view>
#include <vector>

namespace rs {

class NameSet {
  public:
    // `what` names one of them in messages ("texture"); `emptyMeansNone`: "" is allowed and
    // means none (a plain colour, say).
    NameSet(std::string what, bool emptyMeansNone);

    void Add(std::string_view name);  // again is harmless
    bool Contains(std::string_view name) const;
    const std::string& what() const { return what_; }
    const std::vector<std::string>& Names() const { return names_; }
    // `unknown texture "chekcer" (known: "checker", "stripes"; "" for none)`.
    std::string Unknown(std::string_view name) const;

  private:
    std::string what_;
    bool emptyMeansNone_;
    std::vector<std::string> names_;
};

// The scene tags objects carry ("tag" in scene files). The engine's own: "Untagged" (every
// object's starting tag) and "MainCamera" (the camera that draws).
NameSet& TagNames();

}  // namespace rs
