// GameMeneger: the shop's booster sales, the start and level-up packs earned
// by an ad, and the in-app review prompt.
#include <exception>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Backend.h"
#include "engine/services/Services.h"
#include "game/ads/AdsManeger.h"
#include "game/director/GameMeneger.h"
#include "game/localization/LangManager.h"
#include "game/persistence/SaveLib.h"
#include "game/progression/EggInventory.h"
#include "game/progression/ShopOffers.h"

namespace dl {

namespace {

DataPlayer* Record() { return DataPlayer::dataPlayer.get(); }

enum Row : int { kReviewTitle = 250, kReviewRate = 251, kReviewLater = 252 };

// The review service's answers may come after IEREVIEW is gone (a scene
// load): they write into this shared state, never into the routine.
struct ReviewFlow {
    bool requested = false, ok = false, ended = false;
    eng::ReviewInfo info;
    int stars = 0;
};

} // namespace

// ---- the shop's boosters -----------------------------------------------------------------------

void GameMeneger::IEShopBuyItem(int id) {
    const ShopOffer* o = FindShopOffer(ShopKind::Booster, id);
    if (!o) return;
    const auto& ui = LangManager::localizator.UI;
    BuyItem(ui[o->titleRow], ui[o->questionRow], o->price, o->amount,
            [g = eng::Ref<GameMeneger>(this)](int s, SafeInt c) {
                if (g) g->StartCoroutine(g->IEgiveItem(s, c));
            },
            id);
}

// ---- the packs -----------------------------------------------------------------------------------

void GameMeneger::GiveStartPack() {
    try {
        DataPlayer* rec = Record();
        const bool grant = rec && !rec->StartPack;
        if (grant) {
            // The whole pack in this one step: a close or a scene change
            // before the frame's end saves none of it, after it all of it.
            if (eggInventory) eggInventory->HatchNow(kPackEggs, kStartPackEggKind);
            AddResource(1, kPackCrystals);
            rec->RocketCount += kPackBoosters;
            rec->StartPack = true;
            SaveLib::MarkDirty();
        }
        StartCoroutine(IESTARTPACK(grant));
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("start pack: ") + e.what());
    }
}

eng::Routine GameMeneger::IESTARTPACK(bool granted) {
    co_await eng::WaitForSecondsRealtime(1.0);
    if (granted) {
        if (eggInventory) eggInventory->RevealGranted();
        ShowResource(1, kPackCrystals);
    }
    Show(StartPackObject, false);
}

void GameMeneger::GiveLevelUpPack() {
    DataPlayer* rec = Record();
    if (!rec) return;
    AddResource(1, kPackCrystals);
    if (eggInventory) eggInventory->HatchNow(kPackEggs);
    rec->MagniteCount += kPackBoosters;
    SaveLib::MarkDirty();
    StartCoroutine(IELevelUpPack());
}

eng::Routine GameMeneger::IELevelUpPack() {
    co_await eng::WaitForSecondsRealtime(1.0);
    ShowResource(1, kPackCrystals);
    if (eggInventory) eggInventory->RevealGranted();
    Show(UniversalAd, false);
    co_await eng::WaitForSecondsRealtime(kPackGuardSeconds);
    if (adsManeger) adsManeger->giver2 = false;  // the next level-up's pack can be earned
}

// ---- the review prompt ---------------------------------------------------------------------------

eng::Routine GameMeneger::IEREVIEW() {
    eng::Review& review = eng::Services::review();
    const auto& ui = LangManager::localizator.UI;
    review.SetTexts({ui[kReviewTitle], ui[kReviewRate], ui[kReviewLater]});
    auto flow = std::make_shared<ReviewFlow>();
    review.RequestReviewFlow([flow](bool ok, eng::ReviewInfo info) {
        flow->requested = true;
        flow->ok = ok;
        flow->info = info;
    });
    while (!flow->requested) co_await eng::NextFrame();
    if (!flow->ok) co_return;  // a failed request ends the prompt silently
    review.LaunchReviewFlow(flow->info, [flow](int stars) {
        flow->stars = stars;
        flow->ended = true;
    });
    while (!flow->ended) co_await eng::NextFrame();
    if (flow->stars <= 0) co_return;
    if (eng::Prefs* prefs = eng::Services::prefs()) {
        prefs->SetInt(kReviewRatingKey, flow->stars);
        try {
            prefs->Save();
        } catch (const std::exception& e) {
            eng::Log::Warning(std::string("review: the rating was not stored: ") + e.what());
        }
    }
    if (eng::Backend* backend = eng::Services::backend(); backend && backend->IsLoggedIn())
        backend->UpdateStatistics({{kReviewStatistic, flow->stars}}, [](const std::vector<eng::StatisticUpdate>&) {},
                                  [](const eng::ServiceError& e) { eng::Log::Info("review: rating not sent: " + e.code); });
}

} // namespace dl
