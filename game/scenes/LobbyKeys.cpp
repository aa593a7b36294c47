/*
 * Turns a Space press into a named tap on the current event system, behind early returns that
 * leave the frame alone when a condition fails.
 */
#include "game/scenes/LobbyKeys.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/WindowStack.h"
#include "game/director/GameMeneger.h"

namespace dl {

void LobbyKeys::Update() {
    GameMeneger* g = gm.get();
    if (!g || !g->MainMenu || g->spawnobjects || !eng::Input::GetKeyDown(eng::Key::Space)) return;
    eng::EventSystem* es = eng::EventSystem::current();
    if (!es) return;
    // No run starts under a modal window.
    if (const eng::WindowStack* windows = eng::WindowStack::Find(world()); windows && windows->ModalOpen()) return;
    // A missing or inactive overlay counts as no tutorial.
    const bool study = g->StudyObject && g->StudyObject->activeInHierarchy();
    es->TapByName(study ? "TpTx" : "StartGame");
}

} // namespace dl
