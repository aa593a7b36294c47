// The synthesised sounds: every effect place and the four themes
// exist, are audible, never clip, and fit the windows the game plays them in.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "game/content/SoundBank.h"

namespace {
using namespace dl::content;

// Root mean square over the whole clip: audible, not just a click.
float Rms(const eng::AudioClip& c) {
    double sum = 0.0;
    for (float s : c.data()) sum += double(s) * s;
    return c.data().empty() ? 0.0f : static_cast<float>(std::sqrt(sum / double(c.data().size())));
}

class SoundBankTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sounds_ = new GameSounds(BuildGameSounds()); }
    static void TearDownTestSuite() {
        delete sounds_;
        sounds_ = nullptr;
    }
    static GameSounds* sounds_;
};
GameSounds* SoundBankTest::sounds_ = nullptr;

TEST_F(SoundBankTest, EveryEffectPlaceIsAudibleAndUnclipped) {
    const GameSounds& s = *sounds_;
    ASSERT_EQ(s.SFXClips.size(), static_cast<std::size_t>(kEffectClipCount));
    std::set<std::string> names;
    for (std::size_t i = 0; i < s.SFXClips.size(); ++i) {
        const auto& c = s.SFXClips[i];
        ASSERT_TRUE(c) << "place " << i;
        names.insert(c->name());
        EXPECT_EQ(c->channels(), 1) << i;
        EXPECT_EQ(c->frequency(), kSynthSampleRate) << i;
        EXPECT_GT(c->Peak(), 0.3f) << "place " << i << " is too quiet";
        EXPECT_LE(c->Peak(), 0.95f) << "place " << i << " clips";
        EXPECT_GT(Rms(*c), 0.01f) << "place " << i;
        for (float v : c->data()) ASSERT_TRUE(std::isfinite(v)) << "place " << i;
    }
    EXPECT_EQ(names.size(), s.SFXClips.size());  // every place a different sound
    EXPECT_EQ(s.click, s.SFXClips[7]);
}

TEST_F(SoundBankTest, EffectsFitHowTheyArePlayed) {
    const GameSounds& s = *sounds_;
    // Jingles end before the screen's own timer stops them (5, 6 and 4 s),
    // and last long enough to be a jingle.
    struct Window {
        int place;
        float min, max;
    };
    const Window windows[] = {
        {1, 2.0f, 5.0f},   // egg opened
        {2, 2.5f, 6.0f},   // level up
        {3, 1.5f, 4.0f},   // card upgraded
        {4, 0.05f, 0.5f},  // crystal: very frequent, must be short
        {11, 0.05f, 0.4f}, // lane change: several a second
        {7, 0.005f, 0.1f}, // click
        {0, 0.2f, 1.2f},   // reward
        {12, 0.2f, 1.0f},  // collision
        {13, 1.5f, 4.0f},  // chest jingle, ducked for 4 s
        {14, 1.5f, 3.5f},  // reward jingle, ducked for 3.5 s
        {15, 0.2f, 1.0f},  // explosion: several in a fight
        {16, 0.05f, 0.4f}, // jump
        {17, 0.05f, 0.4f}, // dive
    };
    for (const Window& w : windows) {
        const float len = s.SFXClips[static_cast<std::size_t>(w.place)]->length();
        EXPECT_GE(len, w.min) << "place " << w.place;
        EXPECT_LE(len, w.max) << "place " << w.place;
    }
}

TEST_F(SoundBankTest, ThemesLoopAtTheirLengthAndDifferPerLocation) {
    const GameSounds& s = *sounds_;
    ASSERT_EQ(s.MainThems.size(), 1u);
    ASSERT_EQ(s.BallteTheme.size(), 3u);  // one per location, in location order
    const std::vector<Song> songs = GameSongs();
    ASSERT_EQ(songs.size(), 4u);
    std::vector<eng::AudioClipPtr> all = {s.MainThems[0], s.BallteTheme[0], s.BallteTheme[1],
                                                         s.BallteTheme[2]};
    std::set<std::string> names;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& c = all[i];
        ASSERT_TRUE(c);
        names.insert(c->name());
        EXPECT_EQ(c->name(), songs[i].name);
        EXPECT_NEAR(c->length(), songs[i].LengthSeconds(), 1.0 / kSynthSampleRate * 2);
        EXPECT_GT(c->length(), 10.0f) << c->name() << ": too short a loop to listen to for minutes";
        EXPECT_GT(Rms(*c), 0.05f) << c->name();
        EXPECT_LE(c->Peak(), 0.9f) << c->name();
        // Seamless: the last and the first sample are close (the tails wrap round).
        EXPECT_NEAR(c->data().back(), c->data().front(), 0.25f) << c->name();
    }
    EXPECT_EQ(names.size(), 4u);
    // The lobby is calmer than every flight.
    for (const Song& flight : {songs[1], songs[2], songs[3]}) EXPECT_LT(songs[0].bpm, flight.bpm);
}

} // namespace
