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

void GameMeneger::DeadDragonVoid() {
    DataPlayer* rec = Record();
    // 1. The continue price, red when the player can't pay it.
    if (DimondBuyText) {
        DimondBuyText->text = std::to_string(static_cast<std::int32_t>(dimondHeal));
        const bool short_ = rec && rec->Dimonds < dimondHeal;
        DimondBuyText->color = short_ ? eng::Color::red : eng::Color::white;
    }
    // 2. A squad dragon is still waiting: it takes over in flight.
    if (playerController && playerController->Lives > 0) {
        Show(SuperGame, false);
        playerController->Lives -= 1;
        if (virtualCamera) virtualCamera->enabled = false;
        StartCoroutine(Abilities::IEMANYDRAGOND(*this));
        return;
    }
    // 3. The death panel with its countdown; the continue offer only once
    // the tutorial is done (the tutorial's results follow by themselves).
    fillDead = true;
    fd = kDeathCountdown;
    if (sliderDead) {
        sliderDead->maxValue = kDeathCountdown;
        sliderDead->SetValueWithoutNotify(fd);
    }
    for (const auto& o : OffWhenDie) Show(o, false);
    Show(DiePanel, true);
    if (rec && rec->FirstStudy) Show(DiePanel2, true);
    else StartCoroutine(IETIME());
    // 4.
    if (musicController) musicController->PauseMix();
}

void GameMeneger::ContineGame() {
    fillDead = false;
    Show(Blur, false);
    Show(EndPanel, false);
    Show(DiePanel, false);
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
        Show(AdFroom, false);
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
    // 1.
    Show(EggObj, false);
    Show(Blur, true);
    fillDead = false;
    Show(EndPanel, true);
    if (!rec) return;
    // 2.
    const float run = distance;
    SetText(DistanceEndText, FormatString::NumberString(static_cast<std::int32_t>(eng::RoundHalfEven(run))) + "m");
    // 3. Only a distance strictly above the best is a new record.
    if (run > static_cast<float>(rec->Record)) {
        Show(NewRecord, true);
        rec->Record = run;
        RunEvents::Emit({RunEventKind::RecordBeaten});
    } else {
        Show(NewRecord, false);
    }
    // 4. The crystals of this run, and of a run left from the pause before it.
    const std::int32_t crystals = DiamondCollected;
    cn = crystals;
    rec->Dimonds += crystals;
    SetText(DimondCollectedText, FormatString::NumberString(crystals));
    RunEvents::Emit({RunEventKind::CrystalsBanked, crystals});
    DiamondCollected = 0;
    // 5. Experience waits in Xp until the lobby (GiveXp levels up only there).
    const int xp = RunXp(run);
    xppc = xp;
    if (rec->FirstStudy) {
        Show(xPObj, xp > 0);
        GiveXp(xp);
        std::string gained = "+";
        gained += std::to_string(xp);
        gained += " XP";
        SetText(XpCollected, gained);
    } else {
        if (OffWhenDie.size() > 2) Show(OffWhenDie[2], false);
        Show(xPObj, false);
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
            Show(EggObj, true);
            if (EggIcon) EggIcon->sprite = EggInventory::EggsStructPrefab[static_cast<std::size_t>(kind)].icon;
        }
    }
    // 7.
    SaveLib::MarkDirty();
    Show(DiePanel2, false);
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
    if (panels && panels->backgoudn) panels->backgoudn->raycastTarget = true;
    claiming = true;
    StartCoroutine(IECALIMREW(0.0f));
    if (panels) panels->ClosePause();
}

} // namespace dl
