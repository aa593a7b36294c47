// The collection's pictures: each dragon's card portrait is drawn once from
// its model (the camera sees the model; a second scene load draws nothing),
// the placeholder without a GPU is the card's tint, and every egg kind has
// its own picture, an egg shape on a clear ground.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "engine/render/Graphics.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/services/Services.h"
#include "game/content/CardPortraits.h"
#include "game/content/CollectionArt.h"
#include "game/progression/CardTemplatesFile.h"
#include "game/progression/EggInventory.h"

namespace {
using namespace dl::content;

// Records what it was asked to draw and marks the texture as drawn.
class CountingOffscreen final : public eng::OffscreenRenderer {
public:
    int renders = 0;
    int meshesOutOfView = 0;
    bool emptyList = false;
    bool Render(const eng::RenderList& list, const eng::RenderSettings&, eng::Texture& out) override {
        ++renders;
        emptyList = emptyList || list.opaque.empty();
        const eng::Mat4 viewProj = list.camera.projection * list.camera.view;
        for (const eng::MeshDraw& d : list.opaque) {
            const eng::Vec4 clip = viewProj * d.model[3];  // the part's origin
            const eng::Vec3 ndc = eng::Vec3(clip) / clip.w;
            if (clip.w <= 0 || std::abs(ndc.x) > 0.9f || std::abs(ndc.y) > 0.9f) ++meshesOutOfView;
        }
        out.Fill(eng::Color::white);
        return true;
    }
};

class CollectionArt : public ::testing::Test {
protected:
    void SetUp() override { eng::Services::graphics().Reset(); }
    void TearDown() override { eng::Services::graphics().Reset(); }
};

TEST_F(CollectionArt, EachDragonIsDrawnOnceInViewAndKeptByItsPictureName) {
    const dl::DragonTemplates dragons = dl::DragonTemplates::Load();
    CountingOffscreen gpu;
    eng::ServiceScope installed({.offscreen = &gpu});
    EXPECT_EQ(EnsureCardPortraits(dragons.cards, dragons.looks), static_cast<int>(dragons.cards.size()));
    EXPECT_EQ(gpu.renders, static_cast<int>(dragons.cards.size()));
    EXPECT_FALSE(gpu.emptyList);
    EXPECT_EQ(gpu.meshesOutOfView, 0);
    std::set<std::string> names;
    for (const auto& card : dragons.cards) {
        const eng::TexturePtr t = eng::Services::graphics().textures.Find(card->DragonPrewie);
        ASSERT_NE(t, nullptr) << card->DragonPrewie;
        EXPECT_EQ(t->width(), kPortraitSize);
        names.insert(card->DragonPrewie);
    }
    EXPECT_EQ(names.size(), dragons.cards.size()) << "two dragons share a picture name";
    // The next scene load finds them all.
    EXPECT_EQ(EnsureCardPortraits(dragons.cards, dragons.looks), 0);
    EXPECT_EQ(gpu.renders, static_cast<int>(dragons.cards.size()));
}

TEST_F(CollectionArt, WithoutAGpuThePortraitIsTheCardsTint) {
    const dl::DragonTemplates dragons = dl::DragonTemplates::Load();
    const dl::CardData& card = *dragons.cards[1];
    const eng::TexturePtr t = RenderPortrait("portrait_test", dragons.looks[1], card.BakcroundColor);
    const eng::Color c = t->GetPixel(kPortraitSize / 2, kPortraitSize / 2);
    EXPECT_NEAR(c.r, card.BakcroundColor.r, 0.01f);
    EXPECT_NEAR(c.g, card.BakcroundColor.g, 0.01f);
    EXPECT_NEAR(c.b, card.BakcroundColor.b, 0.01f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
}

TEST_F(CollectionArt, EveryEggKindHasItsOwnEggPicture) {
    const auto kinds = dl::EggInventory::LoadKinds(dl::DragonTemplates::Load().cards);
    EnsureEggTextures(kinds);
    std::set<std::tuple<int, int, int>> centres;
    for (const dl::EggItem& k : kinds) {
        const eng::TexturePtr t = eng::Services::graphics().textures.Find(k.icon);
        ASSERT_NE(t, nullptr) << k.icon;
        ASSERT_NE(eng::Services::graphics().textures.Find(k.Background), nullptr) << k.Background;
        // An egg: clear in the corners, opaque in the middle.
        EXPECT_EQ(t->GetPixel(0, 0).a, 0.0f) << k.icon;
        EXPECT_EQ(t->GetPixel(t->width() - 1, 0).a, 0.0f) << k.icon;
        const eng::Color mid = t->GetPixel(t->width() / 2, t->height() / 2);
        EXPECT_GT(mid.a, 0.99f) << k.icon;
        eng::Color sum{0, 0, 0, 0};
        for (int y = 0; y < t->height(); ++y)
            for (int x = 0; x < t->width(); ++x)
                if (const eng::Color c = t->GetPixel(x, y); c.a > 0.99f) sum = sum + c;
        const float n = sum.a;
        centres.insert({static_cast<int>(sum.r / n * 8), static_cast<int>(sum.g / n * 8), static_cast<int>(sum.b / n * 8)});
    }
    EXPECT_EQ(centres.size(), kinds.size()) << "two kinds look alike";
}

} // namespace
