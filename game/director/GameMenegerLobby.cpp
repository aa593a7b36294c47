// GameMeneger: operations of lobby screens: the note, the shop shortcut and
// the guided run. The chest, daily and season rewards are in
// GameMenegerRewards.cpp, the reward popup and the purchase window in
// GameMenegerGrants.cpp, the level-up in GameMenegerLevel.cpp.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/director/GameMeneger.h"
#include "game/screens/Screens.h"
#include "game/localization/LangManager.h"
#include "game/progression/EggInventory.h"

namespace dl {

void GameMeneger::NoteText(const std::string& text) {
    if (note) note->Show(text);  // a note already showing: the new one is dropped, not queued
}

void GameMeneger::TapValute() {
    if (sp) sp->GoToPage(0);
    if (scrollRectShop) scrollRectShop->SetVerticalNormalizedPosition(0.0f);
}

// ---- the guided run -----------------------------------------------------------------------

void GameMeneger::StartStudy() {
    if (stdy) return;
    tv1 = true;
    stdy = true;
    Show(TpTx, false);
    if (DataPlayer::dataPlayer) DataPlayer::dataPlayer->Energy = 32;
    Show(titleFir, false);
    StartGame();
    StartCoroutine(IESTUDY());
}

eng::Routine GameMeneger::IESTUDY() {
    auto hint = [this](int i, bool on) {
        if (i < static_cast<int>(startrocks.size())) Show(startrocks[static_cast<std::size_t>(i)], on);
    };
    co_await eng::WaitForSecondsRealtime(3.0);
    // Three freezes, each waiting for its move; the swipe input sets the
    // time scale back to 1, and only then does the scaled wait run.
    eng::Time::SetTimeScale(0.0f);
    EggInventory::timeOpenn = kStudyIncubation;  // every egg made from now on incubates 5 seconds
    mv1 = true;
    hint(4, true);
    spawnPowerUp_STUDY = false;
    spawnObject_STUDY = false;
    co_await eng::WaitForSeconds(2.0);

    eng::Time::SetTimeScale(0.0f);
    mv2 = true;
    hint(5, true);
    static const int kF = eng::Animator::StringToHash("f");
    static const int kA = eng::Animator::StringToHash("a");
    if (arrow2) arrow2->SetBool(kF, true);
    co_await eng::WaitForSeconds(2.9);

    eng::Time::SetTimeScale(0.0f);
    mv3 = true;
    hint(6, true);
    if (arrow3) arrow3->SetBool(kA, true);
    co_await eng::WaitForSeconds(2.0);

    normMove = true;
    NoteText(LangManager::localizator.UI[12]);  // "Excellent"
    spawnEnemy_STUDY = false;
    if (header) Show(header->recordt, true);
    for (int i = 2; i <= 4; ++i)
        if (i < static_cast<int>(OffWhenDie.size())) Show(OffWhenDie[static_cast<std::size_t>(i)], true);
    co_await eng::WaitForSeconds(3.5);
    NoteText(LangManager::localizator.UI[90]);  // "Dragon shoots itself"
}

} // namespace dl
