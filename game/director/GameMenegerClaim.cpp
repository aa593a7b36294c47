// GameMeneger: the claim of a run's rewards — plain or doubled after an ad —
// and its covered transition (real time throughout) that clears the track,
// reports the run and reopens the lobby, where pending level-ups wait.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/ads/AdsManeger.h"
#include "game/audio/MusicController.h"
#include "game/combat/CameraController.h"
#include "game/combat/PlayerController.h"
#include "game/environment/TimeCycle.h"
#include "game/director/GameMeneger.h"
#include "game/screens/Screens.h"
#include "game/director/GameStart.h"
#include "game/events/RunEvents.h"
#include "game/missions/MissonManager.h"
#include "game/online/OnlineManeger.h"
#include "game/persistence/SaveLib.h"
#include "game/progression/EggInventory.h"
#include "game/progression/InventoryCrad.h"
#include "game/ui/PanelMeneger.h"

namespace dl {

namespace {

// Null when no record is loaded. The callers below check for that, so the lobby can still reopen
// without one.
DataPlayer* Record() { return DataPlayer::dataPlayer.get(); }

constexpr float kLobbyTimeOfDay = 0.35f;
constexpr int kPlayPage = 2;
constexpr int kClaimHint = 7;  // startrocks entry shown after the tutorial's claim

} // namespace

// With an ad, this only asks for it and leaves claiming false, so the reward's later
// ClaimReward(false) gets through and starts the transition. A plain claim sets claiming before
// the routine starts, which stops a second tap at once.
void GameMeneger::ClaimReward(bool ad) {
    // One claim per results panel: a second tap (or a late ad reward) while
    // the transition runs would start it, and its grants, twice.
    if (claiming) return;
    if (ad) {
        if (adsManeger) adsManeger->ShowX2Ad();  // the reward calls GiveX2 and ClaimReward(false)
        return;
    }
    claiming = true;
    if (claimScreen) claimScreen->Block(true);
    StartCoroutine(IECALIMREW(1.0f));
    if (musicController) musicController->PlaySFX(0, 1.0f);
}

// Adds one more share of the run's crystals, experience and egg. The plain claim adds none of
// these itself, so this has to run before ClaimReward(false) and once per ad.
void GameMeneger::GiveX2() {
    DataPlayer* rec = Record();
    if (!rec) return;
    rec->Dimonds += static_cast<std::int32_t>(cn);
    GiveXp(xppc);
    // An egg whose NameEgg is 0 counts as no egg and isn't stored.
    if (egc.NameEgg != 0) rec->eggs.push_back(egc);
}

eng::Routine GameMeneger::IECALIMREW(float tmii) {
    // The panel manager's cover is used when it has one, otherwise the director's own. It is held
    // as a Ref and checked at each use, because the routine spans many frames.
    eng::CanvasGroup* cover = StartGameGroup.get();
    if (PanelMeneger* panels = panelMeneger.get(); panels && panels->StartGameGroup) cover = panels->StartGameGroup.get();
    eng::Ref<eng::CanvasGroup> coverRef(cover);
    // 1.
    if (results) results->PlayClaim(hashT);
    co_await eng::WaitForSecondsRealtime(tmii);
    // 2. The cover fades in over half a second.
    if (coverRef) coverRef->blocksRaycasts = true;
    // Alpha grows by twice the real frame time: frames of 0.02 s add 0.04 each, so about 25 of
    // them fill the half second.
    for (float a = 0.0f; a < 1.0f; a += 2.0f * eng::Time::unscaledDeltaTime()) {
        if (coverRef) coverRef->alpha = a;
        co_await eng::NextFrame();
    }
    // 3.
    if (musicController) musicController->StopMusic();
    // The loop stops before writing 1, so the cover is made fully opaque here. The page jump and
    // everything cleared below then happen unseen.
    if (coverRef) coverRef->alpha = 1.0f;
    if (sp) sp->JumpToPage(kPlayPage);
    co_await eng::WaitForSecondsRealtime(1.0);
    // 4.
    ClaimRewLoading();
    // The opening track is spawned only after ClaimRewLoading, which destroys every child of
    // ParentObjects, the parent that SpawnAt gives to new objects.
    co_await IeStartSpawn();
    // 5.-6.
    co_await eng::WaitForSecondsRealtime(1.0);
    ClaimRew_END_Loading();
    // 7. The cover fades out; the lobby answers as soon as it shows.
    if (coverRef) coverRef->blocksRaycasts = false;
    for (float a = 1.0f; a > 0.0f; a -= 2.0f * eng::Time::unscaledDeltaTime()) {
        if (coverRef) coverRef->alpha = a;
        co_await eng::NextFrame();
    }
    // 8. A second banked level, if any, comes here.
    GiveXp(0);
    // The fade-out loop ends on a small positive alpha, so the last trace of the cover is removed
    // here.
    if (coverRef) {
        coverRef->alpha = 0.0f;
        coverRef->blocksRaycasts = false;
    }
    // Cleared last, so claims stay ignored during the fade-out, when the cover already lets taps
    // through.
    claiming = false;
}

// Puts the run's state back to its lobby values in one call, without a wait, while the cover is
// opaque. Missing references are skipped. The distance has to survive until the report in step 7
// has read it.
void GameMeneger::ClaimRewLoading() {
    DataPlayer* rec = Record();
    PlayerController* pc = playerController.get();
    // 1. The track empties, last child first.
    if (ParentObjects) {
        const auto children = ParentObjects->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) world().Destroy((*it)->gameObject());
    }
    // 2.
    if (results) results->Close();
    if (death) death->Close();
    PlayerController::isDead = false;
    // GameStart holds the starting places of the backdrop, dragon and camera. Without it they stay
    // where the run left them, while the other resets still happen.
    GameStart* start = world().FindObjectOfType<GameStart>(true);
    if (MovingBack && start) MovingBack->SetPosition(start->moveStart);
    if (death) death->OfferAd(true);  // the next run has its ad continue again
    // 3. Power-ups off.
    scoreMultiple = 1.0f;
    PlayerController::Invisible = PlayerController::Rage = PlayerController::Rocket = PlayerController::Magnite = false;
    // The whole vector is replaced, so its size is ten again as well as its values zero.
    floatPowerUp = std::vector<float>(10, 0.0f);
    if (pc) {
        pc->X2Score = false;
        pc->ieragefloat = 1.0f;
        pc->DoubleShoot = false;
        pc->Impossible = false;
        if (pc->colliders) pc->colliders->isTrigger = true;
        if (pc->ShildPatricle) pc->ShildPatricle->Stop();
        for (auto* o : {&pc->RocketObject, &pc->RocketLens, &pc->ScoreObjectPowerUp, &pc->RageObjectPowerUp,
                        &pc->MagtiteObjectPowerUp})
            Show(*o, false);
        for (const auto& icon : UIObjectPowerUps) Show(icon, false);
    }
    // 4. The dragons back at their lobby places.
    if (pc) {
        // Stopped before the fields below are reset, so that none of the dragon's own routines can
        // change them again afterwards.
        pc->StopAllCoroutines();
        pc->isMove = pc->isMoveTarget = pc->dragons2Fly = false;
        pc->isJump = pc->isJumpFly = false;
        pc->yJump = 0.0f;
        if (start) {
            pc->transform()->SetPosition(start->dragonstart);
            pc->transform()->SetRotation(start->dragonstartQ);
        }
        pc->currentTransform = 3;
        for (const auto& shadow : pc->spShadow)
            if (shadow) shadow->gameObject()->SetActive(true);
        // The current dragon's body material is put back only if the lookup finds one; otherwise
        // the material in place stays.
        if (currentDragonData && pc->Dragon1S && pc->FindMaterial)
            if (auto m = pc->FindMaterial(currentDragonData->BodyTexture)) pc->Dragon1S->material = m;
        // The stored places are numbered one behind the dragons: pos1 and qua1 belong to the
        // second, pos2 and qua2 to the third.
        if (pc->Dragon2T) {
            pc->Dragon2T->SetPosition(pc->pos1);
            pc->Dragon2T->SetRotation(pc->qua1);
        }
        if (pc->Dragon3T) {
            pc->Dragon3T->SetPosition(pc->pos2);
            pc->Dragon3T->SetRotation(pc->qua2);
        }
        Show(pc->Dragon2G, SecondDragon);
        Show(pc->Dragon3G, ThirdDragon);
        if (pc->animatorDragon) {
            // Both flags stay true while the track is spawned and the cover waits;
            // ClaimRew_END_Loading clears them again.
            pc->animatorDragon->SetBool(pc->_idDead, true);
            pc->animatorDragon->SetBool(pc->_idIdle, true);
            pc->animatorDragon->SetFloat(pc->_idHorizpntal, 0.0f);
            pc->animatorDragon->SetFloat(pc->_idVertical, 0.0f);
        }
        if (pc->OtherAnimatorDragon) pc->OtherAnimatorDragon->SetTrigger(pc->_idIdle2);
        if (pc->OtherAnimatorDragon2) pc->OtherAnimatorDragon2->SetTrigger(pc->_idIdle3);
        if (pc->JoystickControl) pc->JoystickControl->SetActive(false);
    }
    if (virtualCamera) {
        if (start) virtualCamera->FollowOffset = start->startoffsrt;
        virtualCamera->enabled = true;
    }
    // 5. Menu on, run controls off.
    Show(Blur, false);
    if (menuGroup) {
        menuGroup->alpha = 1.0f;
        menuGroup->blocksRaycasts = true;
    }
    if (ControlGroup) {
        ControlGroup->alpha = 0.0f;
        ControlGroup->blocksRaycasts = false;
    }
    Show(Blizzard, false);
    Show(Stg, false);
    // Stays at 1 through the opening spawn, then ClaimRew_END_Loading sets it to 0 for the lobby.
    PlayerController::SpeedJobects = 1.0f;
    if (timeCycle) {
        timeCycle->StopTime = true;
        timeCycle->TimeSet(kLobbyTimeOfDay);
    }
    // 6.
    if (rec && inventoryCrad) inventoryCrad->UpdateCards(DataPlayer::FromStructMassive(rec->cards));
    if (rec && eggInventory) eggInventory->UpdateCards(rec->eggs);
    UpdateGUI();
    for (const auto& o : OffWhenDie) Show(o, true);
    eng::Time::SetTimeScale(1.0f);
    // 7. The run's report: missions and the season's leaderboard.
    const auto d = static_cast<std::int32_t>(eng::RoundHalfEven(static_cast<float>(distance)));
    // Missions and leaderboard get the same whole number, rounded half to even: 1234.5 is reported
    // as 1234, 1235.5 as 1236.
    RunEvents::Emit({RunEventKind::RunEnded, d});
    OnlineManeger::SendLeaderboard(d);
    // 8.
    distance = 0.0f;
    if (MissonManager* mm = MissonManager::GetMissonManager) mm->UpdateMisson();
    StartCoroutine(LeaderboardUpdate());
}

