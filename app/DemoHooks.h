#pragma once
// DemoHooks — the automation driver's view of the demo scene
// (game/scenes/DemoScene.h): `record` is a free JSON object kept in memory,
// `run` the demo's state.
//
//   dl::RegisterDemoScene(scenes, {.lang = "en"});
//   app::DemoHooks hooks(world, scenes);
#include "app/GameHooks.h"
#include "game/scenes/DemoScene.h"

#include <string>
#include <vector>

namespace eng {
class SceneManager;
class World;
}  // namespace eng

namespace app {

class DemoHooks : public GameHooks {
public:
    DemoHooks(eng::World& world, eng::SceneManager& scenes, int sceneIndex = 0)
        : world_(world), scenes_(scenes), sceneIndex_(sceneIndex) {}

    nlohmann::json RecordJson() override { return record_; }
    bool MergeRecord(const nlohmann::json& patch, std::string& error) override;
    nlohmann::json RunJson() override;
    void Restart() override;
    std::vector<std::string> TakeNotes() override;
    std::string SwipeAreaName() override { return "SwipeArea"; }
    int RunsFinished() override;

private:
    dl::DemoDirector* Director();
    eng::World& world_;
    eng::SceneManager& scenes_;
    int sceneIndex_;
    nlohmann::json record_ = nlohmann::json::object();
};

}  // namespace app
