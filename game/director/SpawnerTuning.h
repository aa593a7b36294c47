#pragma once
// TrackTuning — the track's editor data from data/tuning/track.json: the five
// lane points, the border x, the spawn point, the four spawn intervals (in
// distance units: the timers grow by Δt × SpeedJobects), the power-up line
// bounds, the enemy x range and the backdrop's drift target.
//
//   dl::TrackTuning t = dl::TrackTuning::Load();          // throws DataError naming the field
//   t.ApplyTo(*gm);                                      // intervals, spawn point, DistanceX
//   for (eng::Vec3 p : t.lanePoints) ...                 // the scene builder makes T_Points
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"
#include "game/tuning/DataFile.h"

namespace dl {

class GameMeneger;

struct TrackTuning {
    std::array<eng::Vec3, 5> lanePoints{};  // PlayerController::T_Points, lanes 1..5
    float borderLeftX = 0.0f, borderRightX = 0.0f;
    eng::Vec3 spawnPostitonYZ{0.0f};
    float intensitiTime = 0.0f;       // borders
    float timeInvokeLine = 0.0f;      // obstacles (+ crystal line)
    float timeInvokeLinePower = 0.0f; // power-up lines
    float timeInvokeLineEnemy = 0.0f; // enemy waves
    std::int32_t minInLinePower = 0, maxInLinePower = 0;
    eng::Vec2 DistanceX{0.0f};
    eng::Vec3 backdropStart{0.0f};    // MovingBack's start position

    static constexpr std::string_view kFile = "tuning/track.json";
    static TrackTuning Load();                         // DataFile::Open(kFile)
    static TrackTuning FromNode(const DataNode& root); // validates every field
    // Writes the spawner fields of the director (not the scene nodes).
    void ApplyTo(GameMeneger& gm) const;
};

} // namespace dl
