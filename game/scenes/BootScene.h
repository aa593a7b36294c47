#pragma once
// BootScene — builds the boot scene (scene 0): the intro's title sequence
// (the dragon flying over the dunes under the game's title, skippable), the
// welcome panel with the agreement, its links and the name field, the
// blocked-account panel, the update panel, the loading bar, and StartScript,
// which runs the boot with the record it chooses.
//
//   eng::SceneManager scenes(world);
//   dl::RegisterBootScene(scenes, {.appVersion = DL_VERSION});   // scene 0
//   dl::RegisterGameScene(scenes, game);                          // scene 1, loaded by the boot
//   scenes.LoadScene(0);
#include <map>
#include <string>

#include "game/director/StudioLinks.h"

namespace eng {
class SceneManager;
class World;
}  // namespace eng

namespace dl {

struct BootSceneOptions {
    std::string appVersion = "0.0.0";
    bool useCloud = true;      // sign in to the platform game services at boot
    int freshLanguage = -1;    // a new player's language (0 Russian, 1 English); -1: the device's
    float introSeconds = 3.0f;
    std::string autoName;      // the bot's name for a new player (--autoplay); empty: the player types one
    std::map<std::string, std::string> links = StudioLinks();
};

inline constexpr int kBootSceneIndex = 0;

void BuildBootScene(eng::World& world, const BootSceneOptions& options);
void RegisterBootScene(eng::SceneManager& scenes, const BootSceneOptions& options, int index = kBootSceneIndex);

} // namespace dl
