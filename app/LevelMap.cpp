#include "app/LevelMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "game/finale/FinalCollectable.h"
#include "game/finale/FinalObject.h"
#include "game/level/Tags.h"
#include "game/minigame/MiniGameMain.h"
#include "game/player/CoinPickup.h"
#include "game/player/Obstacle.h"
#include "game/scenery/SinglePlatform.h"
#include "game/track/CollectablePosition.h"
#include "game/track/DecisionGate.h"
#include "game/track/DoorType.h"
#include "game/track/SingleDoorScript.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

namespace rs {
namespace {

struct Footprint {
    float x0 = 1e30f, z0 = 1e30f, x1 = -1e30f, z1 = -1e30f;
    bool Empty() const { return x0 > x1; }
    void Add(const Vec3& p) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        z0 = std::min(z0, p.z);
        z1 = std::max(z1, p.z);
    }
};

// Where the colliders of the object (and, with `children`, of its active children) lie.
Footprint CollidersOf(const Object& object, bool children) {
    Footprint f;
    const std::vector<Collider*> colliders =
        children ? object.GetComponentsInChildren<Collider>(false) : object.GetComponents<Collider>();
    for (const Collider* c : colliders)
        for (const Vec3& corner : c->WorldCorners()) f.Add(corner);
    return f;
}

// A unit mesh (a box or a plane of size 1) drawn by the object at its world pose and scale.
Footprint UnitMeshOf(const Object& object) {
    Footprint f;
    const Mat4& m = object.transform().LocalToWorld();
    for (int i = 0; i < 8; ++i)
        f.Add(Vec3(m * Vec4(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f, 1.0f)));
    return f;
}

// The footprint of `object`, or one of the given size around it when it has none.
MapMark Mark(MapMark::Kind kind, const Object& object, Footprint f, float width, float depth) {
    MapMark m;
    m.kind = kind;
    if (f.Empty()) {
        const Vec3 p = object.transform().Position();
        f.x0 = p.x - width / 2;
        f.x1 = p.x + width / 2;
        f.z0 = p.z - depth / 2;
        f.z1 = p.z + depth / 2;
    }
    m.x0 = f.x0;
    m.x1 = f.x1;
    m.z0 = f.z0;
    m.z1 = f.z1;
    return m;
}

MapMark Around(MapMark::Kind kind, const Object& object, float width, float depth) {
    return Mark(kind, object, Footprint{}, width, depth);
}

}  // namespace

int LevelMap::Count(MapMark::Kind kind) const {
    return static_cast<int>(
        std::count_if(marks.begin(), marks.end(), [kind](const MapMark& m) { return m.kind == kind; }));
}

