/*
 * Builds the two faces of the rating page, the board and the cover that stands in for it, and
 * leaves them with the director. RowWidgets makes the same set of medals and texts for both kinds
 * of row: the player's own, built once here, and the list's, built through the template the
 * director receives. No scores are filled in here, and the page starts with the cover up and the
 * board hidden.
 */
#include "game/scenes/RatingPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/director/GameMeneger.h"
#include "game/online/Leaderboard.h"
#include "game/screens/UiKit.h"
#include "game/screens/WideLayout.h"

namespace dl {
namespace {

using namespace dl::ui;
using eng::Color;

constexpr float kRowHeight = 110.0f;
constexpr int kRows = 50;
// UI text rows of the page.
enum : int { kUnavailable = 124 };

const Color kMedals[3] = {{1.0f, 0.83f, 0.25f, 1}, {0.78f, 0.8f, 0.86f, 1}, {0.8f, 0.5f, 0.25f, 1}};

// The row widgets; `prefix` names the texts (the own row's are "Me...").
LeaderboardList* RowWidgets(eng::World& w, eng::GameObject* root, const std::string& prefix) {
    auto* list = root->AddComponent<LeaderboardList>();
    for (int i = 0; i < 3; ++i) {
        // The three medals and Position share one spot at 0.07 of the width. The medals start
        // hidden, and FirstIcons holds them in order, so index 0 is the medal numbered 1.
        eng::Image* medal = Picture(w, prefix + "Medal" + std::to_string(i + 1), root, {0.07f, 0.5f}, {0, 0},
                                    {70, 70}, kMedals[i]);
        // A child of the medal, so it appears and disappears with it.
        eng::Text* number = Label(w, "Number", medal->gameObject(), std::to_string(i + 1), {0.5f, 0.5f}, {0, 0},
                                  {70, 70}, 40, Color::black);
        (void)number;
        list->FirstIcons.push_back(medal->gameObject());
        medal->gameObject()->SetActive(false);
    }
    list->Position = Label(w, prefix + "Position", root, "", {0.07f, 0.5f}, {0, 0}, {120, 90}, 44);
    list->nameText = Label(w, prefix + "Name", root, "", {0.4f, 0.5f}, {0, 0}, {480, 90}, 44);
    list->LevelText = Label(w, prefix + "Level", root, "", {0.7f, 0.5f}, {0, 0}, {120, 90}, 44, kGold);
    list->RecordText = Label(w, prefix + "Score", root, "", {0.88f, 0.5f}, {0, 0}, {220, 90}, 44);
    return list;
}

eng::Template RowTemplate() {
    return eng::Template(
        [](eng::World& w) {
            // Ten less than kRowHeight: 100 of row and 10 of column spacing make the pitch of 110
            // that the content's height counts on.
            eng::GameObject* root = eng::CreateUIObject(w, "LeaderRow", nullptr, {1000, kRowHeight - 10});
            root->AddComponent<eng::Image>()->color = {0.18f, 0.14f, 0.26f, 0.85f};
            RowWidgets(w, root, "");
            return root;
        },
        "LeaderRow");
}

} // namespace

void BuildRatingPage(eng::World& w, GameMeneger& gm, eng::GameObject* page) {
    // The board: a scroll view of up to 50 rows over the own row.
    // The season's strip (RewardsPages.cpp) sits between the title and the board.
    eng::GameObject* board = Panel(w, "BlockLeadrs2", page, {0, 0}, {1, 1}, {0, -40}, {-60, -450});
    // Leaves the bottom 140 of the board free for the own row, which is 110 high and centred 60
    // up, so it spans 5 to 115.
    eng::GameObject* viewport = Panel(w, "LeaderboardList", board, {0, 0}, {1, 1}, {0, 70}, {0, -140});
    viewport->AddComponent<eng::Image>()->color = Color::clear;
    viewport->AddComponent<eng::RectMask2D>();
    // A fixed height for 50 rows, 110 * 50 = 5500. The panel is anchored to the viewport's top
    // edge by its centre, so moving it down by half of that, 2750, makes the two top edges meet.
    eng::GameObject* content = Panel(w, "LeaderboardContent", viewport, {0, 1}, {1, 1},
                                     {0, -kRowHeight * kRows / 2}, {0, kRowHeight * kRows});
    auto* column = content->AddComponent<eng::VerticalLayoutGroup>();
    column->spacing = 10;
    column->childAlignment = eng::TextAnchor::UpperCenter;
    auto* scroll = viewport->AddComponent<eng::ScrollRect>();
    scroll->content = content->GetComponent<eng::RectTransform>();
    scroll->horizontal = false;

    eng::GameObject* me = Panel(w, "LeaderboardMe", board, {0.5f, 0}, {0.5f, 0}, {0, 60}, {1000, kRowHeight},
                                {0.45f, 0.22f, 0.55f, 0.95f});
    LeaderboardList* own = RowWidgets(w, me, "Me");

    // The cover while the board is unavailable.
    eng::GameObject* cover = Panel(w, "BlockLeadrs", page, {0, 0}, {1, 1}, {0, -40}, {-60, -450}, kPanelColor);
    Bind(Label(w, "BlockLeadrsText", cover, "", {0.5f, 0.5f}, {0, 0}, {900, 300}, 48), kUnavailable);

    // In a landscape window the board fills the page under the season's strip,
    // a little smaller so that three rows show over the own one.
    const ui::WideLayout::Place wideBoard{{0.5f, 0.0f}, {0.5f, 1.0f}, {0, -105}, eng::Vec2{1250, -143}, 0.8f};
    // Board and cover take the same place, so swapping one for the other does not shift the page.
    ui::WideLayout::On(page)->Add(board, wideBoard);
    ui::WideLayout::On(page)->Add(cover, wideBoard);

    gm.LeaderboardContent = content->transform();
    gm.LeaderboardRow = RowTemplate();
    gm.listMe = own;
    gm.BlockLeadrs = cover;
    gm.BlockLeadrs2 = board;
    gm.scrollRectLeader = scroll;
    board->SetActive(false);
}

} // namespace dl
