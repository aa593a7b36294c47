#include "game/audio/MusicController.h"

#include "game/record/DataPlayer.h"

#include <cstddef>

namespace dl {

namespace {

eng::AudioClipPtr At(const std::vector<eng::AudioClipPtr>& clips, int place) {
    if (place < 0 || static_cast<std::size_t>(place) >= clips.size()) return nullptr;
    return clips[static_cast<std::size_t>(place)];
}

} // namespace

void MusicController::RandomMainTheme() { ChangeMusic(At(MainThems, 0)); }

void MusicController::RandomBattleTheme() {
    const DataPlayer* record = DataPlayer::dataPlayer.get();
    const int location = record ? record->locaction : 0;
    eng::AudioClipPtr theme = At(BallteTheme, location);
    ChangeMusic(theme ? theme : At(BallteTheme, 0));
}

void MusicController::ChangeMusic(eng::AudioClipPtr clip) {
    if (!_MusicPlayer) return;
    _MusicPlayer->Stop();
    _MusicPlayer->clip = std::move(clip);
    if (_MusicPlayer->clip) _MusicPlayer->Play();
}

void MusicController::PlayOn(const eng::Ref<eng::AudioSource>& player, int clipPlace, float volume) {
    if (!player) return;
    if (eng::AudioClipPtr clip = At(SFXClips, clipPlace)) player->PlayOneShot(std::move(clip), volume);
}

} // namespace dl
