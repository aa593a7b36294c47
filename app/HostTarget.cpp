/*
 * Carries out the driver's commands on a world run by the host, one frame at a time. Gestures look
 * up widgets by name through the current EventSystem and hand it pointer actions, while keys and
 * text are posted to the world as input events that the next frame takes in. Drag, Key and Type
 * run frames themselves and fail once Frame reports that the host is quitting; Tap and Swipe run
 * none. A missing event system gives an error or an empty answer.
 */
#include "app/HostTarget.h"

#include "app/LayoutDump.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/WindowStack.h"
#include "engine/ui/RectTransform.h"
#include "platform/headless/Host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <thread>

namespace app {
namespace {

// A widget's centre in canvas pixels, or nullopt when it has no rect.
std::optional<eng::Vec2> CentreOf(eng::GameObject* object) {
    auto* rect = object->transform()->asRect();
    if (!rect) return std::nullopt;
    return rect->worldRect().center();
}

}  // namespace

bool HostTarget::Frame() {
    // The hook goes first, so a scene it loads is there for this very frame. A false result means
    // no frame was run, and a caller looping on frames has to stop.
    if (beforeFrame) beforeFrame();
    if (host_.ShouldQuit()) return false;
    host_.RunFrame(world_);
    return true;
}

std::int64_t HostTarget::FrameCount() const { return world_.time().frameCount; }

// Unscaled, so slowing or pausing the game through its time scale doesn't hold this clock back.
double HostTarget::Seconds() const { return world_.time().unscaledTime; }

bool HostTarget::IsVisible(const std::string& nameOrPath) {
    if (eng::EventSystem* es = eng::EventSystem::current()) {
        for (eng::GameObject* object : es->FindAll(nameOrPath))
            if (eng::EventSystem::IsVisible(object)) return true;
    }
    // Scene objects outside the UI count as visible while active.
    eng::GameObject* object = world_.Find(nameOrPath);
    // An object with a rect is a widget, and the search above has already found it not visible, so
    // merely existing doesn't make it count here.
    return object && !object->transform()->asRect();
}

bool HostTarget::CanTap(const std::string& nameOrPath) {
    eng::EventSystem* es = eng::EventSystem::current();
    return es && es->FindTappable(nameOrPath);
}

bool HostTarget::Tap(const std::string& nameOrPath, std::string& error) {
    eng::EventSystem* es = eng::EventSystem::current();
    if (!es) {
        error = "there is no event system to tap '" + nameOrPath + "' with";
        return false;
    }
    std::string why;
    if (es->TapByName(nameOrPath, &why)) return true;
    error = why.empty() ? "no visible, touchable widget '" + nameOrPath + "'" : why;
    return false;
}

bool HostTarget::Swipe(const std::string& area, double dx, double dy, std::string& error) {
    eng::EventSystem* es = eng::EventSystem::current();
    if (!es) {
        error = "there is no event system to swipe with";
        return false;
    }
    std::optional<eng::Vec2> from;
    if (!area.empty()) {
        // Several objects can share the name. The assignment inside the condition leaves `from`
        // empty for a visible object without a rect, so the search moves on to the next one.
        for (eng::GameObject* object : es->FindAll(area))
            if (eng::EventSystem::IsVisible(object) && (from = CentreOf(object))) break;
        if (!from) {
            error = "the touch area '" + area + "' is not visible";
            return false;
        }
    } else {
        const std::vector<eng::Canvas*> canvases = eng::Canvas::RootCanvasesTopFirst(world_);
        if (canvases.empty()) {
            error = "there is no canvas to swipe over";
            return false;
        }
        // The middle of the topmost root canvas: a 1920 by 1080 canvas gives (960, 540).
        from = canvases.front()->size() * 0.5f;
    }
    es->Swipe(*from, {static_cast<float>(dx), static_cast<float>(dy)});
    return true;
}

bool HostTarget::Drag(const std::string& area, double dx, double dy, std::string& error) {
    eng::EventSystem* es = eng::EventSystem::current();
    if (!es) {
        error = "there is no event system to drag with";
        return false;
    }
    if (area.empty()) {
        error = "name the widget to drag, as in 'drag -600 0 MainPages'";
        return false;
    }
    std::optional<eng::Vec2> from;
    for (eng::GameObject* object : es->FindAll(area))
        if (eng::EventSystem::IsVisible(object) && (from = CentreOf(object))) break;
    if (!from) {
        error = "'" + area + "' is not visible";
        return false;
    }
    const eng::Vec2 delta{static_cast<float>(dx), static_cast<float>(dy)};
    // Rounding up keeps each move no longer than kDragStep: if that were 20, a drag of 610 would
    // take ceil(30.5) = 31 moves of about 19.7. At least one step is needed, since a zero drag
    // would otherwise divide by zero below.
    const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(delta) / kDragStep)));
    es->PointerDown(*from);
    for (int i = 1; i <= steps; ++i) {
        // A frame runs before each move, so the world sees the press and then the pointer's
        // positions one by one, not a single jump.
        if (!Frame()) {
            error = "the program was closed";
            return false;
        }
        // Measured from the start point instead of added up, so rounding doesn't build up and the
        // last move, with i equal to steps, lands on the point where the pointer is released.
        es->PointerMove(*from + delta * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    es->PointerUp(*from + delta);
    return true;
}

bool HostTarget::Key(const std::string& name, std::string& error) {
    eng::Key key = eng::Key::Unknown;
    if (!eng::ParseKey(name, key)) {
        error = "unknown key '" + name + "'";
        return false;
    }
    // The press is posted before the frame and the release after it, so the release waits for the
    // next frame. Posted together, both would reach the same frame and the key would not be held
    // through it.
    world_.PostInput(eng::InputEvent::KeyDown(key));
    if (!Frame()) {
        error = "the program was closed";
        return false;
    }
    world_.PostInput(eng::InputEvent::KeyUp(key));
    return true;
}

void HostTarget::Idle() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

bool HostTarget::Type(const std::string& text, std::string& error) {
    eng::EventSystem* es = eng::EventSystem::current();
    eng::InputField* field = es ? es->focusedInputField() : nullptr;
    if (!field) {
        std::vector<eng::InputField*> visible;
        for (eng::InputField* f : world_.FindObjectsOfType<eng::InputField>())
            if (f->gameObject()->activeInHierarchy() && f->isActiveAndEnabled()) visible.push_back(f);
        // Without a focused field the choice must be clear: exactly one active, enabled field is
        // taken, and none or several is an error.
        if (visible.size() != 1) {
            error = visible.empty() ? "no input field is visible" : "no field is focused and several are visible";
            return false;
        }
        field = visible.front();
        // Focused before the text is posted, so that the events below have a field to go to.
        field->ActivateInputField();
    }
    // One character (a whole UTF-8 sequence) an event.
    for (std::size_t i = 0; i < text.size();) {
        // Bytes of the form 10xxxxxx continue a character, so n grows over them. In "aé" the bytes
        // are 61 C3 A9: the first event carries one byte and the second carries two, as A9 & C0 is
        // 80.
        std::size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        world_.PostInput(eng::InputEvent::Text(text.substr(i, n)));
        i += n;
    }
    // One frame takes in the whole text, however many events it made.
    if (!Frame()) {
        error = "the program was closed";
        return false;
    }
    return true;
}

UiSnapshot HostTarget::Ui() {
    UiSnapshot ui;
    eng::EventSystem* es = eng::EventSystem::current();
    // With no event system the whole snapshot stays empty, open windows included.
    if (!es) return ui;
    // One entry per name, in drawing order; the first text under a name wins.
    std::set<std::string> seen;
    for (eng::GameObject* object : es->VisibleObjects())
        if (!object->name.empty() && seen.insert(object->name).second) ui.visible.push_back(object->name);
    for (auto& [name, text] : es->VisibleTexts()) ui.texts.emplace(name, text);
    if (eng::WindowStack* windows = eng::WindowStack::Find(world_)) ui.windows = windows->OpenNames();
    return ui;
}

bool HostTarget::Layout(nlohmann::json& out, std::string& error) {
    return LayoutReport(host_, world_, out, error);
}

bool HostTarget::Screenshot(const std::filesystem::path& file, std::string& error) {
    return host_.Screenshot(file.string(), &error);
}

}  // namespace app