LevelMap CollectLevelMap(const Scene& scene) {
    LevelMap map;
    map.scene = scene.name();
    map.index = scene.buildIndex();
    using Kind = MapMark::Kind;
    for (const SinglePlatform* p : scene.FindObjectsOfType<SinglePlatform>()) {
        if (p->platformObject && p->platformObject->ActiveInHierarchy())
            map.marks.push_back(Mark(Kind::Ground, *p->platformObject, UnitMeshOf(*p->platformObject), 0, 0));
        if (p->conveyorObject && p->conveyorObject->ActiveInHierarchy())
            map.marks.push_back(
                Mark(Kind::Conveyor, *p->conveyorObject, UnitMeshOf(*p->conveyorObject), 0, 0));
    }
    const bool segments = !map.marks.empty();
    for (const auto& owned : scene.Objects()) {
        const Object& o = *owned;
        if (o.IsDestroyed() || !o.ActiveInHierarchy()) continue;
        // Without track segments, the solid floor the runner stands on is the track.
        if (!segments)
            for (const Collider* c : o.GetComponents<Collider>()) {
                Footprint f;
                float top = -1e30f;
                for (const Vec3& corner : c->WorldCorners()) {
                    f.Add(corner);
                    top = std::max(top, corner.y);
                }
                if (!c->isTrigger && std::fabs(top) < 0.25f && (f.x1 - f.x0) * (f.z1 - f.z0) > 10)
                    map.marks.push_back(Mark(Kind::Ground, o, f, 0, 0));
            }
        if (o.CompareTag(Tags::Finish)) map.marks.push_back(Around(Kind::FinishLine, o, 7, 0.6f));
        if (o.CompareTag(Tags::HardFinish)) map.marks.push_back(Around(Kind::End, o, 7, 1));
    }
    for (const CoinPickup* c : scene.FindObjectsOfType<CoinPickup>()) {
        // The prize of a barrel or a collectable goes with it.
        if (c->object().GetComponentInParent<FinalObject>() ||
            c->object().GetComponentInParent<FinalCollectable>())
            continue;
        MapMark m = Around(Kind::Coin, c->object(), 0.6f, 0.6f);
        m.value = c->coins;
        map.coinTotal += c->coins;
        map.marks.push_back(m);
    }
    for (const Obstacle* o : scene.FindObjectsOfType<Obstacle>())
        map.marks.push_back(Mark(Kind::Obstacle, o->object(), CollidersOf(o->object(), false), 1.6f, 0.5f));
    for (const SingleDoorScript* d : scene.FindObjectsOfType<SingleDoorScript>()) {
        MapMark m = Mark(Kind::Door, d->object(), CollidersOf(d->object(), false), 3.4f, 0.6f);
        m.label = DoorTypeName(d->doorType);
        m.value = d->amount;
        m.locked = d->locked;
        m.lock = d->lockPower;
        map.marks.push_back(m);
    }
    for (const DecisionGate* g : scene.FindObjectsOfType<DecisionGate>()) {
        MapMark m = Mark(Kind::Gate, g->object(), CollidersOf(g->object(), false), 7, 0.6f);
        m.value = static_cast<float>(g->startCountLevel);
        m.lock = g->startPowerLevel;
        map.marks.push_back(m);
    }
    for (const CollectablePosition* b : scene.FindObjectsOfType<CollectablePosition>()) {
        MapMark m = Mark(Kind::Block, b->object(), CollidersOf(b->object(), false), 1.3f, 4);
        for (const CollectableLayer& layer : b->collectableLayers) m.layers.push_back(layer.power);
        map.marks.push_back(m);
    }
    for (const MiniGameMain* g : scene.FindObjectsOfType<MiniGameMain>()) {
        MapMark m = Around(Kind::MiniGame, g->object(), 6.8f, 4.4f);
        for (int need : g->PowerNeeded()) m.layers.push_back(static_cast<float>(need));
        map.marks.push_back(m);
    }
    for (const FinalObject* b : scene.FindObjectsOfType<FinalObject>()) {
        MapMark m = Mark(b->onTrack ? Kind::TrackBarrel : Kind::Barrel, b->object(),
                         CollidersOf(b->object(), false), 1.3f, 1.2f);
        m.value = b->power;
        m.row = b->onTrack ? -1 : b->row;
        map.marks.push_back(m);
    }
    for (const FinalCollectable* c : scene.FindObjectsOfType<FinalCollectable>()) {
        MapMark m = Mark(Kind::Collectable, c->object(), CollidersOf(c->object(), false), 1.4f, 0.4f);
        m.value = c->power;
        map.marks.push_back(m);
    }
    // The track runs on past its end as scenery: the map stops a little beyond the last thing on it.
    for (const MapMark& m : map.marks)
        if (m.kind != Kind::Ground && m.kind != Kind::Conveyor) map.length = std::max(map.length, m.z1 + 3);
    for (const MapMark& m : map.marks) {
        if (map.length <= 0) map.length = std::max(map.length, m.z1);
        if (m.kind == Kind::Ground)
            map.halfWidth = std::max({map.halfWidth, std::fabs(m.x0), std::fabs(m.x1)});
    }
    if (map.halfWidth <= 0) map.halfWidth = 3.5f;
    map.left = -map.halfWidth;
    map.right = map.halfWidth;
    for (const MapMark& m : map.marks) {
        map.left = std::min(map.left, m.x0);
        map.right = std::max(map.right, m.x1);
    }
    return map;
}

