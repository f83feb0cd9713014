// The game in a browser page. The page's animation frames run the frame loop (nothing here
// waits or sleeps); progress lives in IndexedDB; the page's lifecycle pauses the run.
//
// The page (page.js) passes its query's settings as arguments: --tuning-url URL, --analytics-url URL,
// --autoplay (the player bot plays the level it opens on, and stops at its win screen) and -v. What
// the page can ask of the game: runshot_state() (where the game stands, as JSON), runshot_frames(),
// runshot_saves_pending() (saves of the progress to IndexedDB under way), and runshot_page_hidden(),
// runshot_page_shown() and runshot_page_left(), the page's lifecycle.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "app/GameSetup.h"
#include "app/GameState.h"
#include "app/PlaySession.h"
#include "game/bot/PlayerBot.h"
#include "platform/audio/sdl/SdlAudioDevice.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/io/AssetPaths.h"
#include "platform/render/Button.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/sdl/SdlAssetReader.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/HttpUrl.h"
#include "platform/services/ProgressDatabase.h"
#include "platform/services/Services.h"
#include "platform/web/WebDataFolder.h"

namespace rs {
namespace {

constexpr const char* kDataFolder = "/runshot";  // mounted on IndexedDB
constexpr const char* kPageFolder = "/";         // the preloaded assets/ and fonts/ are there

struct PageOptions {
    AppOptions app;
    bool autoplay = false;
};

// A file's size and time of change, to tell when it changed.
struct FileMark {
    long long size = -1;
    long long changed = 0;
    bool operator==(const FileMark&) const = default;
    static FileMark Of(const char* path) {
        struct stat st;
        if (::stat(path, &st) != 0) return {};
        return {static_cast<long long>(st.st_size),
                static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
    }
};

// Everything the page's game holds; made once the stored progress has been read from IndexedDB,
// and kept for the page's life.
class WebGame {
  public:
    explicit WebGame(PageOptions options)
        : options_(std::move(options)),
          setup_(engine_, options_.app, GameSetup::WithoutLevels::PlayDemo),
          bot_(engine_) {
        const std::string folder = DataDirectory::Resolve(options_.app.dataDir).string();
        std::snprintf(storeFile_, sizeof storeFile_, "%s/%s", folder.c_str(), ProgressDatabase::kFileName);
        std::snprintf(tuningCacheFile_, sizeof tuningCacheFile_, "%s/%s", folder.c_str(),
                      DataDirectory::kTuningCacheFileName);
    }

    bool Start() {
        if (!setup_.Ready()) return false;
        if (!window_.Open(CanvasSize().x, CanvasSize().y, false, true)) return false;
        window_.SetPaced(false);  // the browser's animation frames pace the loop
        if (!renderer_.Init()) {
            std::fprintf(stderr, "runshot: the renderer could not start\n");
            return false;
        }
        // Browsers start sound only after the player's first tap; SDL resumes it then.
        if (!Services::SetAudioDevice(&speakers_)) Log::Info("web: no sound device; playing without sound");
        if (!engine_.LoadSceneNow(0)) {
            std::fprintf(stderr, "runshot: the first scene could not be loaded\n");
            return false;
        }
        last_ = emscripten_get_now();
        // The time the page was away is no time played.
        lifecycle_ = AppLifecycle::Listen([this](AppEvent e) {
            if (e == AppEvent::Foreground) last_ = emscripten_get_now();
        });
        return true;
    }

    // One animation frame of the page. At most the game's frame rate: a faster screen (120 Hz)
    // skips the frames in between.
    void Frame() {
        const double now = emscripten_get_now();
        const double period = 1000.0 / (Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 60);
        if (frames_ > 0 && (now - last_ < period - 2.0 || AppLifecycle::InBackground())) return;
        const float dt = static_cast<float>((now - last_) / 1000.0);
        last_ = now;
        FollowCanvas();
        window_.PumpEvents();  // a page has nothing to quit to: the back key only pauses
        const float step = dt < 0.1f ? dt : 0.1f;
        played_ += step;
        if (options_.autoplay) Autoplay();
        engine_.Frame(step);
        if (Scene* s = engine_.ActiveScene()) renderer_.Draw(*s, window_.DrawableSize());
        window_.Swap();
        KeepProgressIfChanged();
        if (frames_++ == 0)
            EM_ASM({
                if (Module.onFirstFrame) Module.onFirstFrame();
            });
    }

    // As `runshot simulate` prints it, with the seconds played.
    std::string State() const {
        nlohmann::json state = GameStateSummary(engine_);
        state["seconds"] = std::round(played_ * 1000.0) / 1000.0;
        return state.dump();
    }
    long Frames() const { return frames_; }

  private:
    // The store's file changes when progress is written at the flush points (a level's start, a
    // win, a purchase) and remote tuning's answer when one is kept: the folder is kept in
    // IndexedDB then. (Hiding the page keeps it too, see WebLifecycle.)
    void KeepProgressIfChanged() {
        const FileMark store = FileMark::Of(storeFile_), tuning = FileMark::Of(tuningCacheFile_);
        if (store == store_ && tuning == tuningCache_) return;
        store_ = store;
        tuningCache_ = tuning;
        WebDataFolder::Save();
    }

