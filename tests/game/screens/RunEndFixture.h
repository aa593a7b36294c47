#pragma once
// The director's headless scene (tests/director) with the real run-end
// screens on a canvas, the egg kinds of data/eggs.json, and the house-ad
// provider on the same world's manual clock: ads are ready 0.5 s after a load
// and last 2 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <optional>

#include "engine/core/Input.h"
#include "engine/services/Ads.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIFactory.h"
#include "engine/services/Services.h"
#include "game/ads/AdsManeger.h"
#include "game/missions/MissonGUI.h"
#include "game/progression/CardTemplatesFile.h"
#include "game/progression/EggInventory.h"
#include "game/progression/FormatString.h"
#include "game/progression/InventoryCrad.h"
#include "game/scenes/RunEndScreens.h"
#include "game/screens/Screens.h"
#include "game/ui/PanelMeneger.h"
#include "platform/ads/HouseAds.h"
#include "tests/game/director/DirectorFixture.h"

namespace runendtest {

inline constexpr double kLoad = 0.5;
inline constexpr double kWatch = 2.0;

class RunEndTest : public directortest::DirectorTest {
protected:
    std::unique_ptr<plat::HouseAds> ads;
    std::optional<eng::ServiceScope> installedAds;
    dl::RunEndScreens screens;
    eng::GameObject* canvas = nullptr;
    dl::EggInventory* eggs = nullptr;

    void SetUp() override {
        DirectorTest::SetUp();
        ads = std::make_unique<plat::HouseAds>(world, plat::HouseAdSettings{kLoad, false, kWatch});
        installedAds.emplace(eng::ServiceSlots{.ads = ads.get()});
        dl::InventoryCrad::cardsDragonsUNIVERSALPREFAB = dl::DragonTemplates::Load().cards;
        eggs = world.CreateObject("EggInventory")->AddComponent<dl::EggInventory>();
        gm->eggInventory = eggs;
        world.CreateObject("EventSystem")->AddComponent<eng::EventSystem>();
        canvas = eng::CreateCanvas(world, "Canvas");
        screens = dl::BuildRunEndScreens(world, canvas, *gm);
        // The run's display before what the screens added to it (the pause button).
        gm->OffWhenDie.insert(gm->OffWhenDie.begin(),
                              {world.CreateObject("Hud0"), world.CreateObject("Hud1"), world.CreateObject("Hud2")});
        gm->SuperGame = world.CreateObject("SuperGame");
        gm->note = world.CreateObject("Note")->AddComponent<dl::NoteScreen>();
        gm->note->NTText = world.CreateObject("NTText")->AddComponent<eng::Text>();
        // A returning player at level 3, so that a run's experience levels up nobody by accident.
        rec().Level = 3;
        rec().needXp = dl::GameMeneger::NeedXpFor(3);
        rec().EnergyMax = rec().Energy = dl::GameMeneger::EnergyMaxFor(3);
        world.Frames(1);  // the ads are made and start loading
    }

    void TearDown() override {
        installedAds.reset();
        ads.reset();
        dl::EggInventory::EggsStructPrefab.clear();
        dl::InventoryCrad::cardsDragonsUNIVERSALPREFAB.clear();
        DirectorTest::TearDown();
    }

    void Tap(const std::string& name) {
        std::string why;
        ASSERT_TRUE(eng::EventSystem::current()->TapByName(name, &why)) << name << ": " << why;
    }
    bool Shown(const eng::Ref<eng::GameObject>& o) const { return o && o->activeInHierarchy(); }
    void Key(eng::Key k) {
        world.PostInput(eng::InputEvent::KeyDown(k));
        world.Frames(1);
        world.PostInput(eng::InputEvent::KeyUp(k));
        world.Frames(1);
    }

    static constexpr double kLoadAndWatch() { return kLoad + kWatch + 0.2; }
    static constexpr double kWatchTime() { return kWatch; }

    // Frames of 1/60 s until pred holds (false after `limit` seconds).
    template <typename P>
    bool AdvanceUntil(P pred, double limit) {
        for (double t = 0.0; t < limit; t += 1.0 / 60.0) {
            if (pred()) return true;
            world.Frames(1);
        }
        return pred();
    }

    // A run under way: energy paid, the take-off over.
    void StartRun() {
        if (rec().Energy < 1) rec().Energy = 10;
        gm->StartGame();
        world.Advance(2.5);
        ASSERT_TRUE(gm->spawnobjects);
    }
    // The flying dragon falls with this distance and these crystals collected,
    // slowed for a moment, until the death panel is up.
    void Fall(float distance, int crystals) {
        gm->distance = distance;
        gm->DiamondCollected = crystals;
        pc->DragonDeadVoid();
        world.Advance(dl::GameMeneger::kDeathSlowSeconds + 1.0 / 60.0);
    }
    // From the results: the claim (1 s), the covered transition and the lobby.
    void FinishClaim() { world.Advance(8.0); }

    // A mission following counter `id`, goal `need`.
    static dl::MissonElement Following(int id, int need, int count = 0, int multipler = 1) {
        dl::MissonElement m;
        m.parametrID = id;
        m.parametrNeedCount = need;
        m.parametrCurrentCount = count;
        m.Multipler = multipler;
        return m;
    }
};

} // namespace runendtest
