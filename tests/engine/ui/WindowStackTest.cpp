/*
 * Checks the order of open windows, which of them gets a key, and how that order follows objects
 * being shown, hidden or destroyed. The stack sits on the canvas root, and the windows are
 * registered with it by object. Tests change windows through the stack or directly on the objects,
 * then read the names from bottom to top. Handlers write to one shared list, which shows who
 * received a key.
 */
#include "UiFixture.h"

#include <string>
#include <vector>

#include "engine/ui/WindowStack.h"

using namespace eng;

namespace {

using Names = std::vector<std::string>;

struct WindowStackTest : UiFixture {
    WindowStack* stack = nullptr;
    std::vector<std::string> keys;  // "<window> enter" / "<window> escape", in the order they arrived

    WindowStackTest() { stack = root->AddComponent<WindowStack>(); }

    GameObject* Window(const std::string& name, bool modal, bool withEnter = true, bool withEscape = true) {
        GameObject* o = CreateUIObject(world, name, root, {400, 400});
        // Hidden before it is registered, because an object registered while shown counts as open
        // at once.
        o->SetActive(false);
        WindowStack::Window w{name, modal, nullptr, nullptr, ""};
        // The name is copied into the handler, which is called long after this function has
        // returned.
        if (withEnter) w.enter = [this, name] { keys.push_back(name + " enter"); };
        if (withEscape) w.escape = [this, name] { keys.push_back(name + " escape"); };
        stack->Register(o, w);
        return o;
    }
};

TEST_F(WindowStackTest, TheLastOpenedIsOnTopAndClosingUncoversTheOneUnder) {
    GameObject* a = Window("A", false);
    GameObject* b = Window("B", false);
    GameObject* c = Window("C", false);
    EXPECT_EQ(stack->Top(), nullptr);
    EXPECT_FALSE(stack->Enter()) << "no window: the key is the caller's";

    stack->Open(b);
    a->SetActive(true);  // shown without the stack: it counts as opened all the same
    stack->Open(c);
    // Names run from the bottom to the top in order of opening. The order of registration, A, B,
    // C, plays no part.
    EXPECT_EQ(stack->OpenNames(), (Names{"B", "A", "C"}));
    EXPECT_EQ(stack->Top(), c);

    stack->Close(c);
    EXPECT_EQ(stack->Top(), a);
    b->SetActive(false);  // hidden under the top: drops out, the top stays
    EXPECT_EQ(stack->OpenNames(), (Names{"A"}));
    EXPECT_FALSE(stack->IsOpen(b));
}

TEST_F(WindowStackTest, OpeningAnOpenWindowAgainMovesItToTheTopShowingItAgainDoesNot) {
    GameObject* a = Window("A", false);
    GameObject* b = Window("B", false);
    stack->Open(a);
    stack->Open(b);
    // There is no change from hidden to shown here, so the place in the stack stays. Only an
    // explicit Open moves a window that is already open.
    a->SetActive(true);  // already shown: no change
    EXPECT_EQ(stack->Top(), b);
    stack->Open(a);
    EXPECT_EQ(stack->OpenNames(), (Names{"B", "A"}));
    // Closed and shown again, a window comes back on top.
    stack->Close(b);
    stack->Open(b);
    EXPECT_EQ(stack->OpenNames(), (Names{"A", "B"}));
}

TEST_F(WindowStackTest, AnyOpenModalWindowCountsWhereverItIsInTheStack) {
    GameObject* modal = Window("Modal", true);
    GameObject* note = Window("Note", false);
    EXPECT_FALSE(stack->ModalOpen());
    stack->Open(note);
    EXPECT_FALSE(stack->ModalOpen());
    stack->Open(modal);
    // The note is already open, so this lifts it above the modal window, which then has to be
    // found below the top.
    stack->Open(note);
    EXPECT_TRUE(stack->ModalOpen()) << "under a plain window";
    stack->Close(modal);
    EXPECT_FALSE(stack->ModalOpen());
}

TEST_F(WindowStackTest, KeysReachOnlyTheTopWindowAndAnEmptyHandlerLeavesThemToTheCaller) {
    GameObject* under = Window("Under", true);
    GameObject* top = Window("Top", true, /*enter*/ true, /*escape*/ false);
    stack->Open(under);
    stack->Open(top);
    EXPECT_TRUE(stack->Enter());
    // False tells the caller that the key was not used. The search doesn't go on down the stack,
    // even though the window below has a handler.
    EXPECT_FALSE(stack->Escape()) << "the top has no Escape; the one under it does not get it";
    EXPECT_EQ(keys, (Names{"Top enter"}));
    stack->Close(top);
    EXPECT_TRUE(stack->Escape());
    EXPECT_EQ(keys, (Names{"Top enter", "Under escape"}));
}

TEST_F(WindowStackTest, AHandlerThatClosesItsWindowLeavesTheNextOneForTheNextKey) {
    GameObject* a = Window("A", true);
    GameObject* b = CreateUIObject(world, "B", root, {400, 400});
    // This object was never hidden, so registering it opens it. Opening A puts A above it, and the
    // second Open brings B back to the top.
    stack->Register(b, {"B", true, [&] { stack->Close(b); }, nullptr, ""});
    stack->Open(a);
    stack->Open(b);
    EXPECT_TRUE(stack->Enter());
    EXPECT_EQ(stack->Top(), a);
    // A's handler would have written "A enter", so an empty list shows that the same key did not
    // go on to A after B closed.
    EXPECT_TRUE(keys.empty()) << "one key, one window";
}

TEST_F(WindowStackTest, ADestroyedWindowOrAHiddenParentDropsOut) {
    GameObject* holder = CreateUIObject(world, "Holder", root, {400, 400});
    GameObject* inner = CreateUIObject(world, "Inner", holder, {400, 400});
    stack->Register(inner, {"Inner", true, nullptr, nullptr, ""});  // registered while shown: open at once
    GameObject* gone = Window("Gone", true);
    EXPECT_EQ(stack->Top(), inner);
    stack->Open(gone);
    world.Destroy(gone);
    // No frame has run since Destroy, so the object still awaits removal; the stack must not offer
    // it as the top in the meantime.
    EXPECT_EQ(stack->Top(), inner) << "pending destruction already counts as gone";
    world.Frames(1);
    EXPECT_EQ(stack->OpenNames(), (Names{"Inner"}));

    holder->SetActive(false);
    // Only the parent was hidden. The window's own active flag is unchanged, so what counts is
    // whether it is shown in the hierarchy, and showing the parent brings it back.
    EXPECT_FALSE(stack->ModalOpen());
    holder->SetActive(true);
    EXPECT_EQ(stack->Top(), inner);
    // Registering again replaces the description, not the place.
    stack->Register(inner, {"Renamed", false, nullptr, nullptr, ""});
    EXPECT_EQ(stack->OpenNames(), (Names{"Renamed"}));
    EXPECT_FALSE(stack->ModalOpen());
    EXPECT_EQ(WindowStack::Find(world), stack);
}

} // namespace

namespace {

// A higher sibling index is drawn later, so above. The windows are opened in the reverse of their
// sibling order, which means High has to move past Low. It must not simply go to the end, because
// Cover, a plain object, has to stay above both: the result is Low, High, Cover.
TEST_F(WindowStackTest, AnOpeningWindowIsDrawnAboveTheOpenOnesBesideItAndUnderEverythingElse) {
    GameObject* high = Window("High", true);   // sibling 0
    GameObject* low = Window("Low", true);     // sibling 1
    GameObject* cover = CreateUIObject(world, "Cover", root, {400, 400});  // not a window
    stack->Open(low);
    stack->Open(high);
    EXPECT_GT(high->transform()->GetSiblingIndex(), low->transform()->GetSiblingIndex());
    EXPECT_GT(cover->transform()->GetSiblingIndex(), high->transform()->GetSiblingIndex());
}

} // namespace
