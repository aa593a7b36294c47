// The lobby's navigation in the real game scene: the Map button beside Play
// at both window shapes, its window over the whole lobby with pages reached
// by the arrows and by drags, one "Play" on the screen; the director's links.
#include <string>
#include <vector>

#include "engine/services/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/WindowStack.h"
#include "game/director/StudioLinks.h"
#include "game/scenes/LobbyNav.h"
#include "tests/game/scenes/SceneFixture.h"

namespace {

using scenetest::SceneFixture;

eng::Rect RectOf(eng::GameObject* o) { return static_cast<eng::RectTransform*>(o->transform())->worldRect(); }
// The comparisons are strict, so rectangles that merely share an edge don't overlap.
bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
// Shared edges count as inside.
bool Inside(const eng::Rect& in, const eng::Rect& out) {
    return in.x >= out.x && in.y >= out.y && in.x + in.width <= out.x + out.width && in.y + in.height <= out.y + out.height;
}

struct RecordingPlatform : eng::PlatformServices {
    std::vector<std::string> opened;
    bool OpenURL(std::string_view url) override {
        // Stores a copy, because a string_view doesn't keep its text alive after the call.
        opened.emplace_back(url);
        return true;
    }
    std::string GetClipboardText() override { return {}; }
    void SetClipboardText(std::string_view) override {}
    std::string Language() override { return "en"; }
    std::string Version() override { return "0.0.0"; }
};

class LobbyNav : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        MakeReturningPlayer(10);
        // Set before Enter. At level 12 location 1 is open and location 2 still locked, which the
        // map tests rely on.
        record().Level = 12;  // the second location is open
        record().needXp = 1260;
        Enter();
        Open();
    }
    // Takes the first match; at(0) throws when there is none, so a wrong name ends the test
    // instead of passing on a bad pointer.
    eng::GameObject* Find(const char* path) { return eng::EventSystem::current()->FindAll(path).at(0); }
    nlohmann::json Nav() { return dl::LobbyNavJson(); }
    void Drag(const char* on, float dx) {
        eng::EventSystem* es = eng::EventSystem::current();
        const eng::Vec2 from = RectOf(Find(on)).center();
        es->PointerDown(from);
        for (int i = 1; i <= 50; ++i) {
            Advance(1.0 / 60.0);
            // Each point is worked out from the start, not added to the last, so no rounding
            // builds up and the last step is exactly dx. A drag of 400 moves 8 a frame.
            es->PointerMove(from + eng::Vec2{dx * float(i) / 50.0f, 0});
        }
        es->PointerUp(from + eng::Vec2{dx, 0});
        Advance(1.0);
    }
};

TEST_F(LobbyNav, MapButtonStandsBesidePlayOnItsPageAtBothWindowShapes) {
    eng::GameObject* map = Find("ShowLocationMap");
    EXPECT_EQ(map->transform()->parent()->gameObject()->name, "PagePlay") << "only on the Play page";
    // One portrait window and one landscape, applied in turn to the same running scene.
    for (eng::Vec2 window : {eng::Vec2{540, 960}, eng::Vec2{1280, 720}}) {
        SCOPED_TRACE(std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
        world->Find("Canvas")->GetComponent<eng::Canvas>()->SetScreenSize(window);
        Advance(1.0);  // the pager settles on its page at the new width
        EXPECT_FALSE(Overlap(RectOf(map), RectOf(Find("StartGame"))));
        EXPECT_TRUE(Inside(RectOf(map), RectOf(Find("MainPages"))));
        // Asks what a touch at the button's centre would hit, which catches an overlay that the
        // rectangle checks can't see.
        EXPECT_EQ(eng::EventSystem::current()->Raycast(RectOf(map).center()), map) << "nothing covers it";
    }
}

TEST_F(LobbyNav, TheSettingsLinksOpenTheStudiosPages) {
    Tap("OpenSettings");
    // Gives the settings window time to open before its links are tapped.
    Advance(0.7);
    // Declared before the scope that points to it, so it is destroyed after that scope has ended.
    RecordingPlatform platform;
    eng::ServiceScope scope(eng::ServiceSlots{.platform = &platform});
    for (const char* link : {"support", "terms", "privacy"}) Tap(std::string("OpenLink(") + link + ")");
    const auto& links = dl::StudioLinks();
    EXPECT_EQ(platform.opened, (std::vector<std::string>{links.at("support"), links.at("terms"), links.at("privacy")}));
}

TEST_F(LobbyNav, OnePlayOnTheLobby) {
    int plays = 0;
    // Inactive objects are also searched, so those that aren't shown are skipped. The match is
    // exact: a longer label containing "Play" doesn't count.
    for (eng::Text* t : world->FindObjectsOfType<eng::Text>())
        if (t->gameObject()->activeInHierarchy() && t->text == "Play") ++plays;
    EXPECT_EQ(plays, 1) << "the Play button says it; the bar and the pages don't";
}

TEST_F(LobbyNav, MapWindowCoversTheLobbyAndItsPagesAreReachedByArrowsAndDrags) {
    Tap("ShowLocationMap");
    auto* stack = eng::WindowStack::Find(*world);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->OpenNames(), (std::vector<std::string>{"LoactionPan"}));
    for (const char* under : {"ShowLocationMap", "OpenSettings", "OpenMissons", "GoToShop"}) {
        // The lobby's buttons still exist under the window, so a hit at their centres must land on
        // something that belongs to the map window.
        eng::GameObject* hit = eng::EventSystem::current()->Raycast(RectOf(Find(under)).center());
        ASSERT_NE(hit, nullptr) << under;
        EXPECT_TRUE(hit->transform()->IsChildOf(gm().LoactionPan->transform())) << under << " shows through";
    }
    EXPECT_EQ(Nav()["mapPage"], 0);
    EXPECT_FALSE(Visible("Prewios"));
    Tap("Next");
    Advance(1);
    EXPECT_EQ(Nav()["mapPage"], 1);
    EXPECT_TRUE(Visible("Prewios"));
    // From page 1 leftwards to the last one, where no "Next" may remain.
    Drag("LocationMap", -400);
    EXPECT_EQ(Nav()["mapPage"], 2);
    EXPECT_FALSE(Visible("Next")) << "the last page";
    Drag("LocationMap", 400);
    EXPECT_EQ(Nav()["mapPage"], 1);
    Tap("LoadLocation1");
    // Covers the whole trip: the location change, the map closing and the lobby showing again.
    Advance(4);
    EXPECT_EQ(record().locaction, 1);
    EXPECT_FALSE(Visible("LoactionPan"));
    EXPECT_TRUE(Visible("ShowLocationMap"));
}

