#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/SceneModule.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"

namespace rs {

class Scene;

// The tweens of one scene, advanced at frame step 6. Records live in fixed pages (their addresses
// never change, so a callback may start tweens while others run) and are reused through a free
// list; a frame allocates nothing. Tweens advance in the order they were made; one made during
// the advance (in a callback) takes its first step next frame. Ended tweens go back to the pool
// at the end of Advance.
class TweenModule : public SceneModule {
  public:
    static constexpr std::uint32_t kPageSize = 512;
    // Keys of an ease curve that every record holds room for (the shipped curves have two).
    static constexpr std::size_t kCurveKeys = 4;

    explicit TweenModule(Scene& scene);
    ~TweenModule() override;
    TweenModule(const TweenModule&) = delete;
    TweenModule& operator=(const TweenModule&) = delete;

    Scene& scene() const { return scene_; }

    // A new tween waiting to start, for the Tweens functions to fill in. Null (with a log line)
    // when the owner is already destroyed or the scene is being torn down.
    Tween* Create(TweenKind kind, const void* target, Object* owner, float duration);
    TweenHandle HandleOf(const Tween& tween) const;
    // The live tween of a handle, or null.
    Tween* Resolve(std::uint32_t slot, std::uint32_t generation);

    // Jumps to the end (reading the start value first if the delay was still running), calls
    // the per-step and then the completion callback when asked, and ends the tween.
    void Complete(Tween& tween, bool withCallbacks);
    void Kill(Tween& tween);
    // Every live tween of the target, in the order they were made; returns how many.
    int CompleteTarget(const void* target, bool withCallbacks);
    int KillTarget(const void* target, bool complete);
    // Completes (with callbacks) the live tweens of one kind on the target.
    int CompleteKind(const void* target, TweenKind kind);
    // Starts a live tween over when no other live tween has its target (see TweenHandle).
    bool RestartIfAlone(Tween& tween);

    int RunningCount() const { return running_; }
    std::size_t Capacity() const { return pages_.size() * kPageSize; }

    void Advance(float dt) override;
    void OnObjectDestroyed(Object& object) override;
    void OnSceneTeardown() override;
    void MakeRoomForPlay() override;        // a page of records spare beyond those running
    void MakeRoomForFirstFrame() override;  // a page for the first frame and a page spare

    // The module behind a handle if it still exists (serials are never reused).
    static TweenModule* Live(const TweenModule* module, std::uint32_t serial);
    static const std::vector<TweenModule*>& LiveModules();

  private:
    static constexpr std::size_t kBuckets = 1024;
    static constexpr std::uint32_t kNone = 0xffffffffu;

    Tween& At(std::uint32_t slot) { return pages_[slot / kPageSize][slot % kPageSize]; }
    void Grow();
    void Step(Tween& tween, float dt);
    void Retire(Tween& tween, TweenState state);
    void Reclaim();
    // Calls `visit` on the live tweens of the target made before the call, in the order made
    // (tweens that `visit` makes are not visited); returns how many.
    template <class Visit>
    int ForTarget(const void* target, Visit visit);
    // Live tweens per hash of an owner or a target: lets the common lookups that find nothing
    // (an object without tweens destroyed, a transform without tweens completed) skip the scan.
    static std::size_t Bucket(const void* key);

    Scene& scene_;
    std::uint32_t serial_;
    std::vector<std::unique_ptr<Tween[]>> pages_;
    std::vector<std::uint32_t> active_;  // live and ended-this-frame tweens, in the order made
    std::vector<std::uint32_t> free_;
    std::array<std::uint32_t, kBuckets> ownerCounts_{};
    std::array<std::uint32_t, kBuckets> targetCounts_{};
    // Each target bucket's live tweens as a chain through the records: a lookup by target walks
    // the few of its bucket instead of every active tween.
    std::array<std::uint32_t, kBuckets> targetFirst_;
    std::array<std::uint32_t, kBuckets> targetLast_;
    std::uint64_t made_ = 0;
    int running_ = 0;
    int depth_ = 0;  // > 0 while user code (a callback, getter or setter) runs
    bool needsReclaim_ = false;
    bool tearingDown_ = false;
};

}  // namespace rs