    // The player bot plays until the level is won, and leaves the win screen as it is.
    void Autoplay() {
        const bool won = std::strcmp(PhaseOf(engine_), "won") == 0;
        const BotAction a = bot_.Act(played_, !won);
        constexpr float kFingerY = 0.3f;
        if (a.pointer != BotAction::Pointer::Idle)
            Input::FeedPointerViewport(a.pointer == BotAction::Pointer::Down, {a.x, kFingerY});
        if (a.tap && !won)
            if (Scene* s = engine_.ActiveScene())
                if (Button* b = Button::FindByAction(*s, a.tap)) b->Press();
    }

    // The canvas's size on the page, in CSS pixels (the page lays it out).
    static Vec2 CanvasSize() {
        double w = 0, h = 0;
        emscripten_get_element_css_size("#canvas", &w, &h);
        return {static_cast<float>(w > 1 ? w : 390), static_cast<float>(h > 1 ? h : 844)};
    }
    // A resized or rotated page: the window follows the canvas.
    void FollowCanvas() {
        const Vec2 size = CanvasSize();
        if (size.x == cssSize_.x && size.y == cssSize_.y) return;
        cssSize_ = size;
        window_.Resize(static_cast<int>(size.x), static_cast<int>(size.y));
    }

    PageOptions options_;
    Engine engine_;
    GameSetup setup_;
    const PlaySession session_;
    PlayerBot bot_;
    GlWindow window_;
    GlRenderer renderer_;
    SdlAudioDevice speakers_;
    AppLifecycle::Subscription lifecycle_;
    Vec2 cssSize_{0, 0};
    double last_ = 0;
    double played_ = 0;
    long frames_ = 0;
    char storeFile_[256] = {}, tuningCacheFile_[256] = {};
    FileMark store_, tuningCache_;
};

WebGame* gGame = nullptr;
std::string gStateText;

void RunFrame(void*) {
    gGame->Frame();
}

PageOptions ReadArguments(int argc, char** argv) {
    PageOptions page;
    AppOptions& options = page.app;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "-v" || arg == "-vv") {
            options.verbose = arg == "-v" ? 1 : 2;
        } else if (arg == "--autoplay") {
            page.autoplay = true;
        } else if ((arg == "--tuning-url" || arg == "--analytics-url") && hasValue) {
            std::string error;
            const std::string value = argv[++i];
            if (!HttpUrl::Parse(value, error)) {
                std::fprintf(stderr, "runshot: %s '%s': %s; not used\n", argv[i - 1], value.c_str(),
                             error.c_str());
                continue;
            }
            (arg == "--tuning-url" ? options.tuningUrl : options.analyticsUrl) = value;
        } else {
            std::fprintf(stderr, "runshot: the page's setting '%s' is not known; not used\n", argv[i]);
        }
    }
    return page;
}

}  // namespace
}  // namespace rs

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* runshot_state() {
    rs::gStateText = rs::gGame ? rs::gGame->State() : std::string("null");
    return rs::gStateText.c_str();
}

EMSCRIPTEN_KEEPALIVE int runshot_frames() {
    return rs::gGame ? static_cast<int>(rs::gGame->Frames()) : 0;
}

EMSCRIPTEN_KEEPALIVE int runshot_saves_pending() {
    return rs::WebDataFolder::SavesAsked() - rs::WebDataFolder::SavesFinished();
}

// Hidden (another tab, the phone's home screen): the app is in the background. The running level
// pauses on its pause screen, sound pauses, progress and events are written, and the data folder is
// kept in IndexedDB.
EMSCRIPTEN_KEEPALIVE void runshot_page_hidden() {
    if (!rs::gGame || rs::AppLifecycle::InBackground()) return;
    rs::AppLifecycle::Post(rs::AppEvent::Background);
    rs::WebDataFolder::Save();
}

// Shown again: sound comes back; the pause screen waits for the player.
EMSCRIPTEN_KEEPALIVE void runshot_page_shown() {
    if (!rs::gGame || !rs::AppLifecycle::InBackground()) return;
    rs::AppLifecycle::Post(rs::AppEvent::Foreground);
}

// The page is being left (closed, reloaded, navigated away): as the system ending an app.
EMSCRIPTEN_KEEPALIVE void runshot_page_left() {
    if (!rs::gGame) return;
    rs::AppLifecycle::Post(rs::AppEvent::Terminating);
    rs::WebDataFolder::Save();
}
}

int main(int argc, char** argv) {
    // The page's files (assets/, fonts/) are preloaded where the executable's folder would be, and
    // read through SDL's streams as on every host; the data folder is the one kept in IndexedDB.
    rs::AssetPaths::SetExecutableFolder(rs::kPageFolder);
    rs::ReadAssetsWithSdl();
    rs::DataDirectory::UseHostFolder([] { return std::filesystem::path(rs::kDataFolder); });
    rs::PageOptions options = rs::ReadArguments(argc, argv);
    rs::Log::SetVerbosity(options.app.verbose);
    // The stored progress is read from IndexedDB first; the game starts when it is there.
    rs::WebDataFolder::Mount(rs::kDataFolder, [options](bool persistent) {
        if (!persistent)
            std::fprintf(stderr,
                         "runshot: this browser keeps no progress for the page; playing without saving\n");
        rs::gGame = new rs::WebGame(options);  // lives as long as the page
        if (!rs::gGame->Start()) {
            EM_ASM({
                if (Module.onAbort) Module.onAbort("it could not start (see the console)");
            });
            return;
        }
        emscripten_set_main_loop_arg(rs::RunFrame, nullptr, 0, false);
    });
    return 0;
}
