#pragma once
// WindowStack — which windows of a UI are open, in the order they opened,
// and what Enter and Escape do for the one on top.
//
//   auto* stack = canvas->AddComponent<eng::WindowStack>();   // one per canvas
//   stack->Register(panel, {"WindowBuy", /*modal*/ true,
//                           /*enter*/ [shop] { shop->Confirm(); },
//                           /*escape*/ [panel] { panel->SetActive(false); },
//                           /*dismiss*/ "CloseWindowBuy"});
//   panel->SetActive(true);           // opens it: it is the top window now
//   stack->Open(panel);               // the same, and brings an open window back to the top
//   stack->Top();                     // the object of the top open window, or nullptr
//   stack->ModalOpen();               // whether any open window is modal
//   stack->Enter();  stack->Escape(); // runs the top window's handler; false: none (the key is the caller's)
//   eng::WindowStack::Find(world);    // the world's stack (nullptr when there is none)
//
// A window is its root object: it is open while that object is active in the
// hierarchy, however it got there (Open, SetActive, a parent shown again).
// Register adds a small tracker component to the root that reports showing
// and hiding to the stack, so code that only calls SetActive keeps the order
// right; a root destroyed (or its stack destroyed) drops out by itself.
// Showing an open window again does not move it: Open(root) does. A window
// that opens is drawn above the other open windows of the same parent (it
// takes the sibling place of the highest of them), so the top window is
// also the one a player sees on top; other objects keep their places.
//
// A handler that is empty leaves the key to the caller: Enter() / Escape()
// return false, and the caller applies the scene's own rule (e.g. Escape
// pauses a run when no window takes it). Only the top window gets the key;
// a window under it never does, even if the top one has no handler.
// The stack knows nothing of what a window shows; it never shows or hides
// anything except in Open and Close.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class World;

class WindowStack : public Component {
public:
    struct Window {
        std::string name;               // what the driver's dump lists
        bool modal = false;             // covers what is under it: no lobby action while it is open
        std::function<void()> enter;    // Enter on the top window (empty: the key passes to the caller)
        std::function<void()> escape;   // Escape on the top window (empty: likewise)
        std::string dismiss;            // the button a player taps to be done with it (a bot taps it)
    };

    // The first live stack of `world`, or nullptr.
    static WindowStack* Find(World& world);

    // Registers `root` once (a second call replaces its description). An
    // active root counts as just opened.
    void Register(GameObject* root, Window window);
    bool Registered(const GameObject* root) const;

    // Shows the window and puts it on top (also when it was open already).
    void Open(GameObject* root);
    // Hides the window.
    void Close(GameObject* root);

    // The top open window's object and description (nullptr when none is open).
    GameObject* Top() const;
    const Window* TopWindow() const;
    bool IsOpen(const GameObject* root) const;
    bool ModalOpen() const;
    // The names of the open windows, bottom first.
    std::vector<std::string> OpenNames() const;

    // The top window's handler for the key; false when no window is open or
    // the top one has none for it.
    bool Enter();
    bool Escape();

    // Called by a root's tracker (and by Open): the root became shown or hidden.
    void Shown(GameObject* root);
    void Hidden(GameObject* root);

private:
    struct Entry {
        Ref<GameObject> root;
        Window window;
        long opened = 0;  // order of the last opening; 0: closed
    };
    Entry* Find(const GameObject* root);
    const Entry* Find(const GameObject* root) const;
    const Entry* TopEntry() const;

    std::vector<Entry> entries_;
    long clock_ = 0;
};

} // namespace eng
