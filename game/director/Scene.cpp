/*
 * Runs a background scene load and reports its progress to a loading bar. LoadLevel starts
 * LoadAsync as a coroutine of the bar, so it insists on one although LoadAsync itself accepts
 * null.
 */
#include "game/director/Scene.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/director/LoadingLine.h"
#include "engine/services/Services.h"

namespace dl {

bool Scene::SceneBundle = false;
std::array<std::string, 2> Scene::scenePaths{};

void Scene::LoadLevel(int id, float timeInvoke, LoadingLine* line) {
    if (line == nullptr) {
        eng::Log::Error("Scene: no loading bar to load scene " + std::to_string(id) + " behind");
        return;
    }
    line->StartCoroutine(LoadAsync(id, timeInvoke, line));
}

eng::Routine Scene::LoadAsync(int sceneIndex, float time, LoadingLine* line) {
    co_await eng::WaitForSecondsRealtime(time);
    eng::SceneManager* scenes = eng::Services::scenes();
    if (scenes == nullptr) {
        eng::Log::Error("Scene: no scene manager");
        co_return;
    }
    // Only indices 0 and 1 can load by path; with SceneBundle set, index 2 still loads by index.
    // The range test precedes the cast, so a negative index cannot wrap.
    eng::AsyncOperation op = SceneBundle && sceneIndex >= 0 && sceneIndex < static_cast<int>(scenePaths.size())
                                 ? scenes->LoadSceneAsync(scenePaths[static_cast<std::size_t>(sceneIndex)])
                                 : scenes->LoadSceneAsync(sceneIndex);
    if (line == nullptr) {
        co_await op;
        co_return;
    }
    // The replacement destroys the bar with the old scene, which ends this
    // routine in the frame the load completes.
    while (true) {
        // Sampled before the bar is drawn, so the last progress is shown before the loop ends, on
        // failure too.
        bool done = op.isDone() || op.failed();
        line->ProgressFill(op.progress());
        if (done) break;
        co_await eng::NextFrame();
    }
}

} // namespace dl
