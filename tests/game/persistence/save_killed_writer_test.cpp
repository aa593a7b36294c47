// End to end with the real save: a process killed while writing the save
// leaves a save that reads (the previous one or the new one, whole).
#include "game/record/DataPlayerJson.h"
#include "game/persistence/SaveLib.h"
#include "tests/game/persistence/SampleRecord.h"
#include "tests/game/persistence/SaveFixture.h"
#include "engine/services/Services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <optional>

namespace {

using dl::DataPlayer;
using dl::SaveLib;

// Generation n of the record: the crystals say n, and the egg count is tied
// to n so a record mixed from two saves would show.
void MakeGeneration(int n) {
    DataPlayer::dataPlayer->Dimonds = n;
    DataPlayer::dataPlayer->eggs.resize(static_cast<std::size_t>(50 + n % 100));
}

class SaveKilledWriterTest : public testutil::SaveFixture {};

TEST_F(SaveKilledWriterTest, KilledWriterLeavesAReadableSave) {
    DataPlayer::dataPlayer = std::make_unique<DataPlayer>(testutil::SampleRecord());
    MakeGeneration(0);
    SaveLib::WriteSave();
    prefs->Flush(); // nothing of the parent's is on its way to the disk while children run

    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> delayUs(0, 40000);
    int previous = 0;
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child opens its own store, as the game does at start: the
            // parent's writer thread does not exist on this side of the fork.
            eng::Prefs childStore(dir.path());
            eng::ServiceScope installed({.prefs = &childStore});
            for (int n = previous + 1;; ++n) {
                MakeGeneration(n);
                SaveLib::WriteSave();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        SaveLib::KEY_VALUE_JSON.clear();
        ReopenStore(); // the next start of the game
        ASSERT_TRUE(prefs->SetAsidePath().empty());
        auto rec = SaveLib::ReadSave();
        ASSERT_NE(rec, nullptr) << "the save was lost";
        const int n = rec->Dimonds;
        EXPECT_GE(n, previous);
        EXPECT_EQ(rec->eggs.size(), static_cast<std::size_t>(50 + n % 100));
        previous = n;
    }
}

} // namespace
