#pragma once
// MissionsJson — the record's daily missions and achievements as the driver's
// dump shows them:
//   {"daily": [...], "achievements": [...]}, each entry
//   {"id", "counter", "progress", "goal", "reward", "level", "claimable"}
// where goal is the current one (an achievement's multiplied) and claimable
// says whether the row's claim button is up.
#include <nlohmann/json.hpp>

#include "game/record/DataPlayer.h"

namespace dl {

nlohmann::json MissionsJson(const DataPlayer& rec);

} // namespace dl
