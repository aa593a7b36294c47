#pragma once
// GameScene — builds the game scene (lobby and flight in one scene) the way
// the editor would: the camera rig, the sun and the day/night cycle, the
// floor and the drifting hills, the five lane points, the dragon with its two
// wingmen, the run director with its template lists and every editor
// reference wired, the lobby and in-run interface, the tutorial overlay, and
// last the start-up (GameStart), which runs with the live record.
//
//   dl::DataPlayer::dataPlayer = ...;                  // the boot's record
//   eng::SceneManager scenes(world);
//   dl::RegisterGameScene(scenes, {.autoplay = false});   // scene 1
//   scenes.LoadScene(1);
//
// Tuning and templates come from data/ (tuning/track.json, tuning/dragon.json,
// tuning/lobby.json, dragons.json, locations.json); a missing or wrong-typed
// field stops the build with a DataError naming the file and the field.
//
// Names a script or test can tap or look for: StartGame (the Play button),
// TpTx (the tutorial overlay's start button, StartStudy), TouchArea (the
// in-run swipe area), SuperGame (the ability button), S1 S2 S3 (boosters on
// the Stg panel), StudyObject, startrocks hints "StudyHint0".."StudyHint8",
// the run's end screens of RunEndScreens.h (DiePanel, EndPanel, …), the header texts DimondsText EnergyText LevelText XpText
// RecordText NameText, and the in-run texts DictanceText Dimondt Healtht
// procentSuper.
#include <cstdint>
#include <functional>
#include <string>

namespace eng {
class SceneManager;
class World;
}  // namespace eng

namespace dl {

struct GameSceneOptions {
    bool autoplay = false;                        // a bot flies the runs (game/bot/AutoPilot.h)
    std::function<void(const std::string&)> report; // the bot's JSON line per run
    std::function<void()> runFinished;              // called once per finished bot run
    std::string botSkill;                           // the bot's skill profile (data/tuning/bot.json "skills"); "" flawless
    bool botStopOnNoEnergy = false;                 // the bot stops when energy can't pay a run, instead of refilling
    std::function<void()> botStopped;               // called when it stops so
    int soundSampleRate = 44100;                    // of the synthesised sounds (lower: the same lengths, less work)
};

inline constexpr int kGameSceneIndex = 1;

void BuildGameScene(eng::World& world, const GameSceneOptions& options);
void RegisterGameScene(eng::SceneManager& scenes, const GameSceneOptions& options, int index = kGameSceneIndex);

} // namespace dl
