/*
 * Turns the platform's events into state that game code can query. For each frame BeginFrame
 * clears what lasts one frame, then Apply folds in the events in order; held keys, pointer
 * positions and the window size carry over. The static Input functions read the same state through
 * the current world, and the key table serves name lookups in both directions.
 */
#include "engine/core/Input.h"

#include <array>

#include "engine/core/World.h"
#include "engine/services/Services.h"

namespace eng {

namespace {
struct KeyNameEntry {
    Key key;
    std::string_view name;
};
// Both lookups scan this table from the top. Key::Unknown has no row, so its name comes from the
// fallback in KeyName.
constexpr KeyNameEntry kKeyNames[] = {
    {Key::Left, "left"}, {Key::Right, "right"}, {Key::Up, "up"}, {Key::Down, "down"},
    {Key::A, "a"}, {Key::B, "b"}, {Key::C, "c"}, {Key::D, "d"}, {Key::E, "e"}, {Key::F, "f"},
    {Key::G, "g"}, {Key::H, "h"}, {Key::I, "i"}, {Key::J, "j"}, {Key::K, "k"}, {Key::L, "l"},
    {Key::M, "m"}, {Key::N, "n"}, {Key::O, "o"}, {Key::P, "p"}, {Key::Q, "q"}, {Key::R, "r"},
    {Key::S, "s"}, {Key::T, "t"}, {Key::U, "u"}, {Key::V, "v"}, {Key::W, "w"}, {Key::X, "x"},
    {Key::Y, "y"}, {Key::Z, "z"},
    {Key::Num0, "0"}, {Key::Num1, "1"}, {Key::Num2, "2"}, {Key::Num3, "3"}, {Key::Num4, "4"},
    {Key::Num5, "5"}, {Key::Num6, "6"}, {Key::Num7, "7"}, {Key::Num8, "8"}, {Key::Num9, "9"},
    {Key::Space, "space"}, {Key::Enter, "enter"}, {Key::Escape, "escape"}, {Key::Back, "back"},
    {Key::Backspace, "backspace"}, {Key::Tab, "tab"}, {Key::Delete, "delete"}, {Key::Home, "home"},
    {Key::End, "end"}, {Key::PageUp, "pageup"}, {Key::PageDown, "pagedown"},
    {Key::LeftShift, "leftshift"}, {Key::RightShift, "rightshift"}, {Key::LeftControl, "leftcontrol"},
    {Key::RightControl, "rightcontrol"}, {Key::LeftAlt, "leftalt"}, {Key::RightAlt, "rightalt"},
    {Key::F1, "f1"}, {Key::F2, "f2"}, {Key::F3, "f3"}, {Key::F4, "f4"}, {Key::F5, "f5"}, {Key::F6, "f6"},
    {Key::F7, "f7"}, {Key::F8, "f8"}, {Key::F9, "f9"}, {Key::F10, "f10"}, {Key::F11, "f11"}, {Key::F12, "f12"},
};
} // namespace

// The match is exact and case-sensitive: "Space" fails where "space" succeeds. On failure out
// keeps its previous value.
bool ParseKey(std::string_view name, Key& out) {
    for (const auto& e : kKeyNames)
        if (e.name == name) {
            out = e.key;
            return true;
        }
    return false;
}

std::string_view KeyName(Key key) {
    for (const auto& e : kKeyNames)
        if (e.key == key) return e.name;
    return "unknown";
}

// The factories set only the fields their type uses; the rest keep the defaults of InputEvent, so
// a press carries a zero delta.
InputEvent InputEvent::PointerDown(int id, Vec2 pos) {
    InputEvent e;
    e.type = InputEventType::PointerDown;
    e.pointerId = id;
    e.position = pos;
    return e;
}
InputEvent InputEvent::PointerUp(int id, Vec2 pos) {
    InputEvent e;
    e.type = InputEventType::PointerUp;
    e.pointerId = id;
    e.position = pos;
    return e;
}
InputEvent InputEvent::PointerMove(int id, Vec2 pos, Vec2 delta) {
    InputEvent e;
    e.type = InputEventType::PointerMove;
    e.pointerId = id;
    e.position = pos;
    e.delta = delta;
    return e;
}
InputEvent InputEvent::KeyDown(Key key, bool repeat) {
    InputEvent e;
    e.type = InputEventType::KeyDown;
    e.key = key;
    e.repeat = repeat;
    return e;
}
InputEvent InputEvent::KeyUp(Key key) {
    InputEvent e;
    e.type = InputEventType::KeyUp;
    e.key = key;
    return e;
}
InputEvent InputEvent::Text(std::string utf8) {
    InputEvent e;
    e.type = InputEventType::Text;
    e.text = std::move(utf8);
    return e;
}
InputEvent InputEvent::Resize(int width, int height) {
    InputEvent e;
    e.type = InputEventType::Resize;
    e.width = width;
    e.height = height;
    return e;
}

// The result points into pointers_, so it can dangle once an event from a new pointer id makes the
// vector grow. Don't keep it across frames.
const PointerState* InputState::pointer(int id) const {
    for (const auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}
bool InputState::GetPointer(int id) const {
    const PointerState* p = pointer(id);
    return p && p->held;
}
bool InputState::GetPointerDown(int id) const {
    const PointerState* p = pointer(id);
    return p && p->pressedThisFrame;
}
bool InputState::GetPointerUp(int id) const {
    const PointerState* p = pointer(id);
    return p && p->releasedThisFrame;
}
Vec2 InputState::pointerPosition(int id) const {
    const PointerState* p = pointer(id);
    // An unseen pointer reports (0, 0), which is also the window's top-left corner; use pointer()
    // to tell the two apart.
    return p ? p->position : Vec2(0.0f);
}
int InputState::pointersHeld() const {
    int n = 0;
    for (const auto& p : pointers_) n += p.held ? 1 : 0;
    return n;
}

// Finds the entry or adds one. Entries stay after release, so a lifted finger keeps its last
// position. The reference holds only until another id is added.
PointerState& InputState::Pointer(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return p;
    pointers_.push_back(PointerState{});
    pointers_.back().id = id;
    return pointers_.back();
}

// Must run before the frame's first Apply. Without it a press would still count as new in the next
// frame, and pointer deltas would keep adding up.
void InputState::BeginFrame() {
    down_.reset();
    up_.reset();
    events_.clear();
    text_.clear();
    for (auto& p : pointers_) {
        p.delta = Vec2(0.0f);
        p.pressedThisFrame = false;
        p.releasedThisFrame = false;
    }
}

void InputState::Apply(const InputEvent& e) {
    // Recorded before any filtering, so eventsThisFrame() also holds key repeats and resizes that
    // change no state.
    events_.push_back(e);
    switch (e.type) {
    case InputEventType::PointerDown: {
        PointerState& p = Pointer(e.pointerId);
        p.position = e.position;
        p.held = true;
        p.pressedThisFrame = true;
        break;
    }
    case InputEventType::PointerUp: {
        PointerState& p = Pointer(e.pointerId);
        p.position = e.position;
        p.held = false;
        // pressedThisFrame is left alone: a tap that starts and ends within one frame shows both
        // flags with held false.
        p.releasedThisFrame = true;
        break;
    }
    case InputEventType::PointerMove: {
        PointerState& p = Pointer(e.pointerId);
        p.position = e.position;
        // Moves of (3, 0) and (2, 1) in one frame sum to (5, 1), while position keeps just the
        // last value.
        p.delta += e.delta;
        break;
    }
    case InputEventType::KeyDown:
        // Tests held_ before the next line sets it, so a second KeyDown without a KeyUp is no new
        // press. A repeat for a key not yet held marks it held without reporting a press.
        if (!e.repeat && !held_[Index(e.key)]) down_[Index(e.key)] = true;
        held_[Index(e.key)] = true;
        break;
    case InputEventType::KeyUp:
        // A release counts only if the key was known to be held; a stray KeyUp leaves no trace in
        // up_.
        if (held_[Index(e.key)]) up_[Index(e.key)] = true;
        held_[Index(e.key)] = false;
        break;
    case InputEventType::Text: text_ += e.text; break;
    case InputEventType::Resize:
        // A zero or negative size is ignored and the last usable one stays, so the stored width
        // and height remain positive.
        if (e.width > 0 && e.height > 0) {
            windowWidth_ = e.width;
            windowHeight_ = e.height;
        }
        break;
    }
}

namespace {
// Looks the world up on every call, so queries follow a change of the current world. With no
// world, a static empty state answers: no key or pointer is down and positions are (0, 0).
const InputState& CurrentInput() {
    static const InputState kNone;
    World* w = Services::world();
    return w ? w->input() : kNone;
}
} // namespace

bool Input::GetKey(Key key) { return CurrentInput().GetKey(key); }
bool Input::GetKeyDown(Key key) { return CurrentInput().GetKeyDown(key); }
bool Input::GetKeyUp(Key key) { return CurrentInput().GetKeyUp(key); }
bool Input::anyKeyDown() { return CurrentInput().anyKeyDown(); }
bool Input::GetPointer(int id) { return CurrentInput().GetPointer(id); }
bool Input::GetPointerDown(int id) { return CurrentInput().GetPointerDown(id); }
bool Input::GetPointerUp(int id) { return CurrentInput().GetPointerUp(id); }
Vec2 Input::pointerPosition(int id) { return CurrentInput().pointerPosition(id); }

} // namespace eng
