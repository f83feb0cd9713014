#pragma once
// Reload on save (`runshot play --watch`): watches the files the running level was made from (its
// scene file, every template it read, and the tuning file) and, when one changes, checks it as
// `validate` does. A sound change reloads the level, with a short note on screen naming the file; a
// file that does not validate leaves the running level alone and shows its fault on screen until a
// later save mends it.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/io/AssetFiles.h"
#include "platform/io/AssetPaths.h"

namespace rs {

class Engine;
class Object;
class Scene;

class LevelWatch {
  public:
    using Clock = std::chrono::steady_clock;
    // How often the files are looked at, and how long a note stays up.
    static constexpr std::chrono::milliseconds kEvery{400};
    static constexpr std::chrono::seconds kNoteSeconds{3};

    LevelWatch(Engine& engine, AssetPaths paths, std::filesystem::path tuningFile);

    // Each frame, after the engine's: looks at the files when it is time and reloads (or shows the
    // fault); keeps the note on screen, and takes it down when its time is over.
    void Frame(Clock::time_point now = Clock::now());
    // Looks at the files now. True when the level is being reloaded.
    bool Check(Clock::time_point now = Clock::now());

    // What the note says (empty: no note), and whether it tells of a fault.
    const std::vector<std::string>& Note() const { return note_; }
    bool ShowsFault() const { return fault_; }
    // The files watched, the scene's first.
    std::vector<std::filesystem::path> Files() const;

  private:
    struct WatchedFile {
        std::filesystem::path file;
        FileStamp stamp;
        enum class Kind { Scene, Template, Tuning } kind;
    };
    // The files of the scene now running, with their stamps as they are.
    void Follow(const Scene& scene);
    void Say(std::vector<std::string> lines, bool fault, Clock::time_point now);
    // The note's objects in the running scene (made again after a load).
    void Show();

    Engine& engine_;
    AssetPaths paths_;
    std::filesystem::path tuningFile_;
    std::vector<WatchedFile> watched_;
    std::int64_t followedLoad_ = -1;
    Clock::time_point nextLook_{}, noteUntil_{};
    std::vector<std::string> note_;
    bool fault_ = false;
    Object* noteObject_ = nullptr;
    std::int64_t noteLoad_ = -1;
};

}  // namespace rs
