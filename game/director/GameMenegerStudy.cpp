// GameMeneger: the one open card or egg menu, and the tutorial's lobby steps
// after the guided run — an egg into seat 1, its 5-second hatch, the new
// dragon into squad place 1 — ending in the first real run, after which the
// record is saved for the first time.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/director/GameMeneger.h"
#include "game/localization/LangManager.h"
#include "game/persistence/SaveLib.h"
#include "game/progression/Card.h"
#include "game/progression/EggInventory.h"
#include "game/progression/InventoryCrad.h"

namespace dl {

namespace {

constexpr int kSquadPage = 1;
constexpr int kIncubatorPage = 3;
constexpr int kSeatHint = 8;      // startrocks entry: the seat is ready
constexpr int kClaimHint = 7;
enum Step : int { kSelectEgg, kTakeSelectEgg, kSeatChoice, kStudyOpen, kTake1, kTake2, kTake3, kStudyEnd };

DataPlayer* Record() { return DataPlayer::dataPlayer.get(); }

bool InTutorial() { return Record() && !Record()->FirstStudy; }

} // namespace

void GameMeneger::BlockCard(Card* cardSome) { OpenMenus::Block(cardSome ? cardSome->Menu() : nullptr, nullptr); }

void GameMeneger::BlockCard(EggUI* cardSome) { OpenMenus::Block(nullptr, cardSome ? cardSome->Info.get() : nullptr); }

void GameMeneger::OutputBlock() { OpenMenus::OutputBlock(); }

void GameMeneger::ShowStudyStep(int step) {
    // The guided run's hints (0 to 6) have done their work once the lobby steps begin.
    if (step == kSelectEgg)
        for (std::size_t i = 0; i < startrocks.size() && i <= 6; ++i) Show(startrocks[i], false);
    studyStep = step;
    for (std::size_t i = 0; i < StudySteps.size(); ++i) Show(StudySteps[i], static_cast<int>(i) == step);
}

// The level-up egg: at list position 1 after the run's egg, or later when
// the x2 claim added a second run egg; a list with one egg offers that one.
namespace {
EggUI* StudyEgg(EggInventory* eggs) {
    if (!eggs) return nullptr;
    for (int i = 0; EggUI* e = eggs->eggIndex(i); ++i)
        if (e->cardData.UNIVERSAL_ID == GameMeneger::kStudyLevelEgg) return e;
    if (EggUI* e = eggs->eggIndex(1)) return e;
    return eggs->eggIndex(0);
}
} // namespace

void GameMeneger::SelectEgg() {
    if (!InTutorial() || studyStep != kSelectEgg) return;
    EggInventory::timeOpenn = eggInventory ? eggInventory->timeOpenInstatiate : 0.0f;
    if (sp) sp->GoToPage(kIncubatorPage);
    if (startrocks.size() > static_cast<std::size_t>(kClaimHint)) Show(startrocks[kClaimHint], false);
    EggUI* egg = StudyEgg(eggInventory.get());
    if (!egg) return;
    egg->Tap();
    ShowStudyStep(kTakeSelectEgg);
}

void GameMeneger::TakeSelectEgg() {
    if (!InTutorial() || studyStep != kTakeSelectEgg || !eggInventory) return;
    EggUI* egg = StudyEgg(eggInventory.get());
    if (!egg) return;
    egg->TakeCard();
    if (!eggInventory->MoveCard) return;
    // Only seat 1 is offered while the tutorial leads.
    for (std::size_t i = 1; i < eggInventory->SeatButtons.size(); ++i) Show(eggInventory->SeatButtons[i], false);
    ShowStudyStep(kSeatChoice);
}

void GameMeneger::SwappTT() {
    // Also when the player seated the egg by hand before the overlay asked.
    if (!InTutorial() || studyStep < kSelectEgg || studyStep > kSeatChoice) return;
    ShowStudyStep(kStudyOpen + 100);  // no step button until the egg is ready
    StartCoroutine(IER22());
}

eng::Routine GameMeneger::IER22() {
    co_await eng::WaitForSecondsRealtime(0.5);
    NoteText(LangManager::localizator.UI[58]);  // "Wait a little"
    co_await eng::WaitForSecondsRealtime(5.0);
    if (startrocks.size() > static_cast<std::size_t>(kSeatHint)) Show(startrocks[kSeatHint], true);
    if (eggInventory)
        for (const auto& b : eggInventory->SeatButtons) Show(b, true);
    ShowStudyStep(kStudyOpen);
}

void GameMeneger::StudyOpen() {
    DataPlayer* rec = Record();
    if (!InTutorial() || studyStep != kStudyOpen || !eggInventory || !rec) return;
    // Seat 1, or whichever seat the player chose by hand; a seat the player
    // opened by hand already leaves nothing to open.
    int seat = -1;
    for (std::size_t i = 0; i < rec->EggsSiting.size() && seat < 0; ++i)
        if (rec->EggsSiting[i].sitting) seat = static_cast<int>(i);
    if (seat >= 0) {
        eggInventory->ButtonOpenEgg(seat);
        if (rec->EggsSiting[static_cast<std::size_t>(seat)].sitting) return;  // not ready yet, or a reveal runs
    }
    if (startrocks.size() > static_cast<std::size_t>(kSeatHint)) Show(startrocks[kSeatHint], false);
    // A hatched copy of the dragon that leads already leaves nothing to move.
    ShowStudyStep(inventoryCrad && inventoryCrad->eggIndex(0) ? kTake1 : kStudyEnd);
}

void GameMeneger::StidyTakeDragon() {
    if (!InTutorial() || studyStep != kTake1 || !inventoryCrad) return;
    Card* card = inventoryCrad->eggIndex(0);
    if (!card) return;
    if (sp) sp->GoToPage(kSquadPage);
    card->Tap();
    ShowStudyStep(kTake2);
}

void GameMeneger::StidyTakeDragon2() {
    if (!InTutorial() || studyStep != kTake2 || !inventoryCrad) return;
    Card* card = inventoryCrad->eggIndex(0);
    if (!card) return;
    card->TakeCard();
    if (!inventoryCrad->MoveCard) return;
    ShowStudyStep(kTake3);
}

void GameMeneger::StidyTakeDragon3() {
    if (!InTutorial() || studyStep != kTake3 || !inventoryCrad) return;
    if (inventoryCrad->m) return;
    inventoryCrad->SwapingCard(0);
    if (!inventoryCrad->m) return;
    ShowStudyStep(kStudyEnd);
}

void GameMeneger::StudyEnd() {
    DataPlayer* rec = Record();
    if (!InTutorial() || studyStep != kStudyEnd || !rec) return;
    if (inventoryCrad && inventoryCrad->m) return;  // the card is still flying into place 1
    rec->FirstStudy = true;
    ShowStudyStep(-1);
    Show(StudyObject, false);
    Show(rwww, true);
    SaveLib::MarkDirty();
    StartGame();
}

} // namespace dl
