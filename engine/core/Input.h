#pragma once
// Input — the events the platform posts and the state the game queries.
//
//   world.PostInput(eng::InputEvent::PointerDown(0, {270, 480}));  // platform, any thread
//   world.PostInput(eng::InputEvent::KeyDown(eng::Key::Left));
//   ... next World::Frame drains them, in order, at the start of the frame:
//   auto id = world.AddInputListener([](const eng::InputEvent& e) { ... }); // the UI event system
//   if (eng::Input::GetKeyDown(eng::Key::Space)) Jump();                  // game code
//   world.RemoveInputListener(id);
//
// Positions are window pixels with the origin at the top-left corner and y
// growing downward, as the window system reports them; `delta` is the
// movement carried by that one event. Mapping to the UI's reference pixels is
// the UI's business: this layer only keeps window pixels and the window size
// (set by a Resize event).
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class Key : std::uint8_t {
    Unknown = 0,
    Left, Right, Up, Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Enter, Escape, Back, Backspace, Tab, Delete, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// Lower-case names: "left", "right", "up", "down", "space", "enter", "escape",
// "back", "backspace", "tab", "e", "a", "0", "f1", ... False when unknown.
bool ParseKey(std::string_view name, Key& out);
std::string_view KeyName(Key key);

enum class InputEventType : std::uint8_t { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Text, Resize };

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    int pointerId = 0;        // 0: the mouse or the first finger
    Vec2 position{0.0f};      // window pixels
    Vec2 delta{0.0f};         // movement carried by this event, window pixels
    Key key = Key::Unknown;
    bool repeat = false;      // key auto-repeat
    std::string text;         // UTF-8, for Text
    int width = 0, height = 0; // for Resize

    static InputEvent PointerDown(int id, Vec2 pos);
    static InputEvent PointerUp(int id, Vec2 pos);
    static InputEvent PointerMove(int id, Vec2 pos, Vec2 delta);
    static InputEvent KeyDown(Key key, bool repeat = false);
    static InputEvent KeyUp(Key key);
    static InputEvent Text(std::string utf8);
    static InputEvent Resize(int width, int height);
};

using InputListener = std::function<void(const InputEvent&)>;
using InputListenerId = std::uint64_t;

struct PointerState {
    int id = 0;
    Vec2 position{0.0f};
    Vec2 delta{0.0f};          // summed over this frame's events
    bool held = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
};

// The state after this frame's events. One per World (world.input()).
class InputState {
public:
    bool GetKey(Key key) const { return held_[Index(key)]; }
    bool GetKeyDown(Key key) const { return down_[Index(key)]; } // pressed this frame
    bool GetKeyUp(Key key) const { return up_[Index(key)]; }     // released this frame
    bool anyKeyDown() const { return down_.any(); }

    // A pointer seen so far (held or not), or nullptr.
    const PointerState* pointer(int id) const;
    bool GetPointer(int id = 0) const;      // held
    bool GetPointerDown(int id = 0) const;  // pressed this frame
    bool GetPointerUp(int id = 0) const;    // released this frame
    Vec2 pointerPosition(int id = 0) const;
    int pointersHeld() const;
    const std::vector<PointerState>& pointers() const { return pointers_; }

    const std::string& textThisFrame() const { return text_; }
    const std::vector<InputEvent>& eventsThisFrame() const { return events_; }
    int windowWidth() const { return windowWidth_; }
    int windowHeight() const { return windowHeight_; }

    // Frame-loop internals.
    void BeginFrame();
    void Apply(const InputEvent& event);

private:
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    PointerState& Pointer(int id);
    std::bitset<static_cast<std::size_t>(Key::Count)> held_, down_, up_;
    std::vector<PointerState> pointers_;
    std::vector<InputEvent> events_;
    std::string text_;
    int windowWidth_ = 540, windowHeight_ = 960;
};

// The current world's input state, for game code.
class Input {
public:
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool anyKeyDown();
    static bool GetPointer(int id = 0);
    static bool GetPointerDown(int id = 0);
    static bool GetPointerUp(int id = 0);
    static Vec2 pointerPosition(int id = 0);
};

} // namespace eng