namespace {

constexpr Rgba kPage = Rgba::Hex(0x262b3d);
constexpr Rgba kRoad = Rgba::Hex(0xe6e8f4);
constexpr Rgba kKerb = Rgba::Hex(0xff6b9a);
constexpr Rgba kInk = Rgba::Hex(0x15182a);
constexpr Rgba kWhite = Rgba::Hex(0xffffff);
constexpr Rgba kFaint = Rgba::Hex(0x9aa0bd);
constexpr Rgba kBelt = Rgba::Hex(0x4f546e);
constexpr Rgba kCoin = Rgba::Hex(0xffc828);
constexpr Rgba kObstacle = Rgba::Hex(0xff3c46);
constexpr Rgba kDoorUp = Rgba::Hex(0x2fb552);
constexpr Rgba kDoorDown = Rgba::Hex(0xe8414a);
constexpr Rgba kDoorLocked = Rgba::Hex(0x7d8299);
constexpr Rgba kSpread = Rgba::Hex(0x3d8bff);
constexpr Rgba kGate = Rgba::Hex(0x2d6cf0);
constexpr Rgba kMiniGame = Rgba::Hex(0x8f5cff);
constexpr Rgba kBarrel = Rgba::Hex(0xff8c28);
constexpr Rgba kGem = Rgba::Hex(0x2cc8dc);
constexpr Rgba kGold = Rgba::Hex(0xffd640);
// The blocks' layer colours, outermost first (the shipped block's own materials).
constexpr Rgba kLayers[] = {Rgba::Hex(0xff5c6b), Rgba::Hex(0xff9e33), Rgba::Hex(0xffd93d),
                            Rgba::Hex(0x5cd673), Rgba::Hex(0x40b3ff), Rgba::Hex(0x8c73ff),
                            Rgba::Hex(0xf266e6)};

std::string Amount(float v, bool sign) {
    char text[32];
    const bool whole = std::fabs(v - std::round(v)) < 0.005f;
    std::snprintf(text, sizeof text, whole ? (sign ? "%+.0f" : "%.0f") : (sign ? "%+.1f" : "%.1f"),
                  static_cast<double>(v));
    return text;
}

const char* DoorWord(const std::string& kind) {
    if (kind == "FireRate") return "Rate";
    if (kind == "FireRange") return "Range";
    if (kind == "FirePower") return "Power";
    if (kind == "SpreadShot") return "Spread";
    return kind.c_str();
}

class MapPainter {
  public:
    MapPainter(const LevelMap& map, const PictureFont& font, MapDrawing d)
        : map_(map),
          font_(font),
          d_(d),
          columns_(std::max(1, static_cast<int>(std::ceil(map.length / d.columnMetres)))),
          road_((map.right - map.left) * d.pixelsPerMetre),
          columnWidth_(road_ + kGap + kRightRoom),
          picture_(static_cast<int>(
                       std::ceil(std::max(kMinWidth, kGap + static_cast<float>(columns_) * columnWidth_))),
                   static_cast<int>(std::ceil(kHeader + d.columnMetres * d.pixelsPerMetre + kFooter)),
                   kPage) {}

    Picture Draw() {
        Title();
        for (int c = 0; c < columns_; ++c) Column(c);
        using Kind = MapMark::Kind;
        for (Kind kind : {Kind::Ground, Kind::Conveyor, Kind::FinishLine, Kind::End, Kind::Coin,
                          Kind::Obstacle, Kind::Block, Kind::Gate, Kind::Door, Kind::MiniGame,
                          Kind::TrackBarrel, Kind::Barrel, Kind::Collectable})
            for (const MapMark& m : map_.marks)
                if (m.kind == kind) Draw(m);
        return std::move(picture_);
    }

  private:
    static constexpr float kGap = 52, kRightRoom = 44, kHeader = 96, kFooter = 34;
    static constexpr float kMinWidth = 940;  // the title and the legend fit

