// The cost of the game's sound: synthesising the whole bank (what the game
// scene's first load waits for, on a few threads) and mixing one 10 ms block
// of a busy flight (the audio thread's share).
//
//   build/release/bin/bench_sound
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "game/audio/MusicController.h"
#include "game/audio/SoundEffects.h"
#include "game/content/SoundBank.h"
#include "game/record/DataPlayer.h"
#include "game/scenes/SceneSound.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

void BM_BuildGameSounds(benchmark::State& state) {
    for (auto _ : state) {
        dl::content::GameSounds sounds = dl::content::BuildGameSounds();
        benchmark::DoNotOptimize(sounds.SFXClips.data());
    }
}
BENCHMARK(BM_BuildGameSounds)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_MixBusyFlightBlock(benchmark::State& state) {
    eng::AudioMixer mixer;
    eng::AddStandardGroups(mixer);
    eng::ServiceScope installed({.mixer = &mixer});
    dl::DataPlayer::dataPlayer = std::make_unique<dl::DataPlayer>();
    {
        eng::World world;
        dl::MusicController* music = dl::BuildMusic(world, world.CreateObject("Director"));
        music->RandomBattleTheme();
        constexpr int kFrames = 480;
        std::vector<float> out(kFrames * 2);
        int block = 0;
        for (auto _ : state) {
            // A crystal every 100 ms, a whoosh and a power-up now and then, a jingle over it all.
            if (block % 10 == 0) music->PlaySFX(dl::EffectClip::Crystal, 0.7f);
            if (block % 25 == 0) music->PlaySFX3(dl::EffectClip::Lane, 0.45f);
            if (block % 60 == 0) music->PlaySFX2(dl::EffectClip::Explosion, 0.8f);
            if (block % 400 == 0) music->ChangeMusic_WithHide(dl::EffectClip::LevelUp, 1.0f, 0.0f);
            mixer.Mix(out.data(), kFrames, 48000);
            mixer.Update(0.01f);
            benchmark::DoNotOptimize(out.data());
            ++block;
        }
    }
    dl::DataPlayer::dataPlayer.reset();
}
BENCHMARK(BM_MixBusyFlightBlock)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
