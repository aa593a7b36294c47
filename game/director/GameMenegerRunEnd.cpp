// GameMeneger: the end of a flight — the squad relay to the next dragon, the
// death panel with its countdown and its two continues, the results that
// bank the run, and the exit from the pause panel that skips them.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/ads/AdsManeger.h"
#include "game/audio/MusicController.h"
#include "game/combat/Abilities.h"
#include "game/combat/CameraController.h"
#include "game/combat/PlayerController.h"
#include "game/director/GameMeneger.h"
#include "game/screens/Screens.h"
#include "game/events/RunEvents.h"
#include "game/persistence/SaveLib.h"
#include "game/progression/EggInventory.h"
#include "game/progression/FormatString.h"
#include "game/ui/PanelMeneger.h"

namespace dl {

namespace {
DataPlayer* Record() { return DataPlayer::dataPlayer.get(); }
} // namespace

int GameMeneger::RunXp(float d) {
    return static_cast<int>(eng::RoundHalfEven(static_cast<double>(d) / static_cast<double>(kDistancePerXp)));
}

void GameMeneger::PauseMoment(PanelMeneger::Moment moment) {
    using Moment = PanelMeneger::Moment;
    if (moment == Moment::Resuming) {
        if (musicController) musicController->NormalMix();
        return;
    }
    const bool shown = moment == Moment::Resumed;
    for (const auto& o : OffWhenDie)
        if (o) o->SetActive(shown);
    if (shown) {
        // The run loop shows the ability button itself once the gauge is full.
        if (SuperGame) SuperGame->SetActive(floatSupers > 1.0f);
    } else if (musicController) {
        musicController->PauseMix();
    }
}

void GameMeneger::DeadDragonVoid() {
    DataPlayer* rec = Record();
    // 1. The continue price, red when the player can't pay it.
    DeathScreen* panel = death.get();
    if (panel) panel->ShowPrice(dimondHeal, rec && rec->Dimonds < dimondHeal);
    // 2. A squad dragon is still waiting: it takes over in flight.
    if (playerController && playerController->Lives > 0) {
        Show(SuperGame, false);
        playerController->Lives -= 1;
        if (virtualCamera) virtualCamera->enabled = false;
        StartCoroutine(Abilities::IEMANYDRAGOND(*this));
        return;
    }
    // 3. The fall slows for a moment (the run's overlay already gone), then
    // the death panel follows.
    for (const auto& o : OffWhenDie) Show(o, false);
    RunEvents::Emit({RunEventKind::SlowMotionStarted});
    StartCoroutine(IEDEATHSLOW());
}

eng::Routine GameMeneger::IEDEATHSLOW() {
    eng::Time::SetTimeScale(kDeathSlowScale);
    co_await eng::WaitForSecondsRealtime(kDeathSlowSeconds);
    // A pause taken meanwhile gives the slow clock back at its resume: the
    // panel waits for it, and the world runs at full speed again either way.
    co_await eng::WaitWhile([] { return eng::Time::timeScale() == 0.0f; });
    eng::Time::SetTimeScale(1.0f);
    OpenDeathPanel();
}

void GameMeneger::OpenDeathPanel() {
    DataPlayer* rec = Record();
    DeathScreen* panel = death.get();
    // The death panel with its countdown; the continue offer only once the
    // tutorial is done (the tutorial's results follow by themselves).
    fillDead = true;
    fd = kDeathCountdown;
    if (panel) panel->ShowCountdown(fd, kDeathCountdown);
    const bool offer = rec && rec->FirstStudy;
    if (panel) panel->Open(offer);
    if (!offer) StartCoroutine(IETIME());
    // 4.
    if (musicController) musicController->PauseMix();
}

void GameMeneger::ContineGame() {
    fillDead = false;
    Show(Blur, false);
    if (results) results->Close();
    if (death) death->Close();
    for (const auto& o : OffWhenDie) Show(o, true);
    if (playerController) playerController->ContineGame();
    if (musicController) musicController->NormalMix();
}

void GameMeneger::ContineGameButton(bool ad) {
    DataPlayer* rec = Record();
    if (!rec || !fillDead) return;  // only while the death panel counts down
    if (ad) {
        // The run goes on only when the ad's reward arrives (AdsManeger).
        if (adsManeger) adsManeger->ShowLiveAd();
        if (death) death->OfferAd(false);
        return;
    }
    if (rec->Dimonds < dimondHeal) return;  // the price already shows in red
    rec->Dimonds -= dimondHeal;
    SaveLib::MarkDirty();
    dimondHeal *= 2;
    ContineGame();
}

void GameMeneger::EndPanelVoid() {
    DataPlayer* rec = Record();
    ResultsScreen* panel = results.get();
    // 1.
    Show(Blur, true);
    fillDead = false;
    if (panel) panel->Open();
    if (death) death->Close();  // the results take the death panel's place, not a place over it
    if (!rec) return;
    // 2.
    const float run = distance;
    if (panel) panel->ShowDistance(static_cast<std::int32_t>(eng::RoundHalfEven(run)));
    // 3. Only a distance strictly above the best is a new record.
    const bool best = run > static_cast<float>(rec->Record);
    if (panel) panel->ShowNewRecord(best);
    if (best) {
        rec->Record = run;
        RunEvents::Emit({RunEventKind::RecordBeaten});
    }
    // 4. The crystals of this run, and of a run left from the pause before it.
    const std::int32_t crystals = DiamondCollected;
    cn = crystals;
    rec->Dimonds += crystals;
    if (panel) panel->ShowCrystals(crystals);
    RunEvents::Emit({RunEventKind::CrystalsBanked, crystals});
    DiamondCollected = 0;
    // 5. Experience waits in Xp until the lobby (GiveXp levels up only there).
    const int xp = RunXp(run);
    xppc = xp;
    if (rec->FirstStudy) {
        GiveXp(xp);
        if (panel) panel->ShowXp(xp);
    } else {
        if (OffWhenDie.size() > 2) Show(OffWhenDie[2], false);
        if (panel) panel->HideXp();
    }
    // 6. An egg, 24 times in 100; always during the tutorial.
    egc = DataPlayer::Egg{};
    const int r = Rng().Range(0, 100);
    if (r > kEggChanceAbove || !rec->FirstStudy) {
        const int kinds = static_cast<int>(EggInventory::EggsStructPrefab.size());
        const int kind = rec->FirstStudy ? (kinds > 0 ? Rng().Range(0, kinds) : 0) : kStudyRunEgg;
        DataPlayer::Egg egg = EggInventory::EggGive(kind);
        if (egg.NameEgg != 0) {
            rec->eggs.push_back(egg);
            egc = egg;
            if (panel) panel->ShowEgg(EggInventory::EggsStructPrefab[static_cast<std::size_t>(kind)].icon);
        }
    }
    // 7.
    SaveLib::MarkDirty();
    if (DeathScreen* d = death.get()) d->HideOffer();
}

eng::Routine GameMeneger::IETIME() {
    co_await eng::WaitForSecondsRealtime(1.0);
    EndPanelVoid();
}

void GameMeneger::ExitOnPlay() {
    // 1. The world stops where it is.
    eng::Time::SetTimeScale(1.0f);
    spawnobjects = false;
    PlayerController* pc = playerController.get();
    if (pc) {
        pc->dragons2Fly = false;
        pc->isMove = false;
        pc->isMoveTarget = false;
    }
    PlayerController::SpeedJobects = 0.0f;
    // 2. A fresh ticker (the routines of the run go).
    StopAllCoroutines();
    StartCoroutine(UpdateReapeat(1.0f));
    // 3.
    if (pc) {
        pc->DisableVoid();
        pc->StopAllCoroutines();
        if (pc->animatorDragon) pc->animatorDragon->SetTrigger(pc->_idIdle);
    }
    fillDead = false;
    // 4. No results: the crystals stay in DiamondCollected for the next ones.
    PanelMeneger* panels = panelMeneger.get();
    if (claimScreen) claimScreen->Block(true);
    claiming = true;
    StartCoroutine(IECALIMREW(0.0f));
    if (panels) panels->ClosePause();
}

} // namespace dl
