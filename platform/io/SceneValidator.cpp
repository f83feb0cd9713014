/*
 * Loads scene files with waking blocked and gathers their set-up faults in one SetupReport.
 * ValidateFiles picks the files, ValidateSceneFile loads each into a scene of its own,
 * ValidateScene runs name checks and rules, and ValidateTemplates runs name checks alone. The
 * report holds the current file, object and component, so these are set before a check and cleared
 * after it.
 */
#include "platform/io/SceneValidator.h"

#include <exception>
#include <typeindex>

#include "platform/core/Fields.h"
#include "platform/core/NameSet.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/io/FieldRegistry.h"
#include "platform/io/SceneList.h"
#include "platform/io/SceneLoader.h"

namespace rs {
namespace {

// A function-local static is built on first use, so a rule registered during another file's static
// initialisation still finds the list ready.
std::vector<SceneRule>& SceneRules() {
    static std::vector<SceneRule> rules;
    return rules;
}

std::vector<SceneListRule>& SceneListRules() {
    static std::vector<SceneListRule> rules;
    return rules;
}

// A rule that throws costs only itself: the exception becomes a fault at the report's current
// place and the caller's loop goes on. Anything not derived from std::exception passes through.
template <class F>
void Guarded(SetupReport& report, F&& run) {
    try {
        run();
    } catch (const std::exception& e) {
        report.Fault("", std::string("the check stopped: ") + e.what());
    }
}

// The tag of the object and the named strings of its components.
void CheckNames(Scene* scene, const Object& o, SetupReport& report) {
    const std::string path = SetupReport::PathOf(o);
    if (!TagNames().Contains(o.tag())) report.Fault(path, {}, "tag", TagNames().Unknown(o.tag()));
    for (const auto& c : o.Components()) {
        if (c->IsRemoved()) continue;
        const Component& component = *c;
        const TypeInfo* type = TypeRegistry::Of(std::type_index(typeid(component)));
        if (!type) continue;
        report.Enter(scene, &o, path, type->name);
        CheckFieldNames(*type, type->toOwner(const_cast<Component&>(*c)), {}, report);
    }
    report.Leave();
}

// Visits a parent before its children. The scene is null because no rule runs here that could ask
// the report for it.
void CheckTree(const Object& o, SetupReport& report) {
    CheckNames(nullptr, o, report);
    for (const Transform* child : o.transform().Children()) CheckTree(child->object(), report);
}

}  // namespace

void RegisterSceneRule(SceneRule rule) {
    SceneRules().push_back(std::move(rule));
}

void RegisterSceneListRule(SceneListRule rule) {
    SceneListRules().push_back(std::move(rule));
}

void ValidateScene(Scene& scene, const std::string& fileLabel, SetupReport& report) {
    report.SetFile(fileLabel);
    const std::size_t n = scene.Objects().size();
    // Both bounds matter, since rules get a mutable scene. With 5 objects at the start and 7
    // later, the loop still ends after index 4; if the list shrinks instead, the second test keeps
    // the index in range.
    for (std::size_t i = 0; i < n && i < scene.Objects().size(); ++i) {
        const Object& o = *scene.Objects()[i];
        CheckNames(&scene, o, report);
        const std::string path = SetupReport::PathOf(o);
        for (const auto& c : o.Components()) {
            if (c->IsRemoved()) continue;
            const Component& component = *c;
            const TypeInfo* type = TypeRegistry::Of(std::type_index(typeid(component)));
            if (!type) continue;
            // CheckNames ended with Leave(), which cleared the place, so it is set again for the
            // rules.
            report.Enter(&scene, &o, path, type->name);
            for (const SetupRule& rule : type->rules) Guarded(report, [&] { rule(*c, report); });
        }
    }
    report.Enter(&scene, nullptr, {}, {});
    for (const SceneRule& rule : SceneRules()) Guarded(report, [&] { rule(scene, report); });
    report.Leave();
    report.SetFile({});
}

void ValidateTemplates(const Scene& scene, const AssetPaths& paths, SetupReport& report) {
    for (const auto& t : scene.Templates()) {
        if (!t->root) continue;
        report.SetFile(paths.Label(paths.TemplateFile(t->name)));
        CheckTree(*t->root, report);
    }
    report.SetFile({});
}

void ValidateSceneFile(const std::filesystem::path& file, const AssetPaths& paths, SetupReport& report,
                       int buildIndex) {
    Scene scene(file.stem().string(), buildIndex);
    scene.BlockWaking();  // validation reads the set-up; no behaviour runs
    const LoadResult r = LoadSceneFile(file, scene, paths);
    for (const auto& e : r.errors) report.AddLine(e);
    // A failed load adds nothing to the scene, so rules run on it would report things as lacking
    // that the file may well contain.
    if (!r.ok) return;
    ValidateScene(scene, paths.Label(file), report);
    ValidateTemplates(scene, paths, report);
}

SetupReport ValidateFiles(const std::vector<std::string>& files, const AssetPaths& paths) {
    SetupReport report;
    if (!files.empty()) {
        for (const std::string& f : files) {
            // A plain name has no dot or slash, so "level1" is looked up among the scene files
            // while "level1.json" is taken as a path.
            const bool isName = AssetPaths::IsPlainName(f);
            ValidateSceneFile(isName ? paths.SceneFile(f) : std::filesystem::path(f), paths, report);
        }
        return report;
    }
    std::vector<std::string> errors;
    const std::vector<std::string> names = ReadSceneList(paths, errors);
    for (auto& e : errors) report.AddLine(std::move(e));
    // A dropped name shifts the positions after it, so the list rules see only a list read without
    // faults. The names that passed are validated below either way.
    if (errors.empty()) {
        report.SetFile(paths.Label(paths.SceneList()));
        for (const SceneListRule& rule : SceneListRules()) Guarded(report, [&] { rule(names, report); });
        report.SetFile({});
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        ValidateSceneFile(paths.SceneFile(names[i]), paths, report, static_cast<int>(i));
    return report;
}

}  // namespace rs
