#include "app/GameSceneHooks.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/services/Services.h"
#include "engine/scene/SceneManager.h"
#include "game/combat/PlayerController.h"
#include "game/combat/RunState.h"
#include "game/missions/MissionsJson.h"
#include "game/record/DataPlayer.h"
#include "game/record/DataPlayerJson.h"
#include "game/director/GameMeneger.h"
#include "game/persistence/SaveLib.h"
#include "game/scenes/NoteLog.h"

#include <stdexcept>

namespace app {

void GameSceneHooks::Boot(int freshLanguage, bool languageGiven) {
    dl::DataPlayer::dataPlayer = dl::SaveLib::ReadSave();
    if (!dl::DataPlayer::dataPlayer) {
        dl::DataPlayer::dataPlayer = std::make_unique<dl::DataPlayer>();
        dl::DataPlayer::dataPlayer->Language = freshLanguage;
    } else if (languageGiven && dl::DataPlayer::dataPlayer->Language != freshLanguage) {
        dl::DataPlayer::dataPlayer->Language = freshLanguage;
        dl::SaveLib::MarkDirty();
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

nlohmann::json GameSceneHooks::LobbyJson() {
    const dl::DataPlayer* rec = dl::DataPlayer::dataPlayer.get();
    if (!rec) return nlohmann::json::object();
    const eng::Graphics& graphics = eng::Services::graphics();
    return {{"missions", dl::MissionsJson(*rec)},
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
    if (!dl::DataPlayer::dataPlayer) Boot();
    scenes_.LoadScene(sceneIndex_);
}

std::vector<std::string> GameSceneHooks::TakeNotes() {
    dl::NoteLog* log = dl::NoteLog::current();
    return log ? log->Take() : std::vector<std::string>{};
}

}  // namespace app
