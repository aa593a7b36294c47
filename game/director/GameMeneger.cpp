// GameMeneger: creation, the run start and its energy, the per-frame check,
// the lobby header and the one-second ticker.
#include "game/director/GameMeneger.h"
#include "game/screens/DailyScreen.h"
#include "game/screens/Screens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/audio/MusicController.h"
#include "game/combat/Abilities.h"
#include "game/combat/PlayerController.h"
#include "game/localization/LangManager.h"
#include "game/audio/SoundEffects.h"
#include "game/missions/MissionCounters.h"
#include "game/missions/MissonManager.h"
#include "game/online/OnlineManeger.h"
#include "game/persistence/SaveLib.h"
#include "game/progression/EggInventory.h"
#include "game/progression/FormatString.h"
#include "game/progression/InventoryCrad.h"

namespace dl {

namespace {
DataPlayer* Record() { return DataPlayer::dataPlayer.get(); }
} // namespace

void GameMeneger::Show(const eng::Ref<eng::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

void GameMeneger::SetText(const eng::Ref<eng::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

eng::Random& GameMeneger::Rng() const { return world().random(); }

// ---- the screens' windows --------------------------------------------------------

eng::Ref<eng::GameObject> GameMeneger::DiePanel() const { return death ? death->DiePanel : nullptr; }
eng::Ref<eng::GameObject> GameMeneger::DiePanel2() const { return death ? death->DiePanel2 : nullptr; }
eng::Ref<eng::GameObject> GameMeneger::EndPanel() const { return results ? results->EndPanel : nullptr; }
eng::Ref<eng::GameObject> GameMeneger::LevelUpWindow() const { return levelUp ? levelUp->LevelUpWindow : nullptr; }
eng::Ref<eng::GameObject> GameMeneger::Beat() const { return reward ? reward->Beat : nullptr; }
eng::Ref<eng::GameObject> GameMeneger::WindowBuy() const { return purchase ? purchase->WindowBuy : nullptr; }
bool GameMeneger::nt() const { return note && note->Standing(); }

// ---- creation -------------------------------------------------------------------

void GameMeneger::Awake() {
    MainMenu = true;
    gm = this;
    ParentObjects = ParentObjectsReference;
    // The leaderboard code is static; it reaches the rows' container and
    // template through these copies.
    LeaderboardContentStatic = LeaderboardContent;
    LeaderboardRowStatic = LeaderboardRow;
    OnlineManeger::onBoardFetched = [] { InstatiteLeaderboard(); };
    OnlineManeger::onBoardState = [this](bool available) { ShowLeaderboard(available); };
    OnlineManeger::onOwnRow = [this](int position, int level, const std::string& name, const std::string& score) {
        if (listMe) listMe->UpdateList(position, level, name, score);
    };
    ShowLeaderboard(OnlineManeger::boardAvailable);
    InventoryCrad::OpenSeats = [this] { return ThirdDragon ? 3 : SecondDragon ? 2 : 1; };
    // What the run reports reaches the mission counters and the effect players.
    missionLink_ = MissionCounters::Connect();
    soundLink_ = SoundEffects::Connect([this] { return musicController.get(); });
    saveHook_ = SaveLib::AttachFrameEnd(world());  // a marked record is written once a frame
}

void GameMeneger::Start() {
    // Awake may run while the object is still being built; the refresh
    // routine needs a live object, so it starts here.
    StartCoroutine(LeaderboardUpdate());
}

void GameMeneger::OnDestroy() {
    missionLink_.Release();
    soundLink_.Release();
    world().RemoveFrameHook(saveHook_);
    SaveLib::FlushIfDirty();  // the scene's end: a pending change is written at once
    if (gm == this) {
        gm = nullptr;
        ParentObjects = nullptr;
        LeaderboardContentStatic = nullptr;
        LeaderboardRowStatic = eng::Template();
        OnlineManeger::onBoardFetched = nullptr;
        OnlineManeger::onBoardState = nullptr;
        OnlineManeger::onOwnRow = nullptr;
        InventoryCrad::OpenSeats = nullptr;
    }
}

void GameMeneger::OnApplicationPause(bool paused) {
    if (paused) OnlineManeger::SaveApperiance();
    if (paused) SaveLib::SaveNow();  // going to the background may be the last chance
}

// ---- run start -------------------------------------------------------------------------

int GameMeneger::RunCost() const { return 1 + (SecondDragon ? 1 : 0) + (ThirdDragon ? 1 : 0); }

void GameMeneger::StartGame() {
    DataPlayer* rec = Record();
    if (!rec) return;
    const int cost = RunCost();
    // 1. Not enough energy: say so and open the shop; nothing is spent.
    if (rec->Energy < cost) {
        NoteText(LangManager::localizator.UI[57]);  // "Lack Of Energy"
        TapValute();
        return;
    }
    // 2.-5.
    Show(SuperGame, false);
    dimondHeal = 1000;
    rec->Energy -= cost;
    SaveLib::MarkDirty();
    Show(EnegryMinus, true);
    // 6.
    StartCoroutine(IESTARTGAME());
    if (playerController) playerController->StartMove();
    if (musicController) musicController->RandomBattleTheme();
    MainMenu = false;
}

eng::Routine GameMeneger::IESTARTGAME() {
    const bool studyDone = Record() && Record()->FirstStudy;
    float i = 1.0f;
    if (menuGroup) menuGroup->blocksRaycasts = false;
    for (;;) {
        if (i <= 0.0f) break;
        if (studyDone && menuGroup) menuGroup->alpha = i;
        if (ControlGroup) ControlGroup->alpha = 1.0f - i;
        // A quarter-second fade on real time, one step per frame.
        const float dt = eng::Time::unscaledDeltaTime();
        i -= 4.0f * dt;
        co_await eng::WaitForSecondsRealtime(dt);
    }
    if (ControlGroup) ControlGroup->blocksRaycasts = true;
    if (studyDone) {
        if (menuGroup) menuGroup->alpha = 0.0f;
    } else {
        Show(rwww, false);
    }
    if (ControlGroup) ControlGroup->alpha = 1.0f;
    Show(EnegryMinus, false);
    RunEvents::Emit({RunEventKind::RunStarted});
}

// ---- each frame -------------------------------------------------------------------------

void GameMeneger::Update() {
    if (fillDead) {
        if (fd > 0.0f) fd -= eng::Time::deltaTime();
        if (DeathScreen* d = death.get(); d && d->sliderDead) d->sliderDead->SetValueWithoutNotify(fd);
        if (fd <= 0.0f) EndPanelVoid();
    }
    // The in-run display shows while a run has distance, the game runs and
    // the death panel is closed - nor the results, which take the death
    // panel's place here and would show the counter through their dimmed backdrop.
    if (!OffWhenDie.empty() && OffWhenDie[0]) {
        const bool covered = (death && death->IsOpen()) || (results && results->IsOpen());
        OffWhenDie[0]->SetActive(distance > 0.0f && eng::Time::timeScale() > 0.0f && !covered);
    }
}

// ---- the lobby header -----------------------------------------------------------------------

void GameMeneger::UpdateGUI() {
    DataPlayer* rec = Record();
    if (!rec) return;
    HeaderScreen* h = header.get();
    if (h) h->ShowFigures(*rec);
    if (MissonManager::GetMissonManager) MissonManager::GetMissonManager->UpdateMisson();
    if (h) h->ShowBadges(*rec);

    ChestUpdate();

    // The map's locks: shown, then lifted by level.
    for (const auto& lock : BlockMap) Show(lock, true);
    if (rec->Level >= LocationUnlockLevel(1) && BlockMap.size() > 0) Show(BlockMap[0], false);
    if (rec->Level >= LocationUnlockLevel(2) && BlockMap.size() > 1) Show(BlockMap[1], false);
}

// ---- the one-second ticker ---------------------------------------------------------------------

void GameMeneger::TickOnce(float time) {
    DataPlayer* rec = Record();
    if (!rec) return;
    // 1. Eggs in the incubator.
    if (eggInventory) eggInventory->UpdateTime(time);

    // 2. Energy: one point per timeEnergy seconds up to the cap; a count
    // above the cap (from rewards) is left alone.
    if (rec->Energy < rec->EnergyMax) {
        if (rec->ftime > 0.0) {
            rec->ftime -= time;
        } else {
            rec->ftime = timeEnergy;
            rec->Energy += 1;
            UpdateGUI();
        }
        if (HeaderScreen* h = header.get()) h->ShowEnergyTimer(rec->Energy < rec->EnergyMax, rec->ftime);
    } else {
        rec->ftime = timeEnergy;
        if (HeaderScreen* h = header.get()) h->ShowEnergyTimer(false, 0.0);
    }

    // 3. Daily missions.
    rec->timeGiveMisson -= time;
    if (HeaderScreen* h = header.get()) h->ShowMissionTime(rec->timeGiveMisson);
    if (rec->timeGiveMisson <= 0.0) {
        if (auto* mm = MissonManager::GetMissonManager) {
            mm->NewMissons();
            mm->UpdateMisson();
        }
    }

    // 4. Daily reward.
    const bool dayWaiting = rec->timeDayReward > 0.0;
    rec->timeDayReward -= time;
    if (HeaderScreen* h = header.get(); h && rec->timeDayReward <= 0.0) h->ShowDayRewardNote();
    // The wait just ended: the panel's tiles show the day due (it opens by itself only at the next settling).
    if (DailyScreen* d = daily.get(); d && dayWaiting && rec->timeDayReward <= 0.0) d->ShowCycle(rec->LastDay, true);

    // 5. Season.
    if (HeaderScreen* h = header.get()) h->ShowSeasonTime(OnlineManeger::timeToEndSession);
    if (rec->lastSeson == 0) {
        rec->lastSeson = OnlineManeger::CurrentSeson;
        StartCoroutine(OnlineManeger::IESESON());
        StartCoroutine(LeaderboardUpdate());
    }
    if (OnlineManeger::timeToEndSession <= 0.0 || rec->lastSeson < OnlineManeger::CurrentSeson) {
        if (HeaderScreen* h = header.get()) h->ShowSeasonTime(0.0);
        GiveSesonReward();
    }
    OnlineManeger::timeToEndSession -= time;

    // 6.
    if (HeaderScreen* h = header.get()) h->ShowDayRewardTime(rec->timeDayReward);
}

eng::Routine GameMeneger::UpdateReapeat(float time) {
    TickOnce(time);
    // Game time: the ticker halts while the time scale is 0 (the pause).
    co_await eng::WaitForSeconds(time);
    StartCoroutine(UpdateReapeat(time));
}

// ---- abilities ------------------------------------------------------------------------------

void GameMeneger::SuperSpecialUse() { Abilities::SuperSpecialUse(*this); }

} // namespace dl
