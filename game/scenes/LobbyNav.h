#pragma once
// The lobby's navigation: the bottom bar that follows and drives the page
// pager, the drag handlers that let a drag starting on a button or a list
// row still turn the pages, and the location map as a window of its own with
// its arrows, opened by the Map button beside Play.
//
//   eng::GameObject* tabs = BuildBottomMenu(w, gm, menu, pager);  // while the pages are built
//   BuildLobbyNav(w, parts);   // once the pages, the windows and the settings exist
#include <nlohmann/json.hpp>

#include "engine/ui/PageView.h"
#include "game/scenes/GameSceneParts.h"

namespace dl {

// The bar (named "rwww") along the bottom of `menu`, its buttons GoToShop ...
// GoToRating in page order.
eng::GameObject* BuildBottomMenu(eng::World& w, GameMeneger& gm, eng::GameObject* menu, eng::PageView* pager);

void BuildLobbyNav(eng::World& w, SceneParts& p);

// For the driver's dump: {"page", "pages", "settled", "button", "mapOpen",
// "mapPage", "mapPages", "shopScroll", "ratingScroll"} of the scene's
// director (the lists' vertical positions, 1 = the top); an empty object
// without one.
nlohmann::json LobbyNavJson();

} // namespace dl