    float S() const { return d_.pixelsPerMetre; }
    int ColumnOf(float z) const {
        return std::clamp(static_cast<int>(std::floor(z / d_.columnMetres)), 0, columns_ - 1);
    }
    float Left(int column) const { return kGap + static_cast<float>(column) * columnWidth_; }
    float X(int column, float x) const { return Left(column) + (x - map_.left) * S(); }
    float Y(int column, float z) const {
        return kHeader + ((static_cast<float>(column) + 1) * d_.columnMetres - z) * S();
    }
    float Bottom() const { return kHeader + d_.columnMetres * S(); }

    void Title() {
        char line[256];
        std::snprintf(line, sizeof line, "%s  (scene %d)   %.0f m", map_.scene.c_str(), map_.index,
                      static_cast<double>(map_.length));
        picture_.Text(font_, kGap, 30, line, 22, kWhite);
        using Kind = MapMark::Kind;
        const auto count = [&](Kind kind, const char* one, const char* many) {
            const int n = map_.Count(kind);
            return std::to_string(n) + " " + (n == 1 ? one : many);
        };
        const std::string counts =
            count(Kind::Coin, "coin", "coins") + " worth " + Amount(map_.coinTotal, false) + "  -  " +
            count(Kind::Obstacle, "obstacle", "obstacles") + "  -  " + count(Kind::Door, "door", "doors") +
            "  -  " + count(Kind::Gate, "gate", "gates") + "  -  " + count(Kind::Block, "block", "blocks") +
            "  -  " + count(Kind::MiniGame, "mini game", "mini games") + "  -  " +
            count(Kind::Barrel, "finale barrel", "finale barrels");
        std::snprintf(line, sizeof line, "%s", counts.c_str());
        picture_.Text(font_, kGap, 54, line, 13, kFaint);
        // The legend.
        float x = kGap;
        const auto key = [&](Rgba colour, const char* word) {
            picture_.FillRect(x, 68, x + 12, 80, colour);
            x += 17;
            x += picture_.Text(font_, x, 79, word, 12, kFaint) + 14;
        };
        key(kDoorUp, "door +");
        key(kDoorDown, "door -");
        key(kDoorLocked, "locked");
        key(kGate, "gate");
        key(kLayers[0], "block");
        key(kBelt, "conveyor");
        key(kMiniGame, "mini game");
        key(kObstacle, "obstacle");
        key(kCoin, "coin");
        key(kBarrel, "barrel");
        key(kGem, "collectable");
    }

    void Column(int c) {
        const float z0 = static_cast<float>(c) * d_.columnMetres;
        // Metre marks every 10 m beside the track.
        for (int m = 0; m <= static_cast<int>(d_.columnMetres); m += 10) {
            const float y = Y(c, z0 + static_cast<float>(m));
            picture_.Line(Left(c) - 10, y, Left(c) - 3, y, 1, kFaint);
            char label[16];
            std::snprintf(label, sizeof label, "%.0f", static_cast<double>(z0) + m);
            picture_.Text(font_, Left(c) - 13, y + 4, label, 11, kFaint, Picture::Align::Right);
        }
        char span[48];
        std::snprintf(span, sizeof span, "%.0f - %.0f m", static_cast<double>(z0),
                      static_cast<double>(z0 + d_.columnMetres));
        picture_.Text(font_, Left(c) + road_ / 2, Bottom() + 22, span, 12, kFaint, Picture::Align::Centre);
    }

    // The part of [z0, z1] in column c, or false.
    bool InColumn(int c, float z0, float z1, float& from, float& to) const {
        from = std::max(z0, static_cast<float>(c) * d_.columnMetres);
        to = std::min(z1, (static_cast<float>(c) + 1) * d_.columnMetres);
        return from < to;
    }

    void Band(const MapMark& m, Rgba colour) {
        for (int c = 0; c < columns_; ++c) {
            float from, to;
            if (!InColumn(c, m.z0, m.z1, from, to)) continue;
            picture_.FillRect(X(c, m.x0), Y(c, to), X(c, m.x1), Y(c, from), colour);
        }
    }

