// GameMeneger: the resource grant with its reward popup, and the crystal
// purchase window that everything sold for crystals goes through.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/audio/MusicController.h"
#include "game/director/GameMeneger.h"
#include "game/localization/LangManager.h"
#include "game/persistence/SaveLib.h"
#include "game/progression/FormatString.h"

namespace dl {

namespace {

DataPlayer* Record() { return DataPlayer::dataPlayer.get(); }

constexpr double kPopupLock = 0.5;  // seconds of real time before the popup may close
constexpr int kLackingCrystalsRow = 59;

bool IsBooster(int idRes) { return idRes == 8 || idRes == 9 || idRes == 10; }

} // namespace

// ---- the reward popup -------------------------------------------------------------------------

int GameMeneger::ResourceIconIndex(int idRes, int count) {
    if (idRes == 1) {
        if (count <= 10000) return 0;
        if (count <= 25000) return 1;
        if (count <= 85000) return 2;
        if (count <= 195000) return 3;
        if (count <= 1100000) return 4;
        return -1;
    }
    if (idRes == 2 || idRes == 3) {
        if (count <= 10) return 5;
        if (count <= 35) return 6;
        if (count <= 100) return 7;
        return -1;
    }
    return idRes;
}

int GameMeneger::ResourceMaterialIndex(int idRes, int count) {
    if (idRes == 1) return 0;
    if (idRes == 2 || idRes == 3) return (count > 35 && count <= 100) ? idRes : idRes - 1;
    return idRes - 5;
}

void GameMeneger::GiveBeautifulResorse(int idRes, SafeInt count) {
    DataPlayer* rec = Record();
    if (!rec) return;
    const std::int32_t n = count;
    // 1.-2.
    ntt = true;
    switch (idRes) {
    case 1: rec->Dimonds += n; break;
    case 2: rec->Energy += n; break;  // never clipped to the cap
    case 8: rec->MagniteCount += n; break;
    case 9: rec->RocketCount += n; break;
    case 10: rec->X2Count += n; break;
    default: break;  // 3..7: the popup only
    }
    if (IsBooster(idRes) && musicController) musicController->PlaySFX(0, 1.0f);
    // 3.-4.
    UpdateGUI();
    StartCoroutine(IEBEAT());
    for (const auto& icon : idResSprite) Show(icon, false);
    // 5.-7.
    const int material = ResourceMaterialIndex(idRes, n);
    if (BgRes && material >= 0 && material < static_cast<int>(MaterialsRes.size()))
        BgRes->material = MaterialsRes[static_cast<std::size_t>(material)];
    SetText(CountResorce, FormatString::NumberString(n));
    const int icon = ResourceIconIndex(idRes, n);
    if (icon >= 0 && icon < static_cast<int>(idResSprite.size())) Show(idResSprite[static_cast<std::size_t>(icon)], true);
    // 8.
    Show(Beat, true);
    if (musicController) musicController->PlaySFX(0, 1.0f);
}

eng::Routine GameMeneger::IEBEAT() {
    co_await eng::WaitForSecondsRealtime(kPopupLock);
    ntt = false;
}

void GameMeneger::OffBeat() {
    if (!ntt) Show(Beat, false);
}

// ---- the purchase window ------------------------------------------------------------------------

void GameMeneger::BuyItem(const std::string& nameItem, const std::string& readerItem, SafeInt dimond,
                          SafeInt countItem, CallBuyVoid outputMethod, int callId) {
    DataPlayer* rec = Record();
    // 1.-2. A new purchase replaces the pending one.
    SetText(countText, FormatString::NumberString(dimond));
    SetText(readerText, readerItem);
    SetText(BuyNameText, nameItem);
    Delegats = std::move(outputMethod);
    buyingInt = static_cast<std::int32_t>(dimond);
    isad = callId;
    cds = countItem;
    // 3.-4.
    if (countText) countText->color = (rec && rec->Dimonds < dimond) ? eng::Color::red : eng::Color::white;
    Show(WindowBuy, true);
}

void GameMeneger::IETapBuy() {
    DataPlayer* rec = Record();
    if (!rec) return;
    // 1. Too few crystals: say so; the window stays and nothing changes.
    if (rec->Dimonds < buyingInt) {
        NoteText(LangManager::localizator.UI[kLackingCrystalsRow]);
        return;
    }
    // 2.-3.
    Show(WindowBuy, false);
    rec->Dimonds -= static_cast<std::int32_t>(buyingInt);
    CallBuyVoid callback = Delegats;  // the callback may open another purchase
    if (callback) callback(isad, cds);
    // 4.
    UpdateGUI();
    SaveLib::MarkDirty();
    if (musicController) musicController->PlaySFX(0, 1.0f);
}

} // namespace dl
