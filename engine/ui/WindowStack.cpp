/*
 * Keeps track of which registered windows are open and in what order. Each entry holds a number
 * taken from a rising clock when its root is shown, and 0 while it is hidden; the live entry with
 * the largest number is the top window. A tracker component on each root reports showing and
 * hiding, so direct SetActive calls are noticed as well as Open and Close. Enter and Escape go to
 * the top window alone.
 */
#include "engine/ui/WindowStack.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace eng {

namespace {

// Sits on a window's root and tells the stack when the root shows or hides.
class WindowTracker : public Component {
public:
    // Still empty when OnEnable runs during AddComponent, hence the null checks in both callbacks.
    Ref<WindowStack> stack;
    void OnEnable() override {
        if (WindowStack* s = stack.get()) s->Shown(gameObject());
    }
    void OnDisable() override {
        if (WindowStack* s = stack.get()) s->Hidden(gameObject());
    }

protected:
    bool WantsFrameCalls() const override { return false; }
};

// A root waiting to be destroyed still has a valid reference, so it is excluded explicitly.
bool Live(const Ref<GameObject>& o) { return o && !o->isPendingDestroy() && o->activeInHierarchy(); }

} // namespace

WindowStack* WindowStack::Find(World& world) { return world.FindObjectOfType<WindowStack>(); }

// The result points into entries_ and must not be kept across Register, which can erase or move
// entries.
WindowStack::Entry* WindowStack::Find(const GameObject* root) {
    for (Entry& e : entries_)
        if (e.root.get() == root) return &e;
    return nullptr;
}

const WindowStack::Entry* WindowStack::Find(const GameObject* root) const {
    return const_cast<WindowStack*>(this)->Find(root);
}

void WindowStack::Register(GameObject* root, Window window) {
    if (!root) return;
    // Entries of destroyed roots go first, so the list never grows with them.
    std::erase_if(entries_, [](const Entry& e) { return !e.root; });
    if (Entry* e = Find(root)) {
        // Registering again swaps the window data but keeps the open order and adds no second
        // tracker.
        e->window = std::move(window);
        return;
    }
    entries_.push_back(Entry{Ref<GameObject>(root), std::move(window), 0});
    auto* tracker = root->AddComponent<WindowTracker>();
    tracker->stack = this;
    if (root->activeInHierarchy()) Shown(root);  // the tracker's OnEnable ran before it knew the stack
}

bool WindowStack::Registered(const GameObject* root) const { return Find(root) != nullptr; }

void WindowStack::Open(GameObject* root) {
    if (!root || !Find(root)) return;
    // Showing a hidden root may already reach Shown through the tracker; the call below then just
    // takes a newer number.
    root->SetActive(true);
    Shown(root);  // already shown: only the order changes
}

void WindowStack::Close(GameObject* root) {
    // The entry is marked hidden by the tracker's OnDisable, not here.
    if (root && Find(root)) root->SetActive(false);
}

void WindowStack::Shown(GameObject* root) {
    Entry* e = Find(root);
    if (!e) return;
    // Incremented before use, so the first number is 1 and 0 stays free to mean hidden.
    e->opened = ++clock_;
    // Drawn above the other open windows beside it.
    Transform* t = root->transform();
    Transform* parent = t->parent();
    if (!parent) return;
    // Starting from its own index means a window is never moved down. With open windows at 0 and 1
    // and another widget at 2, showing the first asks for index 1 and stays below that widget.
    int highest = t->GetSiblingIndex();
    for (const Entry& other : entries_) {
        if (&other == e || other.opened == 0 || !Live(other.root)) continue;
        Transform* o = other.root->transform();
        if (o->parent() == parent) highest = std::max(highest, o->GetSiblingIndex());
    }
    if (highest != t->GetSiblingIndex()) t->SetSiblingIndex(highest);
}

void WindowStack::Hidden(GameObject* root) {
    if (Entry* e = Find(root)) e->opened = 0;
}

const WindowStack::Entry* WindowStack::TopEntry() const {
    const Entry* top = nullptr;
    for (const Entry& e : entries_)
        if (e.opened > 0 && Live(e.root) && (!top || e.opened > top->opened)) top = &e;
    return top;
}

GameObject* WindowStack::Top() const {
    const Entry* e = TopEntry();
    return e ? e->root.get() : nullptr;
}

// The pointer leads into the entry list, so it holds only until the list changes.
const WindowStack::Window* WindowStack::TopWindow() const {
    const Entry* e = TopEntry();
    return e ? &e->window : nullptr;
}

bool WindowStack::IsOpen(const GameObject* root) const {
    const Entry* e = Find(root);
    return e && e->opened > 0 && Live(e->root);
}

// Looks at every open window, so a modal one counts even beneath a non-modal top.
bool WindowStack::ModalOpen() const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return e.window.modal && e.opened > 0 && Live(e.root); });
}

std::vector<std::string> WindowStack::OpenNames() const {
    std::vector<const Entry*> open;
    for (const Entry& e : entries_)
        if (e.opened > 0 && Live(e.root)) open.push_back(&e);
    // Sorts from the earliest shown to the latest, so the top window's name comes last.
    std::sort(open.begin(), open.end(), [](const Entry* a, const Entry* b) { return a->opened < b->opened; });
    std::vector<std::string> names;
    for (const Entry* e : open) names.push_back(e->window.name);
    return names;
}

bool WindowStack::Enter() {
    const Window* top = TopWindow();
    // A top window without a handler ends the search; windows below are not asked.
    if (!top || !top->enter) return false;
    auto handler = top->enter;  // the handler may register or close windows
    handler();
    return true;
}

bool WindowStack::Escape() {
    const Window* top = TopWindow();
    if (!top || !top->escape) return false;
    // Copied because Register may replace the window or move the list, destroying the stored
    // function while it runs.
    auto handler = top->escape;
    handler();
    return true;
}

} // namespace eng
