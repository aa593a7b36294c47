#pragma once
// NoteLog — shows the director's note window while a note is up, and keeps
// every note shown, oldest first, for the automation driver and the bot.
//
//   auto* log = canvas->AddComponent<dl::NoteLog>();
//   log->gm = director;  log->notePanel = notePanelObject;   // optional: shown while a note stands
//   ...
//   std::vector<std::string> shown = log->Take();   // and forget them
//
// A note is shown by the director's note screen (NoteScreen), which sets
// `nt` for as long as the note stands and drops any note given meanwhile; so
// each rise of `nt` is exactly one note, with the text then in NTText. The log looks once a
// frame, after Update and the routines.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dl {

class GameMeneger;

class NoteLog : public eng::Component {
public:
    eng::Ref<GameMeneger> gm;
    eng::Ref<eng::GameObject> notePanel;
    std::vector<std::string> notes;

    static NoteLog* current();    // the log of the live game scene, or null

    std::vector<std::string> Take();
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    bool wasShowing_ = false;
};

} // namespace dl
