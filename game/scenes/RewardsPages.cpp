/*
 * Adds the reward widgets to lobby pages that already exist and ties them to the director.
 * BuildRewards finds each page by name and hands it to the builders, which store their widgets in
 * the director and turn taps into calls on it. The header receives the countdown labels and the
 * daily note, so it must be set before this runs for them to be connected.
 */
#include "game/scenes/RewardsPages.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/WindowStack.h"
#include "game/content/ChestModel.h"
#include "game/director/GameMeneger.h"
#include "game/screens/ChestScreen.h"
#include "game/screens/DailyScreen.h"
#include "game/screens/Screens.h"
#include "game/screens/UiKit.h"
#include "game/screens/WideLayout.h"

namespace dl {

namespace {

using namespace dl::ui;
using eng::Color;

enum Row : int { kEndAfter = 98, kReward = 99 };

// The chest stands on the ground to the left of the leader, in front of it,
// over its star tag and clear of the Map button.
const eng::Vec3 kChestPosition{-3.5f, 0.0f, 82.5f};
constexpr float kChestYaw = 18.0f;
constexpr float kChestScale = 0.62f;

// Null when the page view, its content or the named page is missing.
eng::GameObject* PageNamed(GameMeneger& gm, const char* name) {
    eng::Transform* t = gm.sp && gm.sp->content ? gm.sp->content->Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
}

void BuildChest(eng::World& w, SceneParts& p, eng::GameObject* play) {
    GameMeneger& gm = *p.gm;
    ChestScreen* chest = ChestScreen::Build(w, play, p.canvas);
    content::LobbyChest* model = content::BuildChest(w, nullptr, kChestPosition, kChestYaw);
    model->transform()->SetLocalScale({kChestScale, kChestScale, kChestScale});
    // A question, not a stored value: the answer follows MainMenu at each call, and is false once
    // the director is gone.
    model->visible = [g = eng::Ref<GameMeneger>(&gm)] { return g && g->MainMenu; };
    chest->ChestFX2 = model->glow;
    eng::Ref<content::LobbyChest> m(model);
    chest->onOpen = [g = eng::Ref<GameMeneger>(&gm)] {
        if (g) g->OpenChest();
    };
    // This signal and onFull go to the 3-D model, while onOpen goes to the director. Each tests
    // its Ref first, so a signal that outlives its target does nothing.
    chest->onBurst = [m] {
        if (m) m->Burst();
    };
    chest->onFull = [m](bool full) {
        if (m) m->SetFull(full);
    };
    gm.chest = chest;
}

void BuildDaily(eng::World& w, SceneParts& p, eng::GameObject* play) {
    GameMeneger& gm = *p.gm;
    eng::WindowStack* stack = p.canvas->GetComponent<eng::WindowStack>();
    // Makes the canvas's stack when it has none, so that the daily screen is given one in either
    // case.
    if (!stack) stack = p.canvas->AddComponent<eng::WindowStack>();
    DailyScreen* daily = DailyScreen::Build(w, p.canvas, play, p.canvas, stack);
    daily->onTap = [g = eng::Ref<GameMeneger>(&gm)](int id) {
        if (g) g->TapDayReward(id);
    };
    gm.daily = daily;
    gm.RewDayPanel = daily->RewDayPanel;
    if (HeaderScreen* h = gm.header.get()) {
        h->DayRewardNote = daily->DayRewardNote;
        h->TimeDayReward = daily->TimeDayReward;
    }
}

void BuildSeason(eng::World& w, SceneParts& p, eng::GameObject* rating) {
    GameMeneger& gm = *p.gm;
    eng::GameObject* strip = Panel(w, "SeasonStrip", rating, {0.5f, 0.864f}, {0.5f, 0.864f}, {0, 0}, {1020, 104},
                                   kPanelColor);
    Bind(Label(w, "SeasonEndLabel", strip, "", {0.2f, 0.5f}, {0, 0}, {360, 80}, 36, {0.8f, 0.8f, 0.9f, 1}), kEndAfter);
    eng::Text* time = Label(w, "SesonEndTime", strip, "", {0.5f, 0.5f}, {0, 0}, {300, 80}, 40, kGold);
    eng::Button* take = Btn(w, "TapTakeSesonReward", strip, "", {0.84f, 0.5f}, {0, 0}, {300, 90}, kAccent,
                            [g = eng::Ref<GameMeneger>(&gm)] {
                                if (g) g->TapTakeSesonReward();
                            });
    Bind(LabelOf(take), kReward);
    LabelOf(take)->fontSize = 36;
    WideLayout::On(rating)->Add(strip, WideLayout::At({0.5f, 0.5f}, {0, 120}, 0.8f));  // under the title
    // Starts hidden; TakeRewButton gives the director the object to show.
    take->gameObject()->SetActive(false);
    gm.TakeRewButton = take->gameObject();
    if (HeaderScreen* h = gm.header.get()) h->SesonEndTime = time;
}

} // namespace

void BuildRewards(eng::World& w, SceneParts& p) {
    if (!p.gm || !p.canvas) return;
    // Each page is looked up on its own, so a missing one leaves out its own widgets and not the
    // other's.
    if (eng::GameObject* play = PageNamed(*p.gm, "PagePlay")) {
        BuildChest(w, p, play);
        BuildDaily(w, p, play);
    }
    if (eng::GameObject* rating = PageNamed(*p.gm, "PageRating")) BuildSeason(w, p, rating);
}

} // namespace dl
