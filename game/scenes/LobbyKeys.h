#pragma once
// LobbyKeys — the keyboard's way into a run: in the lobby, Space taps the
// start button a player would tap (TpTx, the guided run's, while the tutorial
// overlay is up; StartGame otherwise). The tap goes through the event system,
// so a button that is hidden or covered is not pressed, and nothing is
// tapped while the window stack has a modal window open. In flight
// the keys belong to the touch area (JoystickRunner).
//
//   canvas->AddComponent<dl::LobbyKeys>()->gm = director;
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dl {

class GameMeneger;

class LobbyKeys : public eng::Component {
public:
    eng::Ref<GameMeneger> gm;
    void Update() override;
};

} // namespace dl
