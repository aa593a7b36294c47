/*
 * Answers the automation driver from the game's global state: the live record in
 * dl::DataPlayer::dataPlayer, the GameMeneger of the loaded scene, and the online, audio and
 * navigation state. Whether a record exists steers much of the control flow. Without one, patches
 * wait in pending_ and the record dumps come back empty; Boot, or the boot scene through
 * ApplyPending, then makes the record and merges what was kept. The flag entered_ lets BeforeFrame
 * load the first scene once, and Restart and Reboot set it too, so the next frame doesn't load
 * another scene over theirs.
 */
#include "app/GameSceneHooks.h"
#include "app/ShopDump.h"

#include "app/AudioDump.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Graphics.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "game/combat/PlayerController.h"
#include "game/combat/RunState.h"
#include "game/director/GameMeneger.h"
#include "game/missions/MissionsJson.h"
#include "app/RewardsDump.h"
#include "game/online/Leaderboard.h"
#include "game/online/OnlineManeger.h"
#include "game/persistence/CloudSaveManeger.h"
#include "game/persistence/SaveLib.h"
#include "game/progression/InventoryCrad.h"
#include "game/record/DataPlayer.h"
#include "game/record/DataPlayerJson.h"
#include "game/record/DataPlayerTime.h"
#include "game/scenes/BootScene.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LobbyNav.h"
#include "game/scenes/NoteLog.h"
#include "game/scenes/StartScript.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

