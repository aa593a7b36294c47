/*
 * Checks the process-wide service slots: what they return with nothing installed, how nested
 * scopes cover one another, and how worlds, scene managers and mixers enter and leave their slots.
 * A scope replaces only the slots it names and puts the former ones back when it ends. The slots
 * are shared state, so each test expects them empty at its start and must let its scopes and
 * objects end before the next one runs.
 */
#include "engine/services/Services.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

namespace {

// Its "ru" and "9.9.9" differ from the null service's "en" and "0.0.0", so an answer shows which
// of the two is installed.
class FakeDevice final : public eng::PlatformServices {
public:
    std::string GetClipboardText() override { return {}; }
    void SetClipboardText(std::string_view) override {}
    bool OpenURL(std::string_view) override { return true; }
    std::string Language() override { return "ru"; }
    std::string Version() override { return "9.9.9"; }
};

TEST(Services, WithNothingInstalledEverySlotHasItsNullService) {
    ASSERT_EQ(eng::Services::Installed().ads, nullptr);
    eng::Ads& ads = eng::Services::ads();
    // The null service still hands out an id that Load and IsLoaded accept, so callers need no
    // check of their own; the ad just never loads.
    const eng::Ads::AdId ad = ads.Create(eng::AdFormat::Rewarded, "unit", {});
    ads.Load(ad);
    EXPECT_FALSE(ads.IsLoaded(ad));
    EXPECT_EQ(eng::Services::platform().Language(), "en");
    EXPECT_EQ(eng::Services::platform().Version(), "0.0.0");
    EXPECT_EQ(&eng::Services::graphics(), &eng::Services::graphics());  // one process-wide Graphics
    // These accessors return pointers and give null when empty, so their callers do have to check.
    EXPECT_EQ(eng::Services::prefs(), nullptr);
    EXPECT_EQ(eng::Services::mixer(), nullptr);
    EXPECT_EQ(eng::Services::scenes(), nullptr);
    EXPECT_EQ(eng::Services::world(), nullptr);
}

TEST(Services, ScopesInstallOnlyTheirFieldsAndNestAndRestore) {
    FakeDevice device, inner;
    eng::AudioMixer mixer;
    eng::Graphics graphics;
    {
        eng::ServiceScope outer({.platform = &device, .mixer = &mixer});
        EXPECT_EQ(eng::Services::platform().Language(), "ru");
        EXPECT_EQ(eng::Services::mixer(), &mixer);
        {
            eng::ServiceScope nested({.platform = &inner, .graphics = &graphics});
            EXPECT_EQ(&eng::Services::platform(), &inner);
            EXPECT_EQ(&eng::Services::graphics(), &graphics);
            EXPECT_EQ(eng::Services::mixer(), &mixer);  // not named by the nested scope: kept
        }
        EXPECT_EQ(&eng::Services::platform(), &device);
        EXPECT_NE(&eng::Services::graphics(), &graphics);
    }
    EXPECT_EQ(eng::Services::Installed().platform, nullptr);
    EXPECT_EQ(eng::Services::mixer(), nullptr);
}

TEST(Services, WorldsScenesAndMixersKeepTheirOwnSlots) {
    {
        eng::World first;
        eng::SceneManager firstScenes(first);
        EXPECT_EQ(eng::Services::world(), &first);
        EXPECT_EQ(eng::Services::scenes(), &firstScenes);
        {
            eng::World second;
            eng::SceneManager secondScenes(second);
            EXPECT_EQ(eng::Services::world(), &second);
            EXPECT_EQ(eng::Services::scenes(), &secondScenes);
            // The older world takes the slot back while the newer one is alive. When the newer one
            // is then destroyed, it must not clear or change a slot it no longer holds.
            first.MakeCurrent();
            EXPECT_EQ(eng::Services::world(), &first);
        }
        EXPECT_EQ(eng::Services::world(), &first);
        EXPECT_EQ(eng::Services::scenes(), &firstScenes);
    }
    EXPECT_EQ(eng::Services::world(), nullptr);
    EXPECT_EQ(eng::Services::scenes(), nullptr);

    // A mixer that goes while installed leaves the slot empty, not dangling.
    auto mixer = std::make_unique<eng::AudioMixer>();
    eng::ServiceScope installed({.mixer = mixer.get()});
    // The mixer goes before the scope that installed it, so it has to clear the slot itself.
    mixer.reset();
    EXPECT_EQ(eng::Services::mixer(), nullptr);
}

} // namespace
