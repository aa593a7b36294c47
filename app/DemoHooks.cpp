/*
 * Answers the automation driver from the running demo scene. Run state, notes and the finished
 * count come from a director looked up in the world on every call, with an empty or zero result
 * when there is none; the record is JSON held here.
 */
#include "app/DemoHooks.h"

#include "app/RecordPatch.h"

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

#include <utility>

namespace app {

dl::DemoDirector* DemoHooks::Director() { return world_.FindObjectOfType<dl::DemoDirector>(); }

bool DemoHooks::MergeRecord(const nlohmann::json& patch, std::string& error) {
    if (!patch.is_object()) {
        error = "the record patch must be a JSON object";
        return false;
    }
    record_ = MergeRecordPatch(std::move(record_), patch);
    return true;
}

nlohmann::json DemoHooks::RunJson() {
    dl::DemoDirector* director = Director();
    return director ? director->RunJson() : nlohmann::json::object();
}

void DemoHooks::Restart() { scenes_.LoadScene(sceneIndex_); }

std::vector<std::string> DemoHooks::TakeNotes() {
    dl::DemoDirector* director = Director();
    // Swapping in an empty list hands each note out once.
    return director ? std::exchange(director->notes, {}) : std::vector<std::string>{};
}

int DemoHooks::RunsFinished() {
    dl::DemoDirector* director = Director();
    return director ? director->runsFinished : 0;
}

}  // namespace app
