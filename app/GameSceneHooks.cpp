#include "app/GameSceneHooks.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/combat/PlayerController.h"
#include "game/combat/RunState.h"
#include "game/record/DataPlayer.h"
#include "game/record/DataPlayerJson.h"
#include "game/director/GameMeneger.h"
#include "game/progression/InventoryCrad.h"
#include "game/persistence/SaveLib.h"
#include "game/scenes/NoteLog.h"

#include <stdexcept>

namespace app {

void GameSceneHooks::Boot(int freshLanguage) {
    dl::DataPlayer::dataPlayer = dl::SaveLib::ReadSave();
    if (!dl::DataPlayer::dataPlayer) {
        dl::DataPlayer::dataPlayer = std::make_unique<dl::DataPlayer>();
        dl::DataPlayer::dataPlayer->Language = freshLanguage;
    }
    for (const nlohmann::json& patch : std::exchange(pending_, {})) {
        try {
            dl::MergePlainJson(*dl::DataPlayer::dataPlayer, patch);
        } catch (const std::exception& e) {
            eng::Log::Warning(std::string("record patch dropped: ") + e.what());
        }
    }
}

void GameSceneHooks::BeforeFrame() {
    if (entered_) return;
    entered_ = true;
    if (!dl::DataPlayer::dataPlayer) Boot();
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
            dl::MergePlainJson(probe, patch);
            pending_.push_back(patch);
            return true;
        }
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
        if (!c || !c->cardData || c->gameObject()->isPendingDestroy()) return;
        out.push_back({{"id", static_cast<int>(c->cardData->UNIVERSAL_ID)}, {"level", static_cast<int>(c->cardData->Level)},
                       {"count", static_cast<int>(c->cardData->count)}, {"place", place}});
    };
    add(inv->cart1Set.get(), 1);
    add(inv->cart2Set.get(), 2);
    add(inv->cart3Set.get(), 3);
    for (int i = 0; dl::Card* c = inv->eggIndex(i); ++i) add(c, 0);
    return out;
}

nlohmann::json GameSceneHooks::IncubatorJson() {
    nlohmann::json out = nlohmann::json::array();
    const dl::DataPlayer* rec = dl::DataPlayer::dataPlayer.get();
    if (!rec) return out;
    for (const auto& seat : rec->EggsSiting) {
        const bool egg = seat.NameEgg != 0;
        out.push_back({{"kind", egg ? static_cast<int>(seat.UNIVERSAL_ID) : -1},
                       {"secondsLeft", egg ? std::max(0.0, static_cast<double>(seat.time)) : 0.0},
                       {"ready", egg && seat.time <= 0.0}});
    }
    return out;
}

void GameSceneHooks::Restart() {
    entered_ = true;
    if (!dl::DataPlayer::dataPlayer) Boot();
    scenes_.LoadScene(sceneIndex_);
}

std::vector<std::string> GameSceneHooks::TakeNotes() {
    dl::NoteLog* log = dl::NoteLog::current();
    return log ? log->Take() : std::vector<std::string>{};
}

}  // namespace app
