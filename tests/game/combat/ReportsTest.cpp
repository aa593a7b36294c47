// What a run's moments report: the mission counters they move and the effect
// they play (clip, effect player and volume), through the run events.
#include "CombatFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/services/Services.h"
#include "game/combat/Abilities.h"
#include "game/missions/MissionCounters.h"
#include "game/audio/MusicController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>

namespace combattest {
namespace {

using dl::PowerUpObject;
namespace C = dl::MissionCounter;

// Plays a table of run moments against a real mixer and a music controller with three effect
// players, and compares the mission counters and the sound of each moment with the expected row. A
// moment goes from the dragon, an enemy or an ability to the counters in the player record and to
// one effect player. Counters are read before and after the action, and Heard checks the player's
// state against the mixed samples. The rows share one world and run in order, so each starts from
// what the earlier ones left.
constexpr int kSampleRate = 48000;
constexpr int kClipFrames = 4800;
// Counter ids run from 0 to 16, one mission for each; a counter with a higher id would go
// unchecked.
constexpr int kCounters = 17;

// Must exceed the highest clip index in the table, 15, whose samples are 16 / 16 = 1.0.
constexpr int kClips = 18;

// Clip k is a constant (k + 1) / 16: the mix's peak tells which clip sounded
// at what volume; the effect player is the one that plays it.

struct Sound {
    int player;  // 1..3 (PlaySFX, PlaySFX2, PlaySFX3)
    int clip;
    float volume;
};

// Adds sound and missions to the combat world: a mixer installed as a service, a music controller
// wired to three players and a list of clips, and one mission per counter id.
class Reports : public CombatWorld {
protected:
    eng::AudioMixer mixer;
    // Holds a pointer to mixer, so it is declared after it and is reset in TearDown while the
    // mixer still exists.
    std::optional<eng::ServiceScope> installed;
    dl::MusicController* music = nullptr;
    std::array<eng::AudioSource*, 3> players{};

    void SetUp() override {
        CombatWorld::SetUp();
        installed.emplace(eng::ServiceSlots{.mixer = &mixer});
        eng::GameObject* o = world.CreateObject("Music");
        music = o->AddComponent<dl::MusicController>();
        for (int p = 0; p < 3; ++p)
            players[static_cast<std::size_t>(p)] =
                world.CreateObject("SFX" + std::to_string(p + 1), o->transform())->AddComponent<eng::AudioSource>();
        music->_SFXPlayer = players[0];
        music->_SFXPlayer2 = players[1];
        music->_SFXPlayer3 = players[2];
        // Each clip is 4800 samples at 48000 Hz, a tenth of a second. The constant level lets any
        // block taken while it sounds show its full peak.
        for (int k = 0; k < kClips; ++k)
            music->SFXClips.push_back(eng::AudioClip::Create(
                "clip" + std::to_string(k), std::vector<float>(kClipFrames, static_cast<float>(k + 1) / 16.0f), 1, kSampleRate));
        gm->musicController = music;
        dl::DataPlayer& rec = *dl::DataPlayer::dataPlayer;
        // Pushed in id order because Counters() reads element id for counter id. The goal of
        // 100000 lies far above what the table adds, at most 2030 to one counter.
        for (int id = 0; id < kCounters; ++id) {
            dl::MissonElement m;
            m.parametrID = id;
            m.parametrNeedCount = 100000;
            rec.missonElements.push_back(m);
        }
    }

    void TearDown() override {
        // The mixer service is withdrawn before the base fixture is torn down, the reverse of
        // SetUp.
        installed.reset();
        CombatWorld::TearDown();
    }

    // The loudest sample of the next block, then the rest of every voice is drained.
    float MixPeak() {
        // Two floats per frame, for two output channels.
        std::vector<float> block(2 * 256);
        mixer.Mix(block.data(), 256, kSampleRate);
        float peak = 0.0f;
        for (float s : block) peak = std::max(peak, std::fabs(s));
        std::vector<float> rest(2 * kClipFrames);
        // The first block took 256 frames, so another 4800 run past the end of a 4800-frame clip,
        // and the next moment starts in silence.
        mixer.Mix(rest.data(), kClipFrames, kSampleRate);
        return peak;
    }

    // The one effect player that started a clip, the clip's place and the
    // player's volume; then the mix's peak, which must be that clip at that volume.
    std::optional<Sound> Heard() {
        std::optional<Sound> heard;
        // The players are examined before MixPeak, because its draining runs the clips to their
        // end.
        for (int p = 0; p < 3; ++p) {
            const eng::AudioSource* player = players[static_cast<std::size_t>(p)];
            if (!player->isPlaying()) continue;
            EXPECT_FALSE(heard) << "two effect players sounded";
            // Matched by identity. A clip that is not in the list gives the index 18, which no row
            // expects.
            const auto at = std::find(music->SFXClips.begin(), music->SFXClips.end(), player->clip);
            heard = Sound{p + 1, static_cast<int>(at - music->SFXClips.begin()), player->volume()};
        }
        const float peak = MixPeak();
        if (!heard) {
            // Also catches a sound that reached the mixer without one of the three players.
            EXPECT_EQ(peak, 0.0f);
        } else {
            // For example, the lane change plays clip 11 at up to 0.45, so its peak is at most 12
            // / 16 * 0.45 = 0.3375.
            EXPECT_NEAR(peak, static_cast<float>(heard->clip + 1) / 16.0f * heard->volume, 1e-3f);
        }
        return heard;
    }

