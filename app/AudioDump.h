#pragma once
// AudioDump — the driver's `audio` section: what the game scene's sound is doing.
//
//   dump["audio"] = app::AudioDump();
//   // {"music": "lobby" | null, "jingle": "levelup" | null, "musicVolume": 0.1,
//   //  "mixer": {"MusicMixVolume": -40.0, ...}, "snapshot": "Normal", "soundOn": true}
//
// "music" is the clip on the music player while it plays; "mixer" holds every
// exposed parameter of the installed mixer by name, in decibels; "snapshot"
// is the one the scene last switched to. Without a game scene the players'
// fields are null and the snapshot is empty.
#include <nlohmann/json.hpp>

namespace app {

nlohmann::json AudioDump();

}  // namespace app
