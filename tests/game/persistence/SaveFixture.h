#pragma once
// A clean save environment per test: a preferences store in a temporary
// folder set as the current one, default cipher settings, no save key, no
// live record, cloud writes collected.
#include "game/record/DataPlayer.h"
#include "game/persistence/CloudSaveManeger.h"
#include "game/persistence/SaveLib.h"

#include "engine/prefs/Prefs.h"
#include "tests/engine/prefs/TempDir.h"
#include "engine/services/Services.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <optional>

namespace testutil {

class SaveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dl::SaveLib::Configure(dl::SaveSettings{});
        dl::SaveLib::KEY_VALUE_JSON.clear();
        dl::SaveLib::Seed(777);
        prefs = std::make_unique<eng::Prefs>(dir.path());
        installedPrefs.emplace(eng::ServiceSlots{.prefs = prefs.get()});
        dl::CloudSaveManeger::pendingWrite = [this](std::span<const std::uint8_t> b) {
            cloudWrites.emplace_back(b.begin(), b.end());
        };
        dl::DataPlayer::dataPlayer.reset();
    }
    void TearDown() override {
        dl::CloudSaveManeger::pendingWrite = nullptr;
        installedPrefs.reset();
        dl::DataPlayer::dataPlayer.reset();
        dl::SaveLib::KEY_VALUE_JSON.clear();
    }
    // Reopens the store from disk, as the next start of the game would.
    void ReopenStore() {
        installedPrefs.reset();
        prefs.reset(); // the old store finishes its writes before the new one reads
        prefs = std::make_unique<eng::Prefs>(dir.path());
        installedPrefs.emplace(eng::ServiceSlots{.prefs = prefs.get()});
    }
    std::string Entry() const { return prefs->GetString(dl::SaveLib::DEFUALT_PLAYER_KEY); }

    TempDir dir{"dl-save"};
    std::unique_ptr<eng::Prefs> prefs;
    std::optional<eng::ServiceScope> installedPrefs;  // prefs, in the registry
    std::vector<std::vector<std::uint8_t>> cloudWrites;
};

} // namespace testutil
