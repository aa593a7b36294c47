#pragma once
// Scene — loads another scene of the app in the background behind a loading bar.
//
//   dl::Scene::LoadLevel(1, 0.0f, loadingLine);   // the boot scene, once
//
// The load runs as a routine on the bar's object: it waits the given real-time
// delay, starts the engine's asynchronous load (by path when SceneBundle is
// set, otherwise by index), and on every frame shows the load's progress on
// the bar until the load is done.
#include "engine/core/Routine.h"

#include <array>
#include <string>

namespace dl {

class LoadingLine;

class Scene {
public:
    // Load by path instead of by index. Nothing sets it; kept for builds that
    // ship scenes as bundles.
    static bool SceneBundle;
    static std::array<std::string, 2> scenePaths;

    // Starts LoadAsync on the bar's object; without a bar logs an error and loads nothing.
    static void LoadLevel(int id, float timeInvoke, LoadingLine* line);
    static eng::Routine LoadAsync(int sceneIndex, float time, LoadingLine* line);
};

} // namespace dl
