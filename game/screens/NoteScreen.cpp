/*
 * Shows one short text at a time for kShown seconds of real time. Show refuses while Standing
 * holds; otherwise it sets the flag, deadline and text, fires the animator's trigger and starts
 * the routine that clears the flag.
 */
#include "game/screens/NoteScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/screens/UiKit.h"

namespace dl {

NoteScreen* NoteScreen::Build(eng::World& w, eng::GameObject* canvas, eng::GameObject* host) {
    using namespace dl::ui;
    auto* s = host->AddComponent<NoteScreen>();
    eng::GameObject* note = Panel(w, "Note", canvas, {0.5f, 0.62f}, {0.5f, 0.62f}, {0, 0}, {900, 150}, kPanelColor);
    // Lets touches pass through to what lies beneath.
    note->GetComponent<eng::Image>()->raycastTarget = false;
    s->NTText = Label(w, "NTText", note, "", {0.5f, 0.5f}, {0, 0}, {880, 140}, 56, eng::Color::white);
    s->AnimatorAnim = note->AddComponent<eng::Animator>();
    note->SetActive(false);
    s->Note = note;
    return s;
}

bool NoteScreen::Standing() const { return nt && eng::Time::realtimeSinceStartup() < ntUntil; }

bool NoteScreen::Show(const std::string& note) {
    if (Standing()) return false;
    nt = true;
    // Shown at 20.0 seconds, a note turns others away until 21.5.
    ntUntil = eng::Time::realtimeSinceStartup() + kShown;
    ui::SetText(NTText, note);
    if (AnimatorAnim) AnimatorAnim->SetTrigger(hashA);
    StartCoroutine(IENOTE());
    return true;
}

eng::Routine NoteScreen::IENOTE() {
    co_await eng::WaitForSecondsRealtime(kShown);
    nt = false;
}

} // namespace dl
