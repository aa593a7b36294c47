/*
 * Gathers the state of the sound into one JSON object from three independent sources: the game
 * manager's music controller, the installed mixer and the listener's global volume. Any of them
 * may be absent or silent, and the matching fields then become null, an empty text or an empty
 * object, so a reader finds the same top-level keys in every dump.
 */
#include "app/AudioDump.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/services/Services.h"
#include "game/audio/MusicController.h"
#include "game/director/GameMeneger.h"

#include <cmath>

namespace app {

namespace {

nlohmann::json Playing(const eng::AudioSource* player) {
    if (!player || !player->isPlaying() || !player->clip) return nullptr;
    return player->clip->name();
}

// Decibels to a tenth, so a dump reads -40.0, not -39.99998.
double Tenths(float dB) { return std::round(double(dB) * 10.0) / 10.0; }

}  // namespace

nlohmann::json AudioDump() {
    nlohmann::json audio = nlohmann::json::object();
    const dl::GameMeneger* gm = dl::GameMeneger::gm;
    const dl::MusicController* music = gm ? gm->musicController.get() : nullptr;
    audio["music"] = Playing(music ? music->_MusicPlayer.get() : nullptr);
    audio["jingle"] = Playing(music ? music->_SubMusicPlayer.get() : nullptr);
    // Volume is reported whenever the player exists, playing or not; the empty `nlohmann::json()`
    // is JSON null.
    audio["musicVolume"] = music && music->_MusicPlayer ? nlohmann::json(music->_MusicPlayer->volume()) : nlohmann::json();
    nlohmann::json mixer = nlohmann::json::object();
    if (const eng::AudioMixer* m = eng::Services::mixer()) {
        for (const std::string& name : m->ExposedParameters()) {
            float dB = 0.0f;
            // A parameter the mixer can't read is left out instead of being shown as 0 dB.
            if (m->GetFloat(name, dB)) mixer[name] = Tenths(dB);
        }
    }
    audio["mixer"] = mixer;
    audio["snapshot"] = music ? music->SnapshotName() : std::string();
    audio["soundOn"] = float(eng::AudioListener::volume) > 0.0f;
    return audio;
}

}  // namespace app
