/*
 * Draws a development window over the game with Dear ImGui, and holds the time scale that other
 * code reads through TimeScale. Events go in through HandleEvent and frame times through
 * RecordFrame, whose three ring buffers share one write position. Draw then rebuilds the whole
 * window from that state, and its section methods may only run between ImGui's NewFrame and
 * Render. Two flags gate this: ready_ is settled once in the constructor, while shown_ can change
 * at any time. Most sections only read the engine, but LevelSelect starts scenes and stores
 * progress.
 */
#ifdef RUNSHOT_HAS_IMGUI
#include "app/DevOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/level/Progress.h"
#include "game/level/TuningKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/io/AssetFiles.h"
#include "platform/io/AssetPaths.h"
#include "platform/physics/Collider.h"
#include "platform/render/Picture.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/services/Services.h"

namespace rs {
namespace {

// The legend in Speed repeats these two colours as fractions (214 / 255 is its 0.84), so change
// both together.
constexpr ImU32 kTrigger = IM_COL32(255, 214, 64, 230);
constexpr ImU32 kSolid = IM_COL32(64, 200, 255, 200);
const ImVec4 kTuned(1.0f, 0.78f, 0.3f, 1.0f);

// Averages the first n slots. The buffers fill from slot 0, so these are the recorded ones
// whatever their age. With nothing recorded the result is 0 instead of a division by zero.
float Mean(const std::array<float, DevOverlay::kFrames>& v, std::size_t n) {
    float sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += v[i];
    return n ? sum / static_cast<float>(n) : 0;
}

}  // namespace

DevOverlay::DevOverlay(Engine& engine, GlWindow& window, bool shown, bool allOpen)
    : engine_(engine), shown_(shown), allOpen_(allOpen) {
    // Compares the version and struct sizes of the headers used here with those of the linked
    // library, as a mismatch would corrupt memory later.
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written beside the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6;
    ImGui::GetStyle().Alpha = 0.94f;
    // The game's own font, read as the game reads its files.
    std::string error;
    const auto fontFile = AssetPaths::FromEnvironment().ShippedFile(PictureFont::kShippedFont);
    if (AssetFiles::Read(fontFile, fontBytes_, error, 32u << 20)) {
        ImFontConfig config;
        // The bytes belong to fontBytes_. By default the atlas would free them itself, which a
        // std::string's buffer must not suffer. fontBytes_ must therefore stay unchanged until the
        // context is destroyed.
        config.FontDataOwnedByAtlas = false;
        io.Fonts->AddFontFromMemoryTTF(fontBytes_.data(), static_cast<int>(fontBytes_.size()), 15.0f,
                                       &config);
    }
    // The game's context is OpenGL ES 3.0: the backend's shaders are of its GLSL.
    ready_ = ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.Context()) &&
             ImGui_ImplOpenGL3_Init("#version 300 es");
    // Failing here does not stop the game: with ready_ false, Draw returns at once and HandleEvent
    // answers only F1.
    if (!ready_) Log::Warn("dev overlay: Dear ImGui could not start on this window; it is not shown");
}