    std::array<int, kCounters> Counters() const {
        std::array<int, kCounters> out{};
        for (int id = 0; id < kCounters; ++id)
            out[static_cast<std::size_t>(id)] = dl::DataPlayer::dataPlayer->missonElements[static_cast<std::size_t>(id)].parametrCurrentCount;
        return out;
    }
};

TEST_F(Reports, EachMomentMovesItsCountersAndPlaysItsEffect) {
    TakeOff();
    dl::Enemy* target = SpawnEnemy(0.0f, 400.0f, 1000.0f);  // beyond the firing depth: no automatic fire
    struct Case {
        const char* moment;
        std::function<void()> act;
        std::optional<Sound> sound;
        std::vector<std::pair<int, int>> counters;  // counter -> added
    };
    // Order matters: the hit and the kill share one target, which is not used after the kill, and
    // the crash comes late because it leaves the dragon dead. Damage counts in whole points, so
    // 30.4 adds 30. The crash row clears Impossible first, since the shield started just before it
    // would protect the dragon from the rock.
    const Case cases[] = {
        {"lane change", [&] { pc->Right(); }, Sound{3, 11, 0.45f}, {}},
        {"shot", [&] { pc->ShootEnemy(pc->BulletPrefab, 5.0f, 0.0f); world.Advance(0.2); }, std::nullopt, {{C::Fireballs, 1}}},
        {"enemy hit", [&] { target->TakeDamage(30.4f); }, std::nullopt, {{C::DamageDealt, 30}}},
        {"enemy killed", [&] { target->TakeDamage(2000.0f); }, Sound{2, 15, 0.8f},
         {{C::DamageDealt, 2000}, {C::Kills, 1}, {C::FlightKills, 1}}},
        {"ability (card 1 heals)", [&] { gm->floatSupers = 1.0f; dl::Abilities::SuperSpecialUse(*gm); },
         Sound{2, 10, 1.0f}, {{C::AbilitiesUsed, 1}}},
        {"crystal", [&] { pc->ApplyPickup(PowerUpObject::Crystal); }, Sound{1, 4, 0.7f}, {}},
        {"chest star", [&] { pc->ApplyPickup(PowerUpObject::ChestStar); }, Sound{2, 0, 1.0f}, {}},
        {"heal", [&] { pc->ApplyPickup(PowerUpObject::Heal); }, Sound{2, 10, 1.0f}, {}},
        {"shield", [&] { pc->ApplyPickup(PowerUpObject::Shield); }, Sound{2, 8, 1.0f}, {{C::ShieldsTaken, 1}}},
        {"x2", [&] { pc->ApplyPickup(PowerUpObject::X2); }, Sound{2, 6, 1.0f}, {{C::X2Taken, 1}}},
        {"rage", [&] { pc->ApplyPickup(PowerUpObject::RageKind); }, std::nullopt, {{C::RagesTaken, 1}}},
        {"invisibility", [&] { pc->ApplyPickup(PowerUpObject::InvisibilityKind); }, Sound{2, 5, 1.0f},
         {{C::InvisibilitiesTaken, 1}}},
        {"magnet", [&] { pc->ApplyPickup(PowerUpObject::MagnetKind); }, Sound{2, 6, 1.0f}, {}},
        {"continue's shield", [&] { pc->ImpossibleVoid(1.0f); }, Sound{2, 8, 1.0f}, {}},
        {"crash", [&] { pc->Impossible = false; RockAtDragon(); world.Advance(0.05); }, Sound{2, 12, 1.0f}, {}},
        {"rocket", [&] { pc->ApplyPickup(PowerUpObject::RocketKind); }, Sound{2, 9, 1.0f}, {{C::RocketsTaken, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        const auto before = Counters();
        c.act();
        const std::optional<Sound> heard = Heard();
        const auto after = Counters();
        // Goes through every counter, not just the listed ones: an unlisted counter is expected to
        // add 0, so a moment that moves a wrong counter fails too.
        for (int id = 0; id < kCounters; ++id) {
            int added = 0;
            for (const auto& [counter, n] : c.counters)
                if (counter == id) added = n;
            EXPECT_EQ(after[static_cast<std::size_t>(id)] - before[static_cast<std::size_t>(id)], added) << "counter " << id;
        }
        // Fatal on a mismatch, because heard is dereferenced below whenever the row expects a
        // sound.
        ASSERT_EQ(heard.has_value(), c.sound.has_value());
        if (c.sound) {
            EXPECT_EQ(heard->player, c.sound->player);
            EXPECT_EQ(heard->clip, c.sound->clip);
            // Each play varies its level a little below the table's volume.
            EXPECT_LE(heard->volume, c.sound->volume * 1.0001f);
            EXPECT_GE(heard->volume, c.sound->volume * (1.0f - dl::MusicController::kGainSpread));
        }
    }
    EXPECT_TRUE(pc->isDead);  // the crash case did reach the rock
}

TEST_F(Reports, WithoutTheDirectorsControllerNothingPlays) {
    // The music object and its players still exist in the world; only the director's pointer to
    // them is gone. The crystal, which otherwise plays clip 4, must then be silent.
    gm->musicController = nullptr;
    pc->ApplyPickup(PowerUpObject::Crystal);
    EXPECT_EQ(MixPeak(), 0.0f);
}

} // namespace
} // namespace combattest
