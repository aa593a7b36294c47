// The one way a record reaches the disk: marked changes are written once at
// the end of their frame, the pause and the background write at once, and
// nothing is written before the tutorial is finished.
#include "SaveFixture.h"

#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "game/director/GameMeneger.h"
#include "game/ui/PanelMeneger.h"

#include <functional>

namespace {

class SavePath : public testutil::SaveFixture {
protected:
    std::unique_ptr<eng::World> world;
    dl::GameMeneger* gm = nullptr;

    void SetUp() override {
        SaveFixture::SetUp();
        dl::DataPlayer::dataPlayer = std::make_unique<dl::DataPlayer>();
        rec().FirstStudy = true;
        world = std::make_unique<eng::World>();
        gm = world->CreateObject("Director")->AddComponent<dl::GameMeneger>();  // installs the frame-end write
        world->Frames(1);
        cloudWrites.clear();
    }
    void TearDown() override {
        world.reset();
        SaveFixture::TearDown();
    }
    dl::DataPlayer& rec() { return *dl::DataPlayer::dataPlayer; }
    int SavedDimonds() {
        auto saved = dl::SaveLib::ReadSave();
        return saved ? static_cast<int>(saved->Dimonds) : -1;
    }
};

TEST_F(SavePath, TwoChangesInAFrameAreWrittenOnceAtItsEnd) {
    rec().Dimonds = 10;
    dl::SaveLib::MarkDirty();
    rec().Dimonds = 25;
    dl::SaveLib::MarkDirty();
    EXPECT_TRUE(cloudWrites.empty());  // not before the frame ends
    EXPECT_EQ(SavedDimonds(), -1);
    world->Frames(1);
    EXPECT_EQ(cloudWrites.size(), 1u);
    EXPECT_EQ(SavedDimonds(), 25);
    EXPECT_FALSE(dl::SaveLib::Dirty());
}

TEST_F(SavePath, FramesWithoutAChangeWriteNothing) {
    rec().Dimonds = 10;  // changed but not marked
    world->Frames(5);
    EXPECT_TRUE(cloudWrites.empty());
    dl::SaveLib::MarkDirty();
    world->Frames(3);
    EXPECT_EQ(cloudWrites.size(), 1u);
}

TEST_F(SavePath, ThePauseTheBackgroundAndTheScenesEndWriteAtOnce) {
    auto* panels = world->CreateObject("Panels")->AddComponent<dl::PanelMeneger>();
    const std::pair<const char*, std::function<void()>> moments[] = {
        {"going to the background", [&] { world->SetApplicationPaused(true); }},
        {"the pause panel", [&] { panels->PauseActive(true); }},
        {"the scene's end", [&] { dl::SaveLib::MarkDirty(); world.reset(); }},
    };
    int dimonds = 100;
    for (const auto& [moment, act] : moments) {
        SCOPED_TRACE(moment);
        rec().Dimonds = ++dimonds;
        cloudWrites.clear();
        act();
        EXPECT_EQ(cloudWrites.size(), 1u);
        EXPECT_EQ(SavedDimonds(), dimonds);
    }
}

TEST_F(SavePath, NothingIsWrittenBeforeTheTutorialIsFinished) {
    rec().FirstStudy = false;
    rec().Dimonds = 10;
    dl::SaveLib::MarkDirty();
    world->Frames(1);
    world->SetApplicationPaused(true);
    dl::SaveLib::SaveNow();
    EXPECT_TRUE(cloudWrites.empty());
    EXPECT_FALSE(prefs->HasKey(dl::SaveLib::DEFUALT_PLAYER_KEY));
    // The refused mark is used up: finishing the tutorial writes only with the next change.
    rec().FirstStudy = true;
    world->Frames(1);
    EXPECT_TRUE(cloudWrites.empty());
    dl::SaveLib::MarkDirty();
    world->Frames(1);
    EXPECT_EQ(cloudWrites.size(), 1u);
    EXPECT_EQ(SavedDimonds(), 10);
}

TEST_F(SavePath, WithoutARecordOrAStoreTheMarkIsDropped) {
    dl::DataPlayer::dataPlayer.reset();
    dl::SaveLib::MarkDirty();
    world->Frames(1);
    EXPECT_FALSE(dl::SaveLib::Dirty());
    dl::DataPlayer::dataPlayer = std::make_unique<dl::DataPlayer>();
    rec().FirstStudy = true;
    eng::Services::Installed().prefs = nullptr;  // no store
    dl::SaveLib::MarkDirty();
    world->Frames(1);  // no throw: nowhere to write
    dl::SaveLib::SaveNow();
    EXPECT_TRUE(cloudWrites.empty());
    eng::Services::Installed().prefs = prefs.get();
}

} // namespace
