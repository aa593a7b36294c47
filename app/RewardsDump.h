#pragma once
// The dump's reward members: "chest" {"level", "stars", "full"}, "daily"
// {"dayDue", "secondsLeft"} and "season" {"current", "lastSeson",
// "secondsLeft", "rewardAvailable"}; an empty object without a record.
#include <nlohmann/json.hpp>

namespace app {

nlohmann::json RewardsJson();

}  // namespace app
