// GameMeneger: the resource grant with its reward popup, and the crystal
// purchase window that everything sold for crystals goes through.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/audio/MusicController.h"
#include "game/director/GameMeneger.h"
#include "game/screens/Screens.h"
#include "game/localization/LangManager.h"
#include "game/persistence/SaveLib.h"
#include "game/progression/FormatString.h"

namespace dl {

namespace {

// Credits resources to the player's record and then announces them, and passes crystal purchases
// to the purchase window. GiveBeautifulResorse joins AddResource, which changes the record, to
// ShowResource, which opens the popup and plays the sound. BuyItem hands the window a callback
// that delivers the goods; BuyEnergy, for example, passes one that leads back to
// GiveBeautifulResorse. AddResource does not mark the save itself: PurchaseMade does that for
// purchases, and OpenChest and TapDayReward save after their grants.
DataPlayer* Record() { return DataPlayer::dataPlayer.get(); }

// Row of the localized UI table that PurchaseLacking shows as a note.
constexpr int kLackingCrystalsRow = 59;

bool IsBooster(int idRes) { return idRes == 8 || idRes == 9 || idRes == 10; }

} // namespace

// ---- the reward popup -------------------------------------------------------------------------

int GameMeneger::ResourceIconIndex(int idRes, int count) { return RewardScreen::ResourceIconIndex(idRes, count); }

int GameMeneger::ResourceMaterialIndex(int idRes, int count) { return RewardScreen::ResourceMaterialIndex(idRes, count); }

void GameMeneger::GiveBeautifulResorse(int idRes, SafeInt count) {
    // The record is credited before the popup, so a missing reward screen costs the player
    // nothing.
    AddResource(idRes, count);
    ShowResource(idRes, count);
}

void GameMeneger::AddResource(int idRes, std::int32_t n) {
    DataPlayer* rec = Record();
    if (!rec) return;
    switch (idRes) {
    case 1: rec->Dimonds += n; break;
    // With a cap of 32, a stock of 30 plus 10 becomes 40, and LevelUp leaves such a surplus alone.
    case 2: rec->Energy += n; break;  // never clipped to the cap
    case 8: rec->MagniteCount += n; break;
    case 9: rec->RocketCount += n; break;
    case 10: rec->X2Count += n; break;
    default: break;  // 3..7: the popup only
    }
    UpdateGUI();
}

void GameMeneger::ShowResource(int idRes, std::int32_t n) {
    if (!Record()) return;
    RewardScreen* popup = reward.get();
    if (popup) popup->Lock();
    // Boosters sound the clip here and again after the popup opens; other kinds sound it once.
    if (IsBooster(idRes) && musicController) musicController->PlaySFX(0, 1.0f);
    if (popup) popup->Open(idRes, n);
    if (musicController) musicController->PlaySFX(0, 1.0f);
}

void GameMeneger::OffBeat() {
    if (reward) reward->Close();
}

eng::Routine GameMeneger::IEBEAT() {
    if (reward) co_await reward->IEBEAT();
}

// ---- the purchase window ------------------------------------------------------------------------

void GameMeneger::BuyItem(const std::string& nameItem, const std::string& readerItem, SafeInt dimond,
                          SafeInt countItem, CallBuyVoid outputMethod, int callId) {
    // Without a purchase window the request ends here and outputMethod is dropped uncalled.
    if (purchase) purchase->Open(nameItem, readerItem, dimond, countItem, std::move(outputMethod), callId);
}

void GameMeneger::IETapBuy() {
    if (purchase) purchase->Confirm();  // PurchaseLacking or PurchaseMade
}

void GameMeneger::PurchaseLacking() { NoteText(LangManager::localizator.UI[kLackingCrystalsRow]); }

void GameMeneger::PurchaseMade() {
    UpdateGUI();
    SaveLib::MarkDirty();
    if (musicController) musicController->PlaySFX(0, 1.0f);
}

} // namespace dl
