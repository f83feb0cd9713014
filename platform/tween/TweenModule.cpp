/*
 * Runs tweens from a paged pool. Create takes a free slot and links it into active_ and into the
 * chain of its target's bucket; Advance steps the active records. Ending a tween goes through
 * Retire, which makes its handles stale and unlinks it at once, but the record itself stays in
 * active_ until Reclaim resets it and frees the slot. Getters, setters and callbacks may start,
 * complete or kill tweens, so they run under a UserCode guard, and Reclaim does nothing while
 * depth_ is raised.
 */
#include "platform/tween/TweenModule.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace rs {
namespace {

// Time slack for float sums of frame times (as routines use).
constexpr float kTimeSlack = 1e-5f;

std::vector<TweenModule*>& Registry() {
    static std::vector<TweenModule*> modules;
    return modules;
}
// Tells a module from an earlier one that lived at the same address, which the pointer alone
// cannot.
std::uint32_t gNextSerial = 1;

// Keeps a depth counter raised while user code runs, so pooled records are not recycled under it.
class UserCode {
  public:
    // Guards nest: a callback that completes another tween raises the depth to 2, and recycling
    // stays blocked until the outermost guard is gone.
    explicit UserCode(int& depth) : depth_(depth) { ++depth_; }
    ~UserCode() { --depth_; }
    UserCode(const UserCode&) = delete;
    UserCode& operator=(const UserCode&) = delete;

  private:
    int& depth_;
};

}  // namespace

TweenModule::TweenModule(Scene& scene) : scene_(scene), serial_(gNextSerial++) {
    // Slot 0 is a real record, so an empty chain needs kNone and not zero.
    targetFirst_.fill(kNone);
    targetLast_.fill(kNone);
    Grow();
    Registry().push_back(this);
}

TweenModule::~TweenModule() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// `module` may point to a destroyed module, so it is only compared; the serial is read through the
// registry's own pointer.
TweenModule* TweenModule::Live(const TweenModule* module, std::uint32_t serial) {
    if (!module) return nullptr;
    for (TweenModule* m : Registry())
        if (m == module && m->serial_ == serial) return m;
    return nullptr;
}

const std::vector<TweenModule*>& TweenModule::LiveModules() {
    return Registry();
}

// Each Grow adds kPageSize free slots, so one call is enough here, and two at most for the first
// frame.
void TweenModule::MakeRoomForPlay() {
    while (free_.size() < kPageSize) Grow();
}

void TweenModule::MakeRoomForFirstFrame() {
    while (free_.size() < 2 * kPageSize) Grow();
}

// Each page is an allocation of its own, so growing moves no record and a Tween& held across user
// code stays valid. active_ and free_ get room for every slot here, so pushing to them later does
// not allocate.
void TweenModule::Grow() {
    const auto base = static_cast<std::uint32_t>(Capacity());
    pages_.emplace_back(std::make_unique<Tween[]>(kPageSize));
    const std::size_t capacity = Capacity();
    active_.reserve(capacity);
    free_.reserve(capacity);
    // Lowest slots come off the free list first.
    for (std::uint32_t i = kPageSize; i-- > 0;) {
        At(base + i).slot = base + i;
        // Room for a designer's curve (SetEase copies it into the record): made with the page, so
        // that a record's first curve in play allocates nothing.
        At(base + i).curve.keys.reserve(kCurveKeys);
        free_.push_back(base + i);
    }
}

// Drops the low bits, which alignment tends to leave zero, and mixes in higher ones: 0x10000 gives
// 0x1000 ^ 4 = 0x1004 before the modulo. Different keys can share a bucket, so a count of 0 rules
// a key out, but any other count still needs a comparison of pointers.
std::size_t TweenModule::Bucket(const void* key) {
    const auto p = reinterpret_cast<std::uintptr_t>(key);
    return ((p >> 4) ^ (p >> 14)) % kBuckets;
}

