// The mission counters on the record's lists, and the egg kinds.
#include <fstream>

#include "RunEndFixture.h"
#include "game/tuning/DataFile.h"

namespace {

using runendtest::RunEndTest;

// A change is added to each entry with the same counter id in both lists, past the goal if need be
// and without the multiplier: 5 + 250 = 255 and 7 + 250 = 257, both over a goal of 100. The
// mission on counter 3 keeps its 5.
TEST_F(RunEndTest, CountersReachEveryMissionAndAchievementThatFollowsThem) {
    rec().missonElements = {Following(2, 100, 5), Following(3, 100, 5)};
    rec().Achivments = {Following(2, 100, 7, 4)};
    dl::MissonGUI::ParametrChange(2, 250);  // no upper bound
    EXPECT_EQ(rec().missonElements[0].parametrCurrentCount, 255);
    EXPECT_EQ(rec().missonElements[1].parametrCurrentCount, 5);
    EXPECT_EQ(rec().Achivments[0].parametrCurrentCount, 257);
}

TEST_F(RunEndTest, ZeroChangeKeepsEntriesThatReachedTheirPlainGoal) {
    // Achievement goal 10 × 3: at 15 it counts as reached for this rule (the plain goal is 10).
    rec().missonElements = {Following(1, 10, 9), Following(1, 10, 10)};
    rec().Achivments = {Following(1, 10, 15, 3), Following(1, 10, 4, 3)};
    // Entries below their plain goal of 10 drop to 0, here the 9 and the 4; the 10 and the 15
    // stay.
    dl::MissonGUI::ParametrZeroChange(1, 0);
    EXPECT_EQ(rec().missonElements[0].parametrCurrentCount, 0);
    EXPECT_EQ(rec().missonElements[1].parametrCurrentCount, 10);
    EXPECT_EQ(rec().Achivments[0].parametrCurrentCount, 15);
    EXPECT_EQ(rec().Achivments[1].parametrCurrentCount, 0);
}

TEST(CountersWithoutRecord, DoNothing) {
    // This test has no fixture, so it removes the record itself; it passes if both calls return
    // without touching one.
    dl::DataPlayer::dataPlayer.reset();
    dl::MissonGUI::ParametrChange(0, 1);
    dl::MissonGUI::ParametrZeroChange(0, 1);
}

TEST_F(RunEndTest, TheEggKindsComeFromTheDataWithTheirNamesAndDragons) {
    const auto& kinds = dl::EggInventory::EggsStructPrefab;
    ASSERT_GE(kinds.size(), 4u);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // A kind's id equals its place in the list, which lets the loop pass the index to
        // EggGive() as an id.
        EXPECT_EQ(kinds[i].UNIVERSAL_ID, static_cast<int>(i));
        EXPECT_GE(kinds[i].NameEgg, 1);
        EXPECT_FALSE(kinds[i].carts.empty());
        const dl::DataPlayer::Egg e = dl::EggInventory::EggGive(static_cast<int>(i));
        EXPECT_EQ(e.NameEgg, kinds[i].NameEgg);
        EXPECT_EQ(e.UNIVERSAL_ID, static_cast<int>(i));
        EXPECT_FALSE(e.sitting);
    }
    // An unknown id gives an egg with NameEgg 0, a value no real kind has, since theirs start at
    // 1.
    EXPECT_EQ(dl::EggInventory::EggGive(99).NameEgg, 0);
    int seen[4] = {};
    for (int i = 0; i < 400; ++i) {
        const dl::DataPlayer::Egg e = dl::EggInventory::EggGiveRandom();
        // Both bounds are asserted before the id is used as an index into the four counters.
        ASSERT_GE(e.UNIVERSAL_ID, 0);
        ASSERT_LT(e.UNIVERSAL_ID, 4);
        ++seen[e.UNIVERSAL_ID];
    }
    // An even draw gives about 100 of each kind in 400, so 50 leaves wide room for chance.
    for (int n : seen) EXPECT_GT(n, 50);
}

TEST(EggKinds, ADragonThatIsNotInTheListIsNamed) {
    testutil::TempDir dir("dl-eggs");
    std::ofstream(dir.path() / "eggs.json") << R"({"eggs": [
        {"UNIVERSAL_ID": 0, "NameEgg": 1, "icon": "a", "Background": "b", "OpenGradient": "c", "carts": [0]},
        {"UNIVERSAL_ID": 1, "NameEgg": 1, "icon": "a", "Background": "b", "OpenGradient": "c", "carts": [0]},
        {"UNIVERSAL_ID": 2, "NameEgg": 1, "icon": "a", "Background": "b", "OpenGradient": "c", "carts": [0, 7]},
        {"UNIVERSAL_ID": 3, "NameEgg": 1, "icon": "a", "Background": "b", "OpenGradient": "c", "carts": [0]}]})";
    dl::DataFile::SetDataDir(dir.path());
    // With one dragon in the list only index 0 exists, so the 7 in the third kind is the single
    // bad entry.
    const dl::CardList dragons = {std::make_shared<dl::CardData>()};
    try {
        dl::EggInventory::LoadKinds(dragons);
        ADD_FAILURE() << "no error";
    } catch (const dl::DataError& e) {
        // The path counts from zero: third kind, second dragon.
        EXPECT_EQ(e.field(), "eggs[2].carts[1]");
    }
    // The data directory is set for the whole test program, so the temporary one must not remain
    // for later tests.
    dl::DataFile::SetDataDir({});
}

} // namespace
