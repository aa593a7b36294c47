#pragma once
// GameSceneParts — what the game scene's builders hand each other while the
// scene is made (GameScene.cpp runs them in order: world, director, interface,
// start-up). Internal to game/scenes.
#include <vector>

#include "engine/core/World.h"
#include "game/combat/DragonTuning.h"
#include "game/director/SpawnerTuning.h"
#include "game/scenes/LobbyTuning.h"

namespace dl {

class GameMeneger;
class PlayerController;
class InventoryCrad;
class EggInventory;
class FPS;
class GameStart;
class LangManager;
class JoystickRunner;
struct DragonLook;

struct SceneParts {
    TrackTuning track;
    DragonTuning dragonTuning;
    LobbyTuning lobby;

    eng::GameObject* director = nullptr;
    GameMeneger* gm = nullptr;
    PlayerController* pc = nullptr;
    InventoryCrad* inventory = nullptr;
    EggInventory* eggs = nullptr;
    JoystickRunner* joystick = nullptr;
    LangManager* lang = nullptr;
    FPS* fps = nullptr;
    GameStart* start = nullptr;   // made last
    eng::GameObject* canvas = nullptr;
    eng::GameObject* menuBackground = nullptr;
    eng::GameObject* mapPager = nullptr;
    eng::GameObject* notePanel = nullptr;  // shown while a note stands (NoteLog)
};

// The 3D part: camera rig, sun, floor, hills, lane points, the dragon and its wingmen.
void BuildSceneWorld(eng::World& world, SceneParts& parts, const std::vector<DragonLook>& looks);
// The canvas: lobby, in-run display, tutorial overlay, death panel, note, cover.
void BuildSceneInterface(eng::World& world, SceneParts& parts);
// The run's-end screens (RunEndScreens.h) and the note screen, in their
// drawing place (BuildSceneInterface calls it).
void BuildRunEndPlaceholders(eng::World& world, SceneParts& parts, eng::GameObject* canvas);
// The squad and incubator pages' widgets and windows, and the tutorial's
// lobby steps on the overlay (CollectionPages.cpp).
void BuildCollection(eng::World& world, SceneParts& parts, eng::GameObject* canvas);
// The shop page's list (ShopScreen) on `page`, its offers connected to the
// director's sales; the two pack offers (PackScreen) on the play page.
void BuildShopPage(eng::World& world, GameMeneger& gm, eng::GameObject* page);
void BuildPackOffers(eng::World& world, GameMeneger& gm, eng::GameObject* page);

} // namespace dl