// Answers null during teardown or for a destroyed owner, so callers must check. The new tween
// joins the end of its bucket's chain, which keeps `made` rising along it; ForTarget relies on
// that.
Tween* TweenModule::Create(TweenKind kind, const void* target, Object* owner, float duration) {
    if (tearingDown_) return nullptr;
    if (owner && owner->IsDestroyed()) {
        Log::Printf("tween not started: its object '%s' is destroyed", owner->name().c_str());
        return nullptr;
    }
    if (free_.empty()) Grow();
    const std::uint32_t slot = free_.back();
    free_.pop_back();
    Tween& t = At(slot);
    t.state = TweenState::Waiting;
    t.kind = kind;
    t.ease = kDefaultEase;
    t.useCurve = false;
    t.rotateMode = RotateMode::Fast;
    t.axes = 7;
    t.delay = 0.0f;
    // A duration of 0, which also stands in for negative, infinite and NaN ones, completes the
    // tween in the step that starts it.
    t.duration = duration > 0.0f && std::isfinite(duration) ? duration : 0.0f;
    t.time = 0.0f;
    t.target = target;
    t.owner = owner;
    if (owner) ++ownerCounts_[Bucket(owner)];
    const std::size_t bucket = Bucket(target);
    ++targetCounts_[bucket];
    t.made = ++made_;
    t.nextOfTarget = kNone;
    t.prevOfTarget = targetLast_[bucket];
    if (t.prevOfTarget != kNone)
        At(t.prevOfTarget).nextOfTarget = slot;
    else
        targetFirst_[bucket] = slot;
    targetLast_[bucket] = slot;
    ++running_;
    active_.push_back(slot);
    return &t;
}

TweenHandle TweenModule::HandleOf(const Tween& tween) const {
    return TweenHandle(const_cast<TweenModule*>(this), serial_, tween.slot, tween.generation);
}

Tween* TweenModule::Resolve(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= Capacity()) return nullptr;
    Tween& t = At(slot);
    return t.generation == generation && t.Live() ? &t : nullptr;
}

// Must run once in a tween's life, while its counts and links still stand; a second call would
// lower the counters twice. Kill and Complete check Live() first for this reason.
void TweenModule::Retire(Tween& t, TweenState state) {
    t.state = state;
    ++t.generation;
    --running_;
    if (t.owner) --ownerCounts_[Bucket(t.owner)];
    const std::size_t bucket = Bucket(t.target);
    --targetCounts_[bucket];
    // Out of its chain; its own links stay, so a walk standing on it goes on to the next.
    if (t.prevOfTarget != kNone)
        At(t.prevOfTarget).nextOfTarget = t.nextOfTarget;
    else
        targetFirst_[bucket] = t.nextOfTarget;
    if (t.nextOfTarget != kNone)
        At(t.nextOfTarget).prevOfTarget = t.prevOfTarget;
    else
        targetLast_[bucket] = t.prevOfTarget;
    needsReclaim_ = true;
}

void TweenModule::Kill(Tween& t) {
    if (t.Live()) Retire(t, TweenState::Dead);
}

void TweenModule::Complete(Tween& t, bool withCallbacks) {
    if (!t.Live()) return;
    UserCode guard(depth_);
    const bool begun = t.state == TweenState::Running;
    Retire(t, TweenState::Finishing);  // from here on it counts as ended: no second completion
    // A waiting tween has not read its start value yet, and a punch, for one, ends back at it.
    if (!begun) t.Begin();
    t.Apply(1.0f);
    if (withCallbacks) {
        if (t.onUpdate) t.onUpdate();
        if (t.onComplete) t.onComplete();
    }
    // Reclaim takes only Dead records, so this comes after the last use of the callbacks stored in
    // the record.
    t.state = TweenState::Dead;
}

// Calls `visit` on each live tween of the target in the order made, and counts those for which it
// answers true. If made_ is 10 at the start, a tween made by a callback gets 11 and ends the walk,
// so a callback that starts a new tween on the same target cannot keep it going forever.
template <class Visit>
int TweenModule::ForTarget(const void* target, Visit visit) {
    if (!target) return 0;
    const std::size_t bucket = Bucket(target);
    if (targetCounts_[bucket] == 0) return 0;
    const std::uint64_t before = made_;  // tweens made by the calls are not included
    int count = 0;
    // A record ended on the way keeps its links and is not reused before the next Reclaim, which
    // never runs under user code.
    for (std::uint32_t slot = targetFirst_[bucket]; slot != kNone;) {
        Tween& t = At(slot);
        if (t.made > before) break;
        // Moves on before the visit. Should the visit end the next tween too, that record is
        // skipped as not live and its kept link leads further.
        slot = t.nextOfTarget;
        if (t.target != target || !t.Live()) continue;
        if (visit(t)) ++count;
    }
    return count;
}