// Runs still under the cover, once the new track stands, and decides what the player meets in the
// lobby: the tutorial's steps, or the starter pack offer with an ad or the review prompt.
void GameMeneger::ClaimRew_END_Loading() {
    DataPlayer* rec = Record();
    PlayerController* pc = playerController.get();
    // 1.
    PlayerController::SpeedJobects = 0.0f;
    if (claimScreen) claimScreen->Block(false);
    if (pc && pc->animatorDragon) {
        pc->animatorDragon->SetBool(pc->_idIdle, false);
        pc->animatorDragon->SetBool(pc->_idDead, false);
    }
    if (musicController) {
        musicController->NormalMix();
        musicController->RandomMainTheme();
    }
    // 2.
    DayRewardUpdate();
    // Without a record the lobby still opens, but the tutorial, offers and level-ups are passed
    // over.
    if (!rec) {
        MainMenu = true;
        return;
    }
    // 3.-5.
    if (!rec->FirstStudy) {
        // The list may be shorter than eight entries, so the size is checked before entry 7 is
        // read.
        if (startrocks.size() > static_cast<std::size_t>(kClaimHint)) Show(startrocks[kClaimHint], true);
        // A negative studyStep means the steps haven't begun; a later claim during the tutorial
        // leaves the current step alone.
        if (studyStep < 0) ShowStudyStep(0);  // the lobby steps begin
    } else {
        // Comes after DayRewardUpdate, so the daily panel ends hidden whatever that call did, and
        // the pack offer takes its place.
        if (!rec->StartPack) {
            Show(RewDayPanel, false);
            Show(StartPackObject, true);
        }
        // The first claim after the tutorial asks for a review instead of showing an ad. The flag
        // is set as the prompt starts, whatever the answer, so later claims take the ad branch.
        if (rec->Review) {
            if (adsManeger) adsManeger->ShowMenuAd();
        } else {
            rec->Review = true;
            StartCoroutine(IEREVIEW());
            SaveLib::MarkDirty();
        }
    }
    // 6. The lobby shows: the first banked level-up is taken now.
    MainMenu = true;
    GiveXp(0);
}

} // namespace dl
