#pragma once
// DragonTemplates — the ten dragon card templates from data/dragons.json:
// stat bases and growth, ability number, strength and charge time, the rows
// of the DRAGON text table, the names of the card's content (pictures,
// materials, projectile template) and the look colours the procedural art
// paints the dragon with.
//
//   dl::DragonTemplates t = dl::DragonTemplates::Load();  // throws DataError naming the field
//   inventoryCrad->cardsDragons = t.cards;                 // index = UNIVERSAL_ID
//   eng::Color body = t.looks[3].body;
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/record/CardData.h"
#include "game/tuning/DataFile.h"

namespace dl {

struct DragonLook {
    eng::Color body{}, belly{}, wings{}, eyes{};
};

struct DragonTemplates {
    CardList cards;                 // count 0, Level 1, stats computed for level 1
    std::vector<DragonLook> looks;  // parallel to cards

    static constexpr std::string_view kFile = "dragons.json";
    static DragonTemplates Load();
    static DragonTemplates FromNode(const DataNode& root);
};

} // namespace dl