DevOverlay::~DevOverlay() {
    // The backends go first, in reverse order of starting, because they keep their state in the
    // context. The context was created even if they failed, so it is destroyed either way;
    // fontBytes_ is released only after this body.
    if (ready_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext();
}

bool DevOverlay::HandleEvent(const SDL_Event& event) {
    // Tested before the shown_ check, or a hidden overlay could not be brought back. Key repeats
    // are left out so that holding F1 does not make it flicker.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && !event.key.repeat) {
        shown_ = !shown_;
        return true;
    }
    if (!ready_ || !shown_) return false;
    // ImGui sees the event even when the game gets it too. The capture flags below were worked out
    // in the last NewFrame, so they speak of the windows as last laid out.
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

// All three times go into the same slot, so one index means one frame in every buffer; FrameGraph
// relies on this to add them up.
void DevOverlay::RecordFrame(double logic, double physics, double drawing) {
    logic_[next_] = static_cast<float>(logic * 1000.0);
    physics_[next_] = static_cast<float>(physics * 1000.0);
    drawing_[next_] = static_cast<float>(drawing * 1000.0);
    // After slot 239 comes slot 0. Once recorded_ has reached kFrames, next_ points at the oldest
    // frame, the next to be overwritten.
    next_ = (next_ + 1) % kFrames;
    recorded_ = std::min(recorded_ + 1, kFrames);
}

void DevOverlay::FrameGraph() {
    const std::size_t n = recorded_;
    // The scale never drops below one frame at 60 per second, so quick frames look small. A frame
    // of 5 + 3 + 14 ms raises it to 22 for all three graphs, which keeps their heights comparable.
    float peak = 1000.0f / 60.0f;
    for (std::size_t i = 0; i < n; ++i) peak = std::max(peak, logic_[i] + physics_[i] + drawing_[i]);
    // Where the plot starts reading, so that the oldest frame is at the left: slot 0 until the
    // ring is full, then next_. After 250 frames that is slot 10.
    const int offset = static_cast<int>(recorded_ < kFrames ? 0 : next_);
    const struct {
        const char* name;
        const std::array<float, kFrames>& values;
    } series[] = {{"logic", logic_}, {"physics", physics_}, {"drawing", drawing_}};
    for (const auto& s : series) {
        char label[64];
        std::snprintf(label, sizeof label, "%s %.2f ms", s.name, static_cast<double>(Mean(s.values, n)));
        ImGui::PlotLines("##graph", s.values.data(), static_cast<int>(n), offset, label, 0.0f, peak,
                         ImVec2(210, 40));
        ImGui::SameLine();
        ImGui::TextUnformatted(s.name);
    }
    ImGui::Text("0 to %.1f ms (at 60 per second: 16.7)", static_cast<double>(peak));
}

void DevOverlay::LevelSelect() {
    const int active = engine_.ActiveSceneIndex();
    ImGui::Text("scene %d now; pick one to start it", active);
    if (ImGui::BeginListBox("##levels", ImVec2(270, 5.5f * ImGui::GetTextLineHeightWithSpacing()))) {
        for (int i = 0; i < engine_.SceneCount(); ++i) {
            char label[96];
            std::snprintf(label, sizeof label, "%d  %s", i, engine_.SceneAt(i)->name.c_str());
            // Selectable has to come first in the condition: it also draws the row, which must
            // appear while a load is pending, though a click then does nothing.
            if (ImGui::Selectable(label, i == active) && !engine_.HasPendingLoad()) {
                // A level's game manager goes on to the stored level: the one chosen is stored.
                if (i > 0) kProgress.levelScene.Set(i);
                engine_.LoadScene(i);
            }
        }
        ImGui::EndListBox();
    }
}

void DevOverlay::Speed() {
    // On a logarithmic scale 1x sits midway between 0.25x and 4x.
    ImGui::SliderFloat("time scale", &timeScale_, kSlowest, kFastest, "%.2fx", ImGuiSliderFlags_Logarithmic);
    for (float s : {0.25f, 0.5f, 1.0f, 2.0f, 4.0f}) {
        char label[16];
        std::snprintf(label, sizeof label, "%gx", static_cast<double>(s));
        if (ImGui::Button(label)) timeScale_ = s;
        ImGui::SameLine();
    }
    // Ends the row that the last SameLine of the loop left open.
    ImGui::NewLine();
    ImGui::Checkbox("collider outlines", &outlines_);
    ImGui::SameLine();
    ImGui::TextColored(ImVec4(1.0f, 0.84f, 0.25f, 1), "trigger");
    ImGui::SameLine();
    ImGui::TextColored(ImVec4(0.25f, 0.78f, 1.0f, 1), "solid");
}

void DevOverlay::TuningInForce() {
    ImGui::TextUnformatted("read as a scene loads; tuned in colour");
    // EndTable may be called only if BeginTable returned true, hence the early return.
    if (!ImGui::BeginTable("tuning", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) return;
    ImGui::TableSetupColumn("key");
    ImGui::TableSetupColumn("in force");
    ImGui::TableSetupColumn("default");
    ImGui::TableHeadersRow();
    TuningConfig& tuning = Services::Tuning();
    for (const TuningKey& key : Tuning::Table()) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        // Passed as a begin and end pointer, so the name needs no terminating zero.
        ImGui::TextUnformatted(key.name.data(), key.name.data() + key.name.size());
        ImGui::TableNextColumn();
        if (key.kind == TuningKind::Document) {
            // A document has no single number to show, so its row tells only whether the tuning
            // holds a text for it.
            const std::string text = tuning.GetString(key.name, "");
            if (text.empty())
                ImGui::TextUnformatted("shipped");
            else
                ImGui::TextColored(kTuned, "tuned");
            ImGui::TableNextColumn();
            ImGui::TextUnformatted("file");
            continue;
        }
        const double value = key.kind == TuningKind::Int
                                 ? tuning.GetInt(key.name, static_cast<int>(key.fallback))
                                 : tuning.GetFloat(key.name, static_cast<float>(key.fallback));
        // A default such as 0.1 comes back from float as about 0.1000000015, which must not count
        // as tuned. The tolerance grows with the default: 0.0025 for 2500, and at least 0.000001.
        if (std::fabs(value - key.fallback) > 1e-6 * std::max(1.0, std::fabs(key.fallback)))
            ImGui::TextColored(kTuned, "%g", value);
        else
            ImGui::Text("%g", value);
        ImGui::TableNextColumn();
        ImGui::Text("%g", key.fallback);
    }
    ImGui::EndTable();
}

void DevOverlay::Outlines(const Mat4& viewProjection, Vec2 pixels) {
    const Scene* scene = engine_.ActiveScene();
    if (!scene) return;
    // ImGui draws in its own display units, which can differ from pixels on a dense screen, so the
    // corners are scaled to these.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    (void)pixels;
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    for (const Collider* c : scene->FindObjectsOfType<Collider>()) {
        if (!c->enabled()) continue;
        const std::array<Vec3, 8> corners = c->WorldCorners();
        std::array<ImVec2, 8> at;
        std::array<bool, 8> seen{};
        for (std::size_t i = 0; i < 8; ++i) {
            const Vec4 clip = viewProjection * Vec4(corners[i], 1.0f);
            if (clip.w <= 0.05f) continue;  // behind the camera
            seen[i] = true;
            // Dividing by w gives -1 to 1, and y is flipped because ImGui counts downwards. On a
            // 540 by 960 display, clip x = 1, y = 1, w = 2 lands at (405, 240).
            at[i] = ImVec2((clip.x / clip.w * 0.5f + 0.5f) * display.x,
                           (0.5f - clip.y / clip.w * 0.5f) * display.y);
        }
        const ImU32 colour = c->isTrigger ? kTrigger : kSolid;
        for (std::size_t i = 0; i < 8; ++i)
            for (std::size_t bit : {1u, 2u, 4u}) {
                // Flipping one bit of a corner's index gives a neighbour along one axis, which
                // relies on WorldCorners numbering its corners that way. Taking only j > i draws
                // each of the 12 edges once: corner 5 draws just the edge to 7. An edge with an
                // unseen end is dropped whole.
                const std::size_t j = i ^ bit;
                if (j > i && seen[i] && seen[j]) draw->AddLine(at[i], at[j], colour, 1.5f);
            }
    }
}

void DevOverlay::Draw(const Mat4& viewProjection, Vec2 pixels) {
    if (!ready_ || !shown_) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // Has to follow NewFrame, which resets the background draw list; that list is painted beneath
    // the windows.
    if (outlines_) Outlines(viewProjection, pixels);
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(350, 0), ImGuiCond_FirstUseEver);
    ImGui::Begin("Development (F1 hides)");
    if (ImGui::CollapsingHeader("Frame time", ImGuiTreeNodeFlags_DefaultOpen)) FrameGraph();
    if (ImGui::CollapsingHeader("Speed and colliders", ImGuiTreeNodeFlags_DefaultOpen)) Speed();
    if (ImGui::CollapsingHeader("Level", ImGuiTreeNodeFlags_DefaultOpen)) LevelSelect();
    // Applies to the next header only, and just once, so the section can still be folded by hand.
    // The others open by default.
    if (allOpen_) ImGui::SetNextItemOpen(true, ImGuiCond_Once);
    if (ImGui::CollapsingHeader("Tuning in force")) TuningInForce();
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace rs
#endif
