// The game scene, built in the order the start-up relies on: the director
// first (its Awake publishes GameMeneger::gm), the screens' components, the
// 3D world, the interface, the bot when asked for, and last GameStart, whose
// Awake runs the start-up with every other object awake.
#include "game/scenes/GameScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/MusicController.h"
#include "game/bot/AutoPilot.h"
#include "game/combat/PlayerController.h"
#include "game/content/CardPortraits.h"
#include "game/scenes/Templates.h"
#include "game/director/FPS.h"
#include "game/director/GameMeneger.h"
#include "game/director/GameStart.h"
#include "game/localization/LangManager.h"
#include "game/localization/TextTranslate.h"
#include "game/missions/MissonManager.h"
#include "game/progression/CardTemplatesFile.h"
#include "game/progression/EggInventory.h"
#include "game/progression/InventoryCrad.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/LobbyKeys.h"
#include "game/scenes/LobbyNav.h"
#include "game/scenes/MissonsPage.h"
#include "game/scenes/NoteLog.h"
#include "game/scenes/RewardsPages.h"
#include "game/scenes/SettingsPage.h"
#include "game/scenes/SceneSound.h"

namespace dl {

namespace {

void BuildDirector(eng::World& w, SceneParts& p, int soundSampleRate) {
    p.director = w.CreateObject("GameMeneger");
    p.gm = p.director->AddComponent<GameMeneger>();
    p.track.ApplyTo(*p.gm);
    p.gm->musicController = BuildMusic(w, p.director, soundSampleRate);
    p.director->AddComponent<MissonManager>();
    p.lang = w.CreateObject("LangManager")->AddComponent<LangManager>();

    p.inventory = w.CreateObject("InventoryCrad")->AddComponent<InventoryCrad>();
    p.gm->inventoryCrad = p.inventory;
    p.eggs = w.CreateObject("EggInventory")->AddComponent<EggInventory>();
    p.gm->eggInventory = p.eggs;

    // The dragon's object now, so that every builder can wire it; its look
    // and points come with the world.
    eng::GameObject* dragon = w.CreateObject("Dragon");
    p.pc = dragon->AddComponent<PlayerController>();
    p.pc->gameMeneger = p.gm;
    p.dragonTuning.ApplyTo(*p.pc);
    p.gm->playerController = p.pc;
}

void WireTemplates(SceneParts& p, const DragonTemplates& dragons) {
    content::TemplateOptions o;
    o.groundY = 0.0f;
    o.pickupY = p.track.lanePoints[0].y;
    o.dragonShotSpeed = p.dragonTuning.dragonShotSpeed;
    o.abilityShotSpeed = p.dragonTuning.abilityShotSpeed;
    o.laneWidth = p.track.lanePoints[1].x - p.track.lanePoints[0].x;
    content::TrackTemplates t = content::BuildTrackTemplates(o);
    t.AddDragonLooks(dragons.cards, dragons.looks);
    t.ApplyTo(*p.gm);
    t.ApplyTo(*p.pc);
    p.pc->BulletPrefab = t.dragonShot;
    p.inventory->FindMaterial = p.pc->FindMaterial;
}

} // namespace

void BuildGameScene(eng::World& world, const GameSceneOptions& options) {
    SceneParts p;
    p.track = TrackTuning::Load();
    p.dragonTuning = DragonTuning::Load();
    p.lobby = LobbyTuning::Load();
    const DragonTemplates dragons = DragonTemplates::Load();

    BuildDirector(world, p, options.soundSampleRate);
    p.inventory->cardsDragons = dragons.cards;
    // The card conversions read the template list while the scene is built.
    InventoryCrad::cardsDragonsUNIVERSALPREFAB = dragons.cards;
    WireTemplates(p, dragons);
    content::EnsureCardPortraits(dragons.cards, dragons.looks);  // the cards' pictures, once a process
    BuildSceneWorld(world, p, dragons.looks);
    BuildSceneInterface(world, p);
    BuildMissonsPage(world, p);
    BuildSettingsPage(world, p);
    BuildRewards(world, p);
    BuildLobbyNav(world, p);  // after every page and window it reaches
    auto* notes = p.canvas->AddComponent<NoteLog>();
    notes->gm = p.gm;
    notes->notePanel = p.notePanel;
    p.canvas->AddComponent<LobbyKeys>()->gm = p.gm;
    // The text bindings exist now: the scene's language manager takes them.
    // (Not FindAllObject: while a reload builds, the old scene's bindings are
    // still in the world.)
    for (TextTranslate* t : p.canvas->GetComponentsInChildren<TextTranslate>(true)) p.lang->textTranlater.push_back(t);

    if (options.autoplay) {
        auto* bot = world.CreateObject("AutoPilot")->AddComponent<AutoPilot>();
        bot->gm = p.gm;
        bot->pc = p.pc;
        bot->joystick = p.joystick;
        bot->tuning = BotFlightTuning::Load();
        bot->skill = BotSkill::Load(options.botSkill);
        bot->stopOnNoEnergy = options.botStopOnNoEnergy;
        bot->stopped = options.botStopped;
        bot->report = options.report;
        bot->runFinished = options.runFinished;
    }

    p.start = world.CreateObject("GameStart")->AddComponent<GameStart>();
    p.start->gm = p.gm;
    p.start->fps_ = p.fps;
    if (p.mapPager) p.start->mapScroll = p.mapPager->GetComponent<eng::PageView>();
    if (p.menuBackground) p.start->menuBackground = p.menuBackground->GetComponent<eng::Image>();
}

void RegisterGameScene(eng::SceneManager& scenes, const GameSceneOptions& options, int index) {
    scenes.Register(index, "Game", [options](eng::World& world) { BuildGameScene(world, options); });
}

} // namespace dl
