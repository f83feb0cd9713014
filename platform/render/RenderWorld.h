#pragma once
#include <algorithm>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneModule.h"

namespace rs {

class Scene;
class MeshRenderer;
class Text3D;
class Canvas;
class Button;
class ParticleSystem;
class TrailRenderer;
class Animator;
class Camera;
class VirtualCamera;

// The scene's drawable and simulated components, registered as they are attached and dropped as
// they go, so that drawing and simulation never search the scene. Advance (frame step 6) simulates
// particles, trails and animators and presses the button under a click (also while the scene is
// paused).
class RenderWorld : public SceneModule {
  public:
    explicit RenderWorld(Scene& scene);

    template <class T>
    struct List {
        std::vector<T*> items;
        void Add(T* c) { items.push_back(c); }
        void MakeRoom() { items.reserve(items.size() + items.size() / 2 + 64); }
        void Remove(T* c) {
            auto it = std::find(items.begin(), items.end(), c);
            if (it != items.end()) items.erase(it);  // keeps creation order (drawing order)
        }
    };

    List<MeshRenderer> meshes;
    List<Text3D> texts;
    List<Canvas> canvases;
    List<Button> buttons;
    List<ParticleSystem> particles;
    List<TrailRenderer> trails;
    List<Animator> animators;
    List<Camera> cameras;
    List<VirtualCamera> virtualCameras;

    // Components leaving while the scene is torn down need not be unlisted one by one.
    bool TearingDown() const { return tearingDown_; }

    void Advance(float dt) override;
    // Paused, nothing moves or fades, but the button under a click is still pressed.
    void WhilePaused() override { PressButtons(); }
    void OnSceneTeardown() override { tearingDown_ = true; }
    void MakeRoomForPlay() override;

    Scene& scene() const { return scene_; }

    // Unlists a component from the world of its scene, if that world still exists.
    template <class T>
    static void Unlist(Scene& scene, List<T> RenderWorld::*list, T* c) {
        if (RenderWorld* w = scene.FindModule<RenderWorld>(); w && !w->tearingDown_) (w->*list).Remove(c);
    }

  private:
    void PressButtons();

    Scene& scene_;
    Button* pressed_ = nullptr;
    bool tearingDown_ = false;
};

}  // namespace rs
