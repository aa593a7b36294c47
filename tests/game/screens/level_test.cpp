// Level, experience and energy: the level step and its window, the energy
// offers and the offline catch-up.
#include <cmath>

#include "RunEndFixture.h"
#include "game/screens/HeaderScreen.h"

namespace {

using runendtest::RunEndTest;

TEST(LevelRules, ThresholdsCapsAndCrystalsFollowTheLevelReached) {
    struct Row {
        int level, needXp, energyMax, crystals;
    };
    const Row rows[] = {{1, 25, 32, 1025}, {2, 210, 34, 2050}, {10, 1050, 50, 10250}, {49, 5145, 128, 50225},
                        {50, 10250, 130, 51250}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        EXPECT_EQ(dl::GameMeneger::NeedXpFor(r.level), r.needXp);
        EXPECT_EQ(dl::GameMeneger::EnergyMaxFor(r.level), r.energyMax);
        EXPECT_EQ(dl::GameMeneger::LevelCrystals(r.level), r.crystals);
    }
}

TEST_F(RunEndTest, AFreshRecordBecomesLevel1AtItsFirstCheckInTheLobby) {
    rec() = dl::DataPlayer{};  // level 0, needXp 0, energy 0, tutorial not finished
    gm->GiveXp(0);
    EXPECT_EQ(static_cast<int>(rec().Level), 1);
    EXPECT_EQ(static_cast<int>(rec().needXp), 25);
    EXPECT_EQ(static_cast<int>(rec().Xp), 0);
    EXPECT_EQ(static_cast<int>(rec().EnergyMax), 32);
    EXPECT_EQ(static_cast<int>(rec().Energy), 32);
    EXPECT_EQ(static_cast<int>(rec().Dimonds), 1025);
    ASSERT_EQ(rec().eggs.size(), 1u);
    EXPECT_EQ(rec().eggs[0].UNIVERSAL_ID, 3);  // the tutorial's level-up egg
    EXPECT_TRUE(Shown(gm->LevelUpWindow()));
    EXPECT_EQ(gm->levelUp->UpLevelText->text, "1");
    EXPECT_EQ(gm->levelUp->MaxEnerysText->text, "MAX+32");
    EXPECT_EQ(gm->levelUp->DimondUpLevelText->text, "1025");
    EXPECT_EQ(gm->levelUp->LevelUpEgg->sprite, "egg_green");
}

TEST_F(RunEndTest, BankedExperienceGivesOneLevelPerCall) {
    rec().Level = 2;
    rec().needXp = 210;
    rec().Xp = 3000;
    gm->GiveXp(0);
    EXPECT_EQ(static_cast<int>(rec().Level), 3);
    EXPECT_EQ(static_cast<int>(rec().Xp), 2790);
    EXPECT_EQ(static_cast<int>(rec().needXp), 315);
    gm->GiveXp(0);
    EXPECT_EQ(static_cast<int>(rec().Level), 4);
    EXPECT_EQ(static_cast<int>(rec().Xp), 2475);
    EXPECT_EQ(static_cast<int>(rec().needXp), 420);
    // Exactly the threshold levels up and leaves nothing.
    rec().Xp = 0;
    gm->GiveXp(420);
    EXPECT_EQ(static_cast<int>(rec().Level), 5);
    EXPECT_EQ(static_cast<int>(rec().Xp), 0);
}

TEST_F(RunEndTest, NoLevelUpOutsideTheLobby) {
    gm->MainMenu = false;
    gm->GiveXp(100000);
    EXPECT_EQ(static_cast<int>(rec().Level), 3);
    EXPECT_EQ(static_cast<int>(rec().Xp), 100000);
    EXPECT_FALSE(Shown(gm->LevelUpWindow()));
}

TEST_F(RunEndTest, TheLevelUpWindowClosesOnlyAfterOneAndAHalfSecondsAndThenTakesTheNextLevel) {
    rec().Xp = 315 + 420;  // levels 4 and 5
    gm->GiveXp(0);
    EXPECT_EQ(static_cast<int>(rec().Level), 4);
    world.Advance(1.4);
    Tap("OffBeat2");
    EXPECT_TRUE(Shown(gm->LevelUpWindow()));
    EXPECT_EQ(static_cast<int>(rec().Level), 4);
    world.Advance(0.2);
    Key(eng::Key::Enter);  // Enter confirms the window like its button
    EXPECT_EQ(static_cast<int>(rec().Level), 5);
    EXPECT_TRUE(Shown(gm->LevelUpWindow()));  // opened again for the next level
    world.Advance(1.6);
    Tap("OffBeat2");
    EXPECT_FALSE(Shown(gm->LevelUpWindow()));
    EXPECT_EQ(static_cast<int>(rec().Level), 5);
}

TEST_F(RunEndTest, TheHeaderCountsALevelsCrystalsOnlyOnceTheyAreTaken) {
    gm->header = dl::HeaderScreen::Build(world, canvas, canvas);
    rec().Dimonds = 500;
    rec().Xp = 315 + 420;  // levels 4 and 5: two gifts in a row
    gm->GiveXp(0);
    EXPECT_EQ(static_cast<int>(rec().Dimonds), 500 + 4100);  // the record has them at once
    EXPECT_EQ(gm->header->DimondsText->text, "500");
    world.Advance(1.6);
    Tap("OffBeat2");  // level 4 taken; level 5 opens at once
    EXPECT_TRUE(Shown(gm->LevelUpWindow()));
    EXPECT_EQ(gm->header->DimondsText->text, "4,600");
    world.Advance(1.6);
    Tap("OffBeat2");
    EXPECT_EQ(gm->header->DimondsText->text, "9,725");
}

TEST_F(RunEndTest, ALevelUpRefillsEnergyButKeepsALargerStock) {
    rec().Energy = 40;  // above the new cap of 2·4 + 30 = 38
    rec().Xp = 315;
    gm->GiveXp(0);
    EXPECT_EQ(static_cast<int>(rec().EnergyMax), 38);
    EXPECT_EQ(static_cast<int>(rec().Energy), 40);
    world.Frames(1);  // the frame ends: the marked record is written
    EXPECT_TRUE(dl::SaveLib::ReadSave());  // and the record is on disk
    EXPECT_EQ(static_cast<int>(dl::SaveLib::ReadSave()->Level), 4);
}

TEST(OfflineEnergy, ElapsedPeriodsAddUnitsUpToTheCap) {
    struct Case {
        double ftime;
        int energy, energyMax;
        double seconds;
        int energyAfter;
        double ftimeAfter;  // NaN: any remainder of a period (0, 600]
    };
    const double any = std::nan("");
    const Case cases[] = {
        {100.0, 10, 32, 3600.0, 16, 100.0},    // 100 - 3600 = -3500: six periods begun
        {100.0, 30, 32, 3600.0, 32, 100.0},    // the cap stops the units; the periods still pass
        {0.0, 10, 32, 3600.0, 10, 600.0},      // a countdown at 0 is a fresh one
        {100.0, 10, 32, 50.0, 10, 50.0},       // inside the period
        {100.0, 40, 32, 3600.0, 40, -3500.0},  // above the cap: nothing is caught up
        {600.0, 0, 32, 1.0e12, 32, any},       // decades: the cap, without counting them one by one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        dl::DataPlayer rec{dl::DataPlayer::NoId{}};
        rec.ftime = c.ftime;
        rec.Energy = c.energy;
        rec.EnergyMax = c.energyMax;
        dl::GameMeneger::TimeOfflineEnergy(rec, c.seconds);
        EXPECT_EQ(static_cast<int>(rec.Energy), c.energyAfter);
        if (std::isnan(c.ftimeAfter)) {
            EXPECT_GE(rec.ftime, 0.0);
            EXPECT_LE(rec.ftime, 600.0);
        } else {
            EXPECT_NEAR(rec.ftime, c.ftimeAfter, 1e-6);
        }
    }
}

TEST(OfflineEnergy, TheBootCountsTheTimeSinceTheLastSession) {
    using namespace std::chrono;
    const dl::LocalDateTime now{local_days{2027y / 1 / 4} + 9h};
    struct Case {
        const char* lastSession;
        bool tutorialDone;
        int energyAfter;
        double timersAfter;  // the incubator seat, mission and daily-reward countdowns
    };
    const Case cases[] = {
        {"01/04/2027 08:00:00", true, 16, 1000.0 - 3600.0},  // an hour away: six units, the timers run down
        {"01/04/2027 08:00:00", false, 16, 1000.0},         // before the tutorial's end only energy counts
        {"01/04/2027 10:00:00", true, 10, 1000.0},          // a clock turned back counts nothing
        {"", true, 10, 1000.0},                              // no last session: nothing to count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastSession);
        dl::DataPlayer rec{dl::DataPlayer::NoId{}};
        rec.ftime = 100.0;
        rec.Energy = 10;
        rec.EnergyMax = 32;
        rec.FirstStudy = c.tutorialDone;
        rec.lastSession = c.lastSession;
        rec.EggsSiting.resize(3);
        for (auto& seat : rec.EggsSiting) seat.time = 1000.0;
        rec.timeGiveMisson = rec.timeDayReward = 1000.0;
        dl::GameMeneger::TimeOffline(rec, now);
        EXPECT_EQ(static_cast<int>(rec.Energy), c.energyAfter);
        EXPECT_EQ(rec.EggsSiting[2].time, c.timersAfter);
        EXPECT_EQ(rec.timeGiveMisson, c.timersAfter);
        EXPECT_EQ(rec.timeDayReward, c.timersAfter);
        EXPECT_EQ(rec.lastSession, "01/04/2027 09:00:00");
    }
}

TEST_F(RunEndTest, EnergyOffersGoThroughThePurchaseWindowAndTheGrant) {
    rec().Dimonds = 7500;
    rec().Energy = 5;
    gm->BuyEnergy(1);
    ASSERT_TRUE(Shown(gm->WindowBuy()));
    EXPECT_EQ(gm->purchase->BuyNameText->text, "+35 Energy");
    EXPECT_EQ(gm->purchase->readerText->text, "Want to cupidity +35 units of energy?");
    EXPECT_EQ(gm->purchase->countText->text, "7,500");
    Tap("IETapBuy");
    EXPECT_FALSE(Shown(gm->WindowBuy()));
    EXPECT_EQ(static_cast<int>(rec().Dimonds), 0);
    EXPECT_EQ(static_cast<int>(rec().Energy), 40);  // never clipped to the cap
    EXPECT_TRUE(Shown(gm->Beat()));
    EXPECT_TRUE(gm->reward->idResSprite[6]->activeSelf());

    gm->WindowBuy()->SetActive(false);
    for (int id : {-1, 3}) {
        gm->BuyEnergy(id);
        EXPECT_FALSE(Shown(gm->WindowBuy())) << id;
    }
}

} // namespace