namespace app {

void GameSceneHooks::Boot(int freshLanguage, bool languageGiven) {
    dl::DataPlayer::dataPlayer = dl::SaveLib::ReadSave();
    // The time away from the game counts as the boot counts it.
    if (dl::DataPlayer::dataPlayer) dl::GameMeneger::TimeOffline(*dl::DataPlayer::dataPlayer, dl::LocalNow());
    // A fresh record takes the language directly and isn't marked for the save. A record that was
    // read keeps its own Language unless one was given.
    if (!dl::DataPlayer::dataPlayer) {
        dl::DataPlayer::dataPlayer = std::make_unique<dl::DataPlayer>();
        dl::DataPlayer::dataPlayer->Language = freshLanguage;
    } else if (languageGiven) {
        KeepLanguage(freshLanguage);
    }
    // Last, so that a patch's values win over those from the save, the offline time and the chosen
    // language.
    ApplyPending();
}

void GameSceneHooks::KeepLanguage(int language) {
    dl::DataPlayer* rec = dl::DataPlayer::dataPlayer.get();
    // An unchanged language returns early, so the record isn't marked dirty for nothing.
    if (!rec || rec->Language == language) return;
    rec->Language = language;
    dl::SaveLib::MarkDirty();
}

void GameSceneHooks::ApplyPending() {
    if (!dl::DataPlayer::dataPlayer) return;
    // The exchange empties pending_ before the first merge, so a second call can't apply the same
    // patches again. They are merged in the order they were given.
    for (const nlohmann::json& patch : std::exchange(pending_, {})) {
        try {
            dl::MergePlainJson(*dl::DataPlayer::dataPlayer, patch);
        } catch (const std::exception& e) {
            // The patch was tried on a fresh record in MergeRecord, but it can still fail on this
            // one. Only that patch is lost; the loop goes on with the next.
            eng::Log::Warning(std::string("record patch dropped: ") + e.what());
        }
    }
}

void GameSceneHooks::BeforeFrame() {
    if (entered_) return;
    entered_ = true;
    // The boot scene makes its own record, so this is needed only when starting straight in
    // another scene, and only if the program hasn't called Boot already with its own language.
    if (sceneIndex_ != dl::kBootSceneIndex && !dl::DataPlayer::dataPlayer) Boot();
    scenes_.LoadScene(sceneIndex_);
}

nlohmann::json GameSceneHooks::RecordJson() {
    if (!dl::DataPlayer::dataPlayer) return nlohmann::json::object();
    return nlohmann::json::parse(dl::ToPlainJson(*dl::DataPlayer::dataPlayer).dump());
}

bool GameSceneHooks::MergeRecord(const nlohmann::json& patch, std::string& error) {
    if (!patch.is_object()) {
        error = "the record patch must be a JSON object";
        return false;
    }
    try {
        if (!dl::DataPlayer::dataPlayer) {
            // Checked now on a fresh record, applied when the record exists.
            dl::DataPlayer probe{dl::DataPlayer::NoId{}};
            // A bad patch throws here, before push_back, so the caller gets the reason at once
            // instead of a warning in the log when the record is made.
            dl::MergePlainJson(probe, patch);
            pending_.push_back(patch);
            return true;
        }
        // No copy is taken to go back to, so leaving the record unchanged after a failure rests on
        // MergePlainJson checking the patch before it writes.
        dl::MergePlainJson(*dl::DataPlayer::dataPlayer, patch);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    // The header shows the record's values: redraw it.
    if (dl::GameMeneger* gm = dl::GameMeneger::gm) gm->UpdateGUI();
    return true;
}

nlohmann::json GameSceneHooks::RunJson() {
    dl::GameMeneger* gm = dl::GameMeneger::gm;
    if (!gm) return nlohmann::json::object();
    return dl::RunStateJson(gm, gm->playerController.get());
}

nlohmann::json GameSceneHooks::CardsJson() {
    nlohmann::json out = nlohmann::json::array();
    dl::GameMeneger* gm = dl::GameMeneger::gm;
    dl::InventoryCrad* inv = gm ? gm->inventoryCrad.get() : nullptr;
    if (!inv) return out;
    auto add = [&out](const dl::Card* c, int place) {
        // A card already marked for destruction can still be referenced for a while; it is left
        // out, as are empty slots. The array index therefore says nothing about the slot: with
        // only the second slot filled, the first entry has place 2.
        if (!c || !c->cardData || c->gameObject()->isPendingDestroy()) return;
        out.push_back({{"id", static_cast<int>(c->cardData->UNIVERSAL_ID)}, {"level", static_cast<int>(c->cardData->Level)},
                       {"count", static_cast<int>(c->cardData->count)}, {"place", place}});
    };
    add(inv->cart1Set.get(), 1);
    add(inv->cart2Set.get(), 2);
    add(inv->cart3Set.get(), 3);
    // Runs until eggIndex returns null, so the list must have no gaps and must give null past its
    // end.
    for (int i = 0; dl::Card* c = inv->eggIndex(i); ++i) add(c, 0);
    return out;
}

nlohmann::json GameSceneHooks::IncubatorJson() {
    nlohmann::json out = nlohmann::json::array();
    const dl::DataPlayer* rec = dl::DataPlayer::dataPlayer.get();
    if (!rec) return out;
    for (const auto& seat : rec->EggsSiting) {
        // An empty seat still gets an entry, so the array index is the seat number. For example,
        // an egg with time 12 gives secondsLeft 12 and ready false, one with time -3 gives 0 and
        // true, and NameEgg 0 gives kind -1, 0 and false.
        const bool egg = seat.NameEgg != 0;
        out.push_back({{"kind", egg ? static_cast<int>(seat.UNIVERSAL_ID) : -1},
                       {"secondsLeft", egg ? std::max(0.0, static_cast<double>(seat.time)) : 0.0},
                       {"ready", egg && seat.time <= 0.0}});
    }
    return out;
}

nlohmann::json GameSceneHooks::LobbyJson() {
    const dl::DataPlayer* rec = dl::DataPlayer::dataPlayer.get();
    if (!rec) return nlohmann::json::object();
    const eng::Graphics& graphics = eng::Services::graphics();
    // graphicsLevel is what the record asks for, while renderScale and qualityPreset are read from
    // the live graphics service.
    return {{"missions", dl::MissionsJson(*rec)},
            {"shop", ShopJson(*rec)},
            {"settings",
             {{"graphicsLevel", rec->GraphicsLevel},
              {"renderScale", graphics.pipeline.renderScale},
              {"qualityPreset", graphics.quality.GetQualityLevel()},
              {"music", rec->MusicF},
              {"sfx", rec->SFXF},
              {"invertControl", rec->InvertControl},
              {"language", rec->Language == 0 ? "ru" : "en"}}}};
}

void GameSceneHooks::Restart() {
    entered_ = true;
    // A restart before the first frame skips the boot scene, so the record has to be made here
    // before the game scene loads.
    if (!dl::DataPlayer::dataPlayer) Boot();
    scenes_.LoadScene(dl::kGameSceneIndex);
}

bool GameSceneHooks::Reboot(std::string& /*error*/) {
    entered_ = true;
    // The scene that ends writes what it must, as at a normal exit; then the
    // process's session state goes, and the boot starts from what is stored.
    scenes_.LoadScene(dl::kBootSceneIndex);
    // Must follow LoadScene, as the ending scene still writes from this record. Once it is gone,
    // MergeRecord keeps patches in pending_ again until the boot has chosen a new record.
    dl::DataPlayer::dataPlayer.reset();
    dl::OnlineManeger::Reset();
    dl::CloudSaveManeger::Reset();
    dl::SaveLib::KEY_VALUE_JSON.clear();
    return true;
}

bool GameSceneHooks::Save(std::string& error) {
    const dl::DataPlayer* rec = dl::DataPlayer::dataPlayer.get();
    if (!rec) {
        error = "there is no record yet";
        return false;
    }
    if (!rec->FirstStudy) {
        error = "nothing is saved before the tutorial is finished (FirstStudy is false)";
        return false;
    }
    dl::SaveLib::SaveNow();
    // Flushed after SaveNow, so anything the save put into the prefs goes out too. Having no prefs
    // service is not an error.
    if (eng::Prefs* prefs = eng::Services::prefs()) prefs->Flush();
    return true;
}

// With an empty `when` the shift grows by `seconds`: two calls with 60 move the clock 120 seconds,
// and -0.5 takes 500 ms back. Otherwise `when` must have the full date and time form, because the
// fixed substr positions throw std::out_of_range on text that is too short.
bool GameSceneHooks::Clock(double seconds, const std::string& when, std::string& error) {
    using namespace std::chrono;
    if (when.empty()) {
        dl::SetClockShift(dl::ClockShift() + milliseconds(static_cast<std::int64_t>(std::llround(seconds * 1000.0))));
        return true;
    }
    // "YYYY-MM-DDTHH:MM:SS" -> the session text's form, which the record's parser reads.
    const std::string session = when.substr(5, 2) + "/" + when.substr(8, 2) + "/" + when.substr(0, 4) + " " +
                                when.substr(11);
    // For example, 2024-03-05T10:20:30 arrives here as 03/05/2024 10:20:30.
    const std::optional<dl::LocalDateTime> target = dl::ParseSessionTime(session);
    if (!target) {
        error = "not a date and time: " + when;
        return false;
    }
    // LocalNow already includes the current shift, so it is taken off first. If the real time is
    // 12:00 with a shift of one hour, setting 15:00 must give a shift of three hours; measured
    // from the shifted 13:00 it would be two, and the game would see 14:00.
    const dl::LocalDateTime real = dl::LocalNow() - dl::ClockShift();
    dl::SetClockShift(duration_cast<milliseconds>(*target - real));
    return true;
}

nlohmann::json GameSceneHooks::ExtraDump() {
    using dl::OnlineManeger;
    nlohmann::json rows = nlohmann::json::array();
    for (const eng::LeaderboardRow& entry : OnlineManeger::listBoard) {
        const dl::LeaderboardRowView v =
            dl::LeaderboardRowView::Top(static_cast<int>(entry.position), entry.displayName, std::to_string(entry.value));
        // Rows the view marks as removed are left out, so the places in the dump can have gaps.
        if (v.removed) continue;
        rows.push_back({{"place", v.place}, {"name", v.name}, {"level", v.level}, {"score", entry.value}});
    }
    nlohmann::json online = nlohmann::json::object();
    online["loggedIn"] = OnlineManeger::loggedIn;
    online["displayName"] = OnlineManeger::displayName;
    online["CurrentSeson"] = OnlineManeger::CurrentSeson;
    online["timeToEndSession"] = OnlineManeger::timeToEndSession;
    online["positionInLeaderboard"] = OnlineManeger::positionInLeaderboard;
    online["dictanceInLeaderboard"] = OnlineManeger::dictanceInLeaderboard;
    online["rows"] = rows;
    const dl::StartScript* boot = dl::StartScript::startScript.get();
    nlohmann::json extra = nlohmann::json::object();
    extra["online"] = online;
    // The boot's own state while a StartScript exists, then "game" if a GameMeneger is there, else
    // an empty string.
    extra["boot"] = boot ? boot->state : std::string(dl::GameMeneger::gm ? "game" : "");
    extra["audio"] = AudioDump();
    // update() overwrites members of the same name, so RewardsJson must not use the keys set
    // above.
    extra.update(RewardsJson());  // chest, daily, season
    extra["nav"] = dl::LobbyNavJson();
    return extra;
}

std::vector<std::string> GameSceneHooks::TakeNotes() {
    dl::NoteLog* log = dl::NoteLog::current();
    return log ? log->Take() : std::vector<std::string>{};
}

}  // namespace app