TEST_F(LobbyNav, YouAreHereMarksOnlyThePageOfTheCurrentLocation) {
    // Level 12: location 1 open, location 2 locked; both hide their travel button.
    Tap("ShowLocationMap");
    // Gives one flag per page. A missing mark counts as not shown, and so does one that is
    // inactive or whose text is disabled, so the way it is hidden doesn't matter.
    const auto marks = [&] {
        std::vector<bool> shown;
        for (int i = 0; i < 3; ++i) {
            eng::Transform* here = gm().LoactionPan->transform()->Find(
                "LocationMap/LocationMapContent/LocationPage" + std::to_string(i) + "/HereText");
            shown.push_back(here && here->gameObject()->activeInHierarchy() &&
                            here->gameObject()->GetComponent<eng::Text>()->enabled);
        }
        return shown;
    };
    Advance(0.1);
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, false}));
    Tap("Next");
    Advance(1);
    Tap("LoadLocation1");
    Advance(4);
    // Opened again after the trip, so the marks must follow the new location and not the state of
    // the first opening.
    Tap("ShowLocationMap");
    Advance(0.1);
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false}));
}

TEST(Links, OnlyAWellFormedHttpsAddressReachesThePlatform) {
    struct Case {
        const char* url;
        bool safe;
    };
    // The two accepted rows show that the scheme's case, a port, a query and a fragment are all
    // allowed. Each refused row breaks one thing, such as another scheme, an empty host, a user
    // name before the host, a space or quote, an empty host label, a port above 65535 or letters
    // outside ASCII.
    const std::vector<Case> cases = {
        {"https://dragonlanes.example/support", true},
        {"HTTPS://dragonlanes.example:8443/terms?lang=ru#top", true},
        {"http://dragonlanes.example/privacy", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://user@evil.example/", false},
        {"https://dragonlanes.example/a b", false},
        {"https://dragonlanes.example/\"; rm -rf ~", false},
        {"https://exa..mple/", false},
        {"https://example.org:99999/", false},
        {"https://пример.рф/", false},
    };
    RecordingPlatform platform;
    eng::ServiceScope scope(eng::ServiceSlots{.platform = &platform});
    for (const Case& c : cases) {
        EXPECT_EQ(dl::GameMeneger::IsSafeLink(c.url), c.safe) << c.url;
        // Cleared for each case, so the count below belongs to this address alone.
        platform.opened.clear();
        // Called for refused addresses too: OpenURL has to make the check itself and not rely on
        // its caller.
        dl::GameMeneger::OpenURL(c.url);
        EXPECT_EQ(platform.opened.size(), c.safe ? 1u : 0u) << c.url;
    }
}

} // namespace
