#pragma once
// GameSceneHooks — the automation driver's hooks for the real game.
//
//   eng::SceneManager scenes(world);
//   dl::RegisterGameScene(scenes, options);
//   app::GameSceneHooks hooks(world, scenes);
//   hooks.Boot(1);                // the record: the local save, or a fresh one (in English)
//   target.beforeFrame = [&] { hooks.BeforeFrame(); };   // enters the game scene at the first frame
//
// With sceneIndex 0 the boot scene runs first and chooses the record; with
// the game scene's index (DRAGONLANES_SCENE=game) this stands in for the
// boot: Boot() reads the local save (SaveLib::ReadSave; a fresh record when
// there is none or it can't be read) and the game scene is loaded right
// before the first frame. Either way a
// `record` patch given before any frame is in the record the scene starts
// with. A patch given while there is no record yet is kept and applied as
// soon as the record is made.
//
// The record is shown in its plain JSON form (DataPlayerJson.h: counters as
// plain numbers, byte arrays as text); patches merge with MergePlainJson's
// rules and a patch with a wrong-typed value is refused whole. `run` is the
// run state of RunState.h (MainMenu tells the lobby from a run).
#include "app/GameHooks.h"

#include <vector>

namespace eng {
class SceneManager;
class World;
}  // namespace eng

namespace app {

class GameSceneHooks : public GameHooks {
public:
    GameSceneHooks(eng::World& world, eng::SceneManager& scenes, int sceneIndex = 1)
        : world_(world), scenes_(scenes), sceneIndex_(sceneIndex) {}

    // Makes the live record (the save, else a fresh one whose `Language` is
    // freshLanguage: 0 Russian, 1 English) and applies the kept patches.
    // With languageGiven, a read record takes freshLanguage too (KeepLanguage).
    void Boot(int freshLanguage = 1, bool languageGiven = false);
    // The record takes `language` and is marked for the save when it differs.
    void KeepLanguage(int language);
    // Loads the first scene (the boot, or the game scene) before the first
    // frame; nothing after that. With the boot, the boot makes the record and
    // calls ApplyPending (through StartScript::onRecordChosen).
    void BeforeFrame();
    // Applies the record patches given while there was no record.
    void ApplyPending();
    // Counts a finished bot run (the bot calls it through the scene options).
    void CountRun() { ++runs_; }

    nlohmann::json RecordJson() override;
    bool MergeRecord(const nlohmann::json& patch, std::string& error) override;
    nlohmann::json RunJson() override;
    nlohmann::json CardsJson() override;
    nlohmann::json IncubatorJson() override;
    nlohmann::json LobbyJson() override;
    void Restart() override;
    std::vector<std::string> TakeNotes() override;
    std::string SwipeAreaName() override { return "TouchArea"; }
    std::string DragAreaName() override { return "MainPages"; }
    int RunsFinished() override { return runs_; }
    bool Reboot(std::string& error) override;
    bool Save(std::string& error) override;
    bool Clock(double seconds, const std::string& when, std::string& error) override;
    nlohmann::json ExtraDump() override;

private:
    eng::World& world_;
    eng::SceneManager& scenes_;
    int sceneIndex_;
    bool entered_ = false;
    int runs_ = 0;
    std::vector<nlohmann::json> pending_;
};

}  // namespace app