    void Draw(const MapMark& m) {
        using Kind = MapMark::Kind;
        const int c = ColumnOf(m.Z());
        const float x0 = X(c, m.x0), x1 = X(c, m.x1), y0 = Y(c, m.z1), y1 = Y(c, m.z0);
        const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        switch (m.kind) {
            case Kind::Ground:
                Band(m, kRoad);
                for (int col = 0; col < columns_; ++col) {
                    float from, to;
                    if (!InColumn(col, m.z0, m.z1, from, to)) continue;
                    picture_.FillRect(X(col, m.x0), Y(col, to), X(col, m.x0) + 3, Y(col, from), kKerb);
                    picture_.FillRect(X(col, m.x1) - 3, Y(col, to), X(col, m.x1), Y(col, from), kKerb);
                }
                break;
            case Kind::Conveyor:
                Band(m, kBelt);
                for (int col = 0; col < columns_; ++col) {
                    float from, to;
                    if (!InColumn(col, m.z0, m.z1, from, to)) continue;
                    const float mid = (X(col, m.x0) + X(col, m.x1)) / 2,
                                half = (X(col, m.x1) - X(col, m.x0)) * 0.3f;
                    for (float z = std::ceil(from); z + 0.5f < to; z += 2) {  // chevrons the way it runs
                        const float y = Y(col, z);
                        picture_.Line(mid - half, y + half * 0.6f, mid, y, 1.5f, kFaint);
                        picture_.Line(mid, y, mid + half, y + half * 0.6f, 1.5f, kFaint);
                    }
                }
                break;
            case Kind::FinishLine: {
                const float y = Y(c, m.Z());
                const float left = X(c, -map_.halfWidth), right = X(c, map_.halfWidth);
                for (int i = 0; left + static_cast<float>(i) * 7 < right; ++i)
                    for (int j = 0; j < 2; ++j)
                        picture_.FillRect(left + static_cast<float>(i) * 7, y - 7 + static_cast<float>(j) * 7,
                                          std::min(right, left + static_cast<float>(i + 1) * 7),
                                          y + static_cast<float>(j) * 7, (i + j) % 2 ? kInk : kWhite);
                picture_.OutlinedText(font_, right + 4, y + 4, "finish", 12, kWhite, kInk);
                break;
            }
            case Kind::End:
                picture_.FillRect(X(c, -map_.halfWidth), y0, X(c, map_.halfWidth), y1, kGold);
                picture_.OutlinedText(font_, X(c, map_.halfWidth) + 4, cy + 4, "end", 12, kWhite, kInk);
                break;
            case Kind::Coin:
                picture_.FillCircle(cx, cy, 0.3f * S(), kCoin);
                picture_.Ring(cx, cy, 0.3f * S(), 1.2f, Rgba::Hex(0xa8700c));
                break;
            case Kind::Obstacle:
                picture_.FillRect(x0, y0, x1, y1, kObstacle);
                picture_.StrokeRect(x0, y0, x1, y1, 1.5f, Rgba::Hex(0x8c1018));
                break;
            case Kind::Door: {
                const Rgba colour = m.locked                  ? kDoorLocked
                                    : m.label == "SpreadShot" ? kSpread
                                    : m.value < 0             ? kDoorDown
                                                              : kDoorUp;
                picture_.FillRect(x0 + 2, y0, x1 - 2, y1, colour);
                std::string amount = m.label == "SpreadShot" ? "x2" : Amount(m.value, true);
                picture_.OutlinedText(font_, cx, y0 - 18, DoorWord(m.label), 12, kWhite, kInk,
                                      Picture::Align::Centre);
                picture_.OutlinedText(font_, cx, y0 - 3, amount, 14, kWhite, kInk, Picture::Align::Centre);
                if (m.locked) {
                    const std::string lock = "lock " + std::to_string(m.lock);
                    picture_.OutlinedText(font_, cx, y1 + 14, lock, 11, kWhite, kInk, Picture::Align::Centre);
                }
                break;
            }
            case Kind::Gate: {
                picture_.FillRect(x0, y0, x1, y1, kGate);
                picture_.FillRect(x0, y0 - 5, x0 + 6, y1 + 5, kInk);
                picture_.FillRect(x1 - 6, y0 - 5, x1, y1 + 5, kInk);
                const std::string label = "gate (count " + std::to_string(static_cast<int>(m.value)) +
                                          ", power " + std::to_string(m.lock) + ")";
                picture_.OutlinedText(font_, cx, y0 - 4, label, 12, kWhite, kInk, Picture::Align::Centre);
                break;
            }
            case Kind::Block: {
                // One band per layer, the outer one nearest the runner.
                const std::size_t n = std::max<std::size_t>(1, m.layers.size());
                const float band = (y1 - y0) / static_cast<float>(n);
                std::string powers;
                for (std::size_t i = 0; i < n; ++i) {
                    const float top = y1 - band * static_cast<float>(i + 1);
                    picture_.FillRect(x0, top, x1, top + band, kLayers[i % std::size(kLayers)]);
                    if (i < m.layers.size())
                        powers += (powers.empty() ? "" : " ") + Amount(m.layers[i], false);
                }
                picture_.StrokeRect(x0, y0, x1, y1, 1.5f, kInk);
                picture_.OutlinedText(font_, x1 + 4, cy - 2, std::to_string(m.layers.size()) + " layers", 11,
                                      kWhite, kInk);
                picture_.OutlinedText(font_, x1 + 4, cy + 12, powers, 11, kWhite, kInk);
                break;
            }
            case Kind::MiniGame: {
                picture_.FillRect(x0, y0, x1, y1, Rgba::Hex(0x8f5cff, 200));
                picture_.StrokeRect(x0, y0, x1, y1, 2, Rgba::Hex(0x4a2a9c));
                picture_.OutlinedText(font_, cx, cy - 2, "mini game", 13, kWhite, kInk,
                                      Picture::Align::Centre);
                std::string needs;
                for (float v : m.layers) needs += (needs.empty() ? "" : " ") + Amount(v, false);
                picture_.OutlinedText(font_, cx, cy + 13, needs, 11, kWhite, kInk, Picture::Align::Centre);
                break;
            }
            case Kind::Barrel:
            case Kind::TrackBarrel: {
                const float r = std::min(x1 - x0, y1 - y0) / 2;
                picture_.FillCircle(cx, cy, r, m.kind == Kind::Barrel ? kBarrel : Rgba::Hex(0xc9661a));
                picture_.Ring(cx, cy, r, 1.5f, Rgba::Hex(0x5a2a08));
                picture_.OutlinedText(font_, cx, cy + 4, Amount(m.value, false), 11, kWhite, kInk,
                                      Picture::Align::Centre);
                if (m.row >= 0 && m.x1 >= RowEnd(m.row) - 0.01f)
                    picture_.Text(font_, X(c, map_.halfWidth) + 5, cy + 4, "row " + std::to_string(m.row), 11,
                                  kFaint);
                break;
            }
            case Kind::Collectable: {
                // A diamond.
                const float r = (x1 - x0) / 2;
                for (float t = -r; t <= r; t += 0.5f) {
                    const float half = r - std::fabs(t);
                    picture_.Line(cx - half, cy + t * 0.6f, cx + half, cy + t * 0.6f, 1.2f, kGem);
                }
                picture_.OutlinedText(font_, cx, cy + 4, Amount(m.value, false), 11, kWhite, kInk,
                                      Picture::Align::Centre);
                break;
            }
        }
    }

    // The right edge of a finale row's last barrel: the row's label goes beside it.
    float RowEnd(int row) const {
        float x = -1e30f;
        for (const MapMark& m : map_.marks)
            if (m.kind == MapMark::Kind::Barrel && m.row == row) x = std::max(x, m.x1);
        return x;
    }

    const LevelMap& map_;
    const PictureFont& font_;
    MapDrawing d_;
    int columns_;
    float road_, columnWidth_;
    Picture picture_;
};

}  // namespace

Picture DrawLevelMap(const LevelMap& map, const PictureFont& font, MapDrawing drawing) {
    return MapPainter(map, font, drawing).Draw();
}

}  // namespace rs
