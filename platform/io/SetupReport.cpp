/*
 * Collects fault lines and remembers the place that rules report against. Enter sets the scene,
 * object, path and component, the short Fault adds them to its field and message, and every line
 * ends in AddLine, which drops repeats. The scene and object are borrowed pointers, so Leave must
 * come before either is destroyed.
 */
#include "platform/io/SetupReport.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace rs {

void SetupReport::Fault(std::string_view objectPath, std::string_view component, std::string_view field,
                        std::string_view message) {
    std::string line;
    // Empty parts take their separator with them: file "a.json", path "Door", no component and
    // field "tag" give "a.json: Door: tag: " before the message.
    for (std::string_view part : {std::string_view(file_), objectPath, component, field}) {
        if (part.empty()) continue;
        line.append(part).append(": ");
    }
    line.append(message);
    AddLine(std::move(line));
}

void SetupReport::Fault(std::string_view field, std::string_view message) {
    Fault(objectPath_, component_, field, message);
}

bool SetupReport::Require(bool ok, std::string_view field, std::string_view message) {
    if (!ok) Fault(field, message);
    return ok;
}

bool SetupReport::RequireCount(std::size_t have, std::size_t need, std::string_view field) {
    if (have >= need) return true;
    Fault(field, "needs at least " + std::to_string(need) + (need == 1 ? " entry" : " entries") + ", has " +
                     std::to_string(have));
    return false;
}

void SetupReport::AddLine(std::string line) {
    // insert copies the line and tells in .second whether it was new, so the move happens after
    // the copy and lines_ keeps first-seen order.
    if (seen_.insert(line).second) lines_.push_back(std::move(line));
}

Scene& SetupReport::scene() const {
    if (scene_) return *scene_;
    static Scene none("", -1);  // outside a rule: an empty scene rather than a crash
    return none;
}

void SetupReport::Enter(Scene* scene, const Object* object, std::string objectPath, std::string component) {
    scene_ = scene;
    object_ = object;
    objectPath_ = std::move(objectPath);
    component_ = std::move(component);
}

std::string SetupReport::PathOf(const Object& object) {
    std::string path = object.name();
    // Climbs from the object to the root, putting each name in front: "Door", then "Track/Door",
    // then "Level/Track/Door".
    for (const Transform* t = object.transform().Parent(); t; t = t->Parent())
        path = t->object().name() + "/" + path;
    return path;
}

}  // namespace rs
