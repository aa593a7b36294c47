#pragma once
// LocationSet — one of the three locations from data/locations.json: the
// names of its lane obstacle and border templates (the scene's content
// registers templates under these names) and its lighting for the day/night
// cycle: sky, fog and sun colours over the day, and the sun's height curve.
//
//   auto sets = dl::LocationSet::LoadAll();          // exactly 3, in id order
//   gm->rocks_1 = ResolveAll(sets[1].rocks);         // names -> eng::Templates (scene builder)
//   int need = dl::GameMeneger::LocationUnlockLevel(2);   // 20
//
// Names are the UI text rows 106..108 of the map; unlock levels 0, 10, 20.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/tuning/DataFile.h"

namespace dl {

// A colour at a time of day (0..1, 0 = midnight, 0.5 = noon).
struct ColorKey {
    float time = 0.0f;
    eng::Color color{};
};
// A value at a time of day.
struct FloatKey {
    float time = 0.0f;
    float value = 0.0f;
};

struct LocationLighting {
    std::vector<ColorKey> sky;       // sky colour over the day
    std::vector<ColorKey> fog;       // fog colour over the day
    std::vector<ColorKey> sun;       // sun light colour over the day
    std::vector<ColorKey> ambient;   // ambient light over the day
    std::vector<FloatKey> sunIntensity;
    std::vector<FloatKey> sunHeight; // sun elevation in degrees over the day
    float fogDensity = 0.0f;
    float fogHeight = 0.0f;          // height-fog top, world units
};

struct LocationSet {
    int id = 0;
    int nameRow = 0;                 // UI text row of the name
    int unlockLevel = 0;
    std::vector<std::string> rocks;
    std::vector<std::string> borderRocksLeft;
    std::vector<std::string> borderRocksRight;
    LocationLighting lighting;

    static constexpr std::string_view kFile = "locations.json";
    static std::vector<LocationSet> LoadAll();
    static std::vector<LocationSet> FromNode(const DataNode& root);
};

// Evaluates a curve at time t (0..1, wrapping), linear between keys.
eng::Color Evaluate(const std::vector<ColorKey>& keys, float t);
float Evaluate(const std::vector<FloatKey>& keys, float t);

} // namespace dl
