#pragma once
// A level seen from above, as a designer reads it: the track, its coins and obstacles, the doors
// with their kind and amount, the gates, the blocks with their layers, the mini game, and the
// finale's rows with their powers. Collected from a scene that has woken and run its first frames
// (the finale lays out its rows then), and drawn into a picture at a fixed scale, the track cut
// into columns side by side so that a whole level fits one page.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/Picture.h"

namespace rs {

class Scene;

struct MapMark {
    enum class Kind {
        Ground,       // a stretch of track
        Conveyor,     // the belt that carries a block's parts to the mini game
        Coin,         // a money pickup
        Obstacle,     // knocks the runner back
        Door,         // an upgrade door: `label` its stat, `value` its amount, `locked` with `lock` hits
        Gate,         // a decision gate
        Block,        // a layered block: `layers` their powers
        MiniGame,     // the mini game: `layers` the power needed per step
        Barrel,       // a finale barrel: `value` its power, `row` its row
        TrackBarrel,  // a barrel on the track
        Collectable,  // a finale collectable: `value` its power
        FinishLine,   // where the finish camera takes over
        End,          // the end of the track: reaching it wins
    };
    Kind kind = Kind::Ground;
    // Its footprint on the track, in metres.
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    std::string label;
    float value = 0;
    bool locked = false;
    int lock = 0;
    int row = -1;
    std::vector<float> layers;

    float X() const { return (x0 + x1) / 2; }
    float Z() const { return (z0 + z1) / 2; }
};

struct LevelMap {
    std::string scene;
    int index = -1;
    float length = 0;           // metres from the start to the end of the track
    float halfWidth = 0;        // of the track, in metres
    float left = 0, right = 0;  // of everything on the map, the track and what stands beside it
    std::vector<MapMark> marks;

    int Count(MapMark::Kind kind) const;
    // The coins of every pickup together.
    float CoinTotal() const { return coinTotal; }
    float coinTotal = 0;
};

// What the scene holds, in scene order. Objects that are not active count only where a player
// meets them active (a door's pair, say): inactive ones are left out.
LevelMap CollectLevelMap(const Scene& scene);

struct MapDrawing {
    float pixelsPerMetre = 20;  // 1 px per 5 cm
    float columnMetres = 60;    // the track is cut into columns this long
};

// The picture of the map: a title, a legend, then the columns, the start at the bottom left.
Picture DrawLevelMap(const LevelMap& map, const PictureFont& font, MapDrawing drawing = {});

}  // namespace rs