int TweenModule::CompleteTarget(const void* target, bool withCallbacks) {
    return ForTarget(target, [&](Tween& t) {
        Complete(t, withCallbacks);
        return true;
    });
}

int TweenModule::KillTarget(const void* target, bool complete) {
    return ForTarget(target, [&](Tween& t) {
        if (complete)
            Complete(t, true);
        else
            Kill(t);
        return true;
    });
}

int TweenModule::CompleteKind(const void* target, TweenKind kind) {
    return ForTarget(target, [&](Tween& t) {
        if (t.kind != kind) return false;
        Complete(t, true);
        return true;
    });
}

bool TweenModule::RestartIfAlone(Tween& t) {
    if (!t.Live() || depth_ > 0) return false;  // not from inside a tween's own calls
    const int others = ForTarget(t.target, [&](Tween& other) { return &other != &t; });
    if (others > 0) return false;
    // Back in Waiting, the tween goes through Begin again in Step. Its generation, ease and
    // callbacks stay, so existing handles still name it.
    if (t.state == TweenState::Running) t.state = TweenState::Waiting;
    t.time = 0.0f;
    return true;
}

// `time` includes the delay: with a delay of 0.5, a duration of 1 and steps of 0.25, the tween
// begins in the second step and completes in the sixth. One long step can do both.
void TweenModule::Step(Tween& t, float dt) {
    t.time += dt;
    if (t.state == TweenState::Waiting) {
        if (t.time + kTimeSlack < t.delay) return;
        t.state = TweenState::Running;
        UserCode guard(depth_);
        t.Begin();
        if (t.state != TweenState::Running) return;  // a getter ended it
    }
    if (t.time - t.delay + kTimeSlack >= t.duration) {
        Complete(t, true);
        return;
    }
    const float e = t.Progress();
    UserCode guard(depth_);
    t.Apply(e);
    // The setter called by Apply may have ended the tween; completing it has then already fired
    // onUpdate.
    if (t.state == TweenState::Running && t.onUpdate) t.onUpdate();
}

void TweenModule::Advance(float dt) {
    // The count is taken first, so tweens started by callbacks get their first step in the next
    // Advance. Indexing stays valid if those starts make active_ reallocate.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Tween& t = At(active_[i]);
        if (t.Live()) Step(t, dt);
    }
    Reclaim();
}

void TweenModule::Reclaim() {
    if (!needsReclaim_ || depth_ > 0) return;
    // Lowered before the loop, so a tween killed by a destructor during the loop raises it again
    // for the next pass.
    needsReclaim_ = false;
    std::size_t keep = 0;
    // By index: a destructor of a callback's captures may start a tween, which appends.
    for (std::size_t i = 0; i < active_.size(); ++i) {
        const std::uint32_t slot = active_[i];
        Tween& t = At(slot);
        if (t.state == TweenState::Dead) {
            t.Reset();
            // The slot is freed after Reset, so a tween started by a destructor inside Reset
            // cannot be given this same record.
            free_.push_back(slot);
        } else {
            // Closes the gaps without changing the order: slots 4, 7, 9 with 7 dead become 4, 9.
            active_[keep++] = slot;
        }
    }
    active_.resize(keep);
}

void TweenModule::OnObjectDestroyed(Object& object) {
    // Spares most destroyed objects the walk over active_; another owner in the same bucket merely
    // costs a walk that finds nothing.
    if (ownerCounts_[Bucket(&object)] == 0) return;
    for (std::uint32_t slot : active_) {
        Tween& t = At(slot);
        if (t.owner == &object && t.Live()) Kill(t);
    }
}

void TweenModule::OnSceneTeardown() {
    // Set before Reclaim, whose resets destroy callbacks: a destructor that tries to start a tween
    // then gets null from Create. The tweens are killed, so no completion callback runs.
    tearingDown_ = true;
    for (std::uint32_t slot : active_) Kill(At(slot));
    Reclaim();
}

}  // namespace rs
