/*
 * Compares the note screen's state with the last frame's: a rise stores the text, and any change
 * switches the panel.
 */
#include "game/scenes/NoteLog.h"

#include "engine/core/GameObject.h"
#include "game/director/GameMeneger.h"
#include "game/screens/NoteScreen.h"

#include <utility>

namespace dl {

namespace {
NoteLog* g_current = nullptr;
} // namespace

NoteLog* NoteLog::current() { return g_current; }

void NoteLog::Awake() { g_current = this; }

void NoteLog::OnDestroy() {
    // Only the current log clears the pointer, so a newer log that has taken its place stays
    // registered when the old one is destroyed.
    if (g_current == this) g_current = nullptr;
}

std::vector<std::string> NoteLog::Take() { return std::exchange(notes, {}); }

void NoteLog::LateUpdate() {
    GameMeneger* g = gm.get();
    const NoteScreen* note = g ? g->note.get() : nullptr;
    const bool showing = note && note->Standing();
    if (showing && !wasShowing_) notes.push_back(note->NTText ? note->NTText->text : std::string());
    if (showing != wasShowing_ && notePanel) notePanel->SetActive(showing);
    wasShowing_ = showing;
}

} // namespace dl
