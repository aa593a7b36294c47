/*
 * Turns window input into pointer, text and key events for UI objects, and offers lookups and
 * synthetic taps that use the same route. Input events arrive through a world listener and are
 * converted to the top canvas's pixels; PointerDown, PointerMove and PointerUp then find targets
 * with Raycast and call handlers with Execute. A gesture's state lives in pointers_, one slot per
 * pointer id, from press to release. Slots keep object ids across events, because handlers may
 * destroy objects: Refresh turns ids into pointers before an event, and Capture stores them back
 * afterwards. Text and keys go to the focused input field.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace eng {

namespace {

// The slot behind current(). Awake and OnEnable claim it, so the latest system to do so wins.
EventSystem*& CurrentSlot() {
    static EventSystem* current = nullptr;
    return current;
}

// The nearest object, from `go` upwards, with a live component implementing H.
template <class H>
GameObject* HandlerObject(GameObject* go) {
    // A touch often hits a child without a handler, such as the label of a button; the walk up
    // then ends at the button. A null go gives null.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (Component* c : t->gameObject()->components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c)) return t->gameObject();
    return nullptr;
}

// Calls fn on every live component of go implementing H. The list is copied:
// a handler may add or destroy components.
template <class H, class F>
void Execute(GameObject* go, F&& fn) {
    if (!go || !go->isAlive()) return;
    const std::vector<Component*> comps = go->components();
    for (Component* c : comps) {
        // Checked right before the call, since a handler that ran earlier in this loop may have
        // destroyed or disabled this component.
        if (!c->isAlive() || !c->isActiveAndEnabled()) continue;
        if (H* h = dynamic_cast<H*>(c)) fn(*h);
    }
}

// Depth-first search for the top-most target at p, in the pixels of the canvas being searched. An
// inactive object hides its whole subtree from touches.
GameObject* RaycastTree(Transform* t, Vec2 p) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return nullptr;
    // A mask clips its children's touches to its rect.
    if (RectMask2D* m = go->GetComponent<RectMask2D>(); m && m->enabled) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (rt && !rt->worldRect().Contains(p)) return nullptr;
    }
    const auto& children = t->children();
    // Last child first, and children before the object itself: later siblings win over earlier
    // ones, and a child wins over its parent. Without a mask, a child is tested even where it
    // sticks out of its parent's rect.
    for (std::size_t i = children.size(); i-- > 0;)
        if (GameObject* hit = RaycastTree(children[i], p)) return hit;
    auto* rt = dynamic_cast<RectTransform*>(t);
    if (!rt) return nullptr;
    for (Component* c : go->components()) {
        auto* g = dynamic_cast<Graphic*>(c);
        if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
        if (!rt->worldRect().Contains(p)) return nullptr;
        // When a group lets touches through, null makes the caller go on with the siblings and
        // parents behind this object.
        return CanvasGroup::BlocksRaycasts(go) ? go : nullptr;
    }
    return nullptr;
}

// Cuts a path at its slashes and drops empty parts: "/Menu//Play" gives "Menu" and "Play". The
// views point into path, so they must not outlive its text.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    while (i <= path.size()) {
        const std::size_t j = std::min(path.find('/', i), path.size());
        if (j > i) parts.push_back(path.substr(i, j - i));
        i = j + 1;
    }
    return parts;
}

bool Matches(const GameObject* go, std::string_view nameOrPath) {
    if (nameOrPath.find('/') == std::string_view::npos) return go->name == nameOrPath;
    const bool anchored = nameOrPath.front() == '/';
    const std::vector<std::string_view> parts = Split(nameOrPath);
    if (parts.empty()) return false;
    const Transform* t = go->transform();
    // Compares from the last part upwards, one parent per part. "Panel/OK" matches an OK directly
    // under a Panel at any depth; "/Panel/OK" also needs that Panel to have no parent.
    for (std::size_t k = parts.size(); k-- > 0;) {
        if (!t || t->gameObject()->name != parts[k]) return false;
        t = t->parent();
    }
    return !anchored || t == nullptr;
}

// Visits parents before children; when fn returns false, the subtree below that node is skipped.
template <class F>
void Walk(Transform* t, F&& fn) {
    if (!fn(t)) return;
    for (Transform* child : t->children()) Walk(child, fn);
}

} // namespace

EventSystem* EventSystem::current() { return CurrentSlot(); }

void EventSystem::Awake() { CurrentSlot() = this; }

void EventSystem::OnEnable() {
    CurrentSlot() = this;
    listener_ = W().AddInputListener([this](const InputEvent& e) { HandleInputEvent(e); });
}

// Drops the gestures in progress without sending OnPointerUp or OnEndDrag.
void EventSystem::OnDisable() {
    if (listener_) W().RemoveInputListener(listener_);
    listener_ = 0;
    pointers_.clear();
    // Released only if still held: when B was enabled after A, disabling A leaves B current.
    if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

void EventSystem::OnDestroy() {
    if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

World& EventSystem::W() const { return gameObject()->world(); }

Canvas* EventSystem::TopCanvas() {
    std::vector<Canvas*> canvases = Canvas::RootCanvasesTopFirst(W());
    return canvases.empty() ? nullptr : canvases.front();
}

// ---------------------------------------------------------------- hit testing

GameObject* EventSystem::Raycast(Vec2 position) {
    // Layout runs first so that the rects tested below match the present tree. This makes each hit
    // test cost a layout pass.
    Canvas::ForceUpdateCanvases(&W());
    const std::vector<Canvas*> canvases = Canvas::RootCanvasesTopFirst(W());
    if (canvases.empty()) return nullptr;
    // Positions are in the top canvas's pixels; another canvas may scale differently.
    const Vec2 window = canvases.front()->CanvasToScreen(position);
    for (Canvas* c : canvases) {
        // Goes through window pixels. If the top canvas has scale 0.5 and this one 1, position
        // (100, 50) lies 50 window pixels from the left and 25 from the bottom, which is (50, 25)
        // here.
        const Vec2 p = c == canvases.front() ? position : c->ScreenToCanvas(window);
        if (GameObject* hit = RaycastTree(c->transform(), p)) return hit;
    }
    return nullptr;
}

// Tests activity, the root canvas and the combined group alpha. Position and size play no part;
// TapProblem looks at the area separately.
bool EventSystem::IsVisible(const GameObject* object) {
    if (!object || !object->isAlive() || !object->activeInHierarchy()) return false;
    Canvas* canvas = object->GetComponentInParent<Canvas>();
    if (!canvas) return false;
    canvas = canvas->rootCanvas();
    if (!canvas->isActiveAndEnabled()) return false;
    return CanvasGroup::AlphaOf(object) > 0.0f;
}

std::string EventSystem::PathOf(const GameObject* object) {
    std::string path;
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        path = path.empty() ? t->gameObject()->name : t->gameObject()->name + "/" + path;
        if (t->gameObject()->GetComponent<Canvas>() && !t->parent()) break;
    }
    return path;
}

// Matches come top-most canvas first, parents before children. Inactive objects below a live
// canvas are not filtered out here; callers that need visible ones test for it.
std::vector<GameObject*> EventSystem::FindAll(std::string_view nameOrPath) {
    std::vector<GameObject*> out;
    if (nameOrPath.empty()) return out;
    std::vector<Canvas*> canvases = Canvas::RootCanvasesTopFirst(W());
    if (nameOrPath.find('/') == std::string_view::npos) {
        // A plain name (the usual case): one string comparison a node.
        for (Canvas* c : canvases)
            Walk(c->transform(), [&](Transform* t) {
                if (t->gameObject()->name == nameOrPath) out.push_back(t->gameObject());
                return true;
            });
        return out;
    }
    for (Canvas* c : canvases)
        Walk(c->transform(), [&](Transform* t) {
            if (Matches(t->gameObject(), nameOrPath)) out.push_back(t->gameObject());
            return true;
        });
    return out;
}

// Returns an empty string when a tap would work and sets where to the point to use; otherwise
// returns the reason and leaves where alone.
std::string EventSystem::TapProblem(GameObject* object, Vec2& where) {
    const std::string name = "'" + object->name + "'";
    if (!IsVisible(object)) return name + " is not visible";
    auto* rt = object->transform()->asRect();
    if (!rt) return name + " is not a UI object";
    Canvas::ForceUpdateCanvases(&W());
    Rect area = rt->worldRect();
    Rect clip;
    // Cuts the area down to what the masks leave, so that the probe points fall in the part that
    // can be touched.
    if (RectMask2D::ClipRectOf(object, clip)) area = area.Intersect(clip);
    if (area.width <= 0.0f || area.height <= 0.0f) return name + " has no area on screen";

    // Centre first, then four inner points, so a partly covered object can still be tapped. For an
    // area at (100, 200) sized 80 by 40 the first two probes are (140, 220) and (120, 210).
    const Vec2 points[] = {{0.5f, 0.5f}, {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
    std::string cover;
    for (Vec2 f : points) {
        const Vec2 p = area.min() + f * area.size();
        GameObject* hit = Raycast(p);
        if (!hit) continue;
        // A hit counts when it lies below the object or above it in the tree, so naming a button
        // or its label both work.
        const bool onIt = hit->transform()->IsChildOf(object->transform()) ||
                          object->transform()->IsChildOf(hit->transform());
        if (!onIt) {
            if (cover.empty()) cover = hit->name;
            continue;
        }
        // Looks for the click handler before the press handler and starts from the hit object, as
        // a real touch would.
        GameObject* handler = HandlerObject<IPointerClickHandler>(hit);
        if (!handler) handler = HandlerObject<IPointerDownHandler>(hit);
        if (!handler) return "nothing on " + name + " reacts to a tap";
        for (Selectable* s : handler->GetComponents<Selectable>())
            if (s->isActiveAndEnabled() && !s->IsInteractable()) return name + " is not interactable";
        where = p;
        return {};
    }
    if (!cover.empty()) return name + " is covered by '" + cover + "'";
    return name + " takes no touches";
}

GameObject* EventSystem::FindTappable(std::string_view nameOrPath) {
    for (GameObject* go : FindAll(nameOrPath)) {
        Vec2 p;
        if (TapProblem(go, p).empty()) return go;
    }
    return nullptr;
}

bool EventSystem::Tap(GameObject* object, std::string* why) {
    if (!object || !object->isAlive()) {
        if (why) *why = "no such object";
        return false;
    }
    Vec2 p;
    std::string problem = TapProblem(object, p);
    if (!problem.empty()) {
        if (why) *why = std::move(problem);
        return false;
    }
    // A pointer of its own, so a tap never disturbs a real finger that is down.
    const int id = syntheticPointer_++;
    PointerDown(p, id);
    PointerUp(p, id);
    return true;
}

bool EventSystem::TapByName(std::string_view nameOrPath, std::string* why) {
    const std::vector<GameObject*> all = FindAll(nameOrPath);
    if (all.empty()) {
        if (why) *why = "no object named '" + std::string(nameOrPath) + "'";
        return false;
    }
    std::string first;
    for (GameObject* go : all) {
        Vec2 p;
        std::string problem = TapProblem(go, p);
        // Tap probes again and finds its own point; p here serves the test alone.
        if (problem.empty()) return Tap(go, why);
        // Report the most useful reason: one about a visible candidate.
        if (first.empty() || (IsVisible(go) && first.find("is not visible") != std::string::npos))
            first = std::move(problem);
    }
    if (why) *why = first;
    return false;
}

// Bottom canvas first and parents before children, so the order runs from back to front. An
// inactive or fully faded object ends the walk for its branch, and unnamed objects are left out
// while their children are still visited.
std::vector<GameObject*> EventSystem::VisibleObjects() {
    std::vector<GameObject*> out;
    std::vector<Canvas*> canvases = Canvas::RootCanvasesTopFirst(W());
    for (std::size_t i = canvases.size(); i-- > 0;)
        Walk(canvases[i]->transform(), [&](Transform* t) {
            GameObject* go = t->gameObject();
            if (!go->activeInHierarchy() || CanvasGroup::AlphaOf(go) <= 0.0f) return false;
            if (!go->name.empty()) out.push_back(go);
            return true;
        });
    return out;
}

std::vector<std::pair<std::string, std::string>> EventSystem::VisibleTexts() {
    std::vector<std::pair<std::string, std::string>> out;
    for (GameObject* go : VisibleObjects())
        for (Text* t : go->GetComponents<Text>())
            if (t->enabled) out.emplace_back(go->name, t->plainText());
    return out;
}

// ---------------------------------------------------------------- focus

InputField* EventSystem::focusedInputField() const {
    return dynamic_cast<InputField*>(ObjectTable::Resolve(focused_));
}

void EventSystem::SetFocus(InputField* field) {
    InputField* previous = focusedInputField();
    // Changed before the old field is deactivated, so focusedInputField() already gives the new
    // one while that runs.
    focused_ = field ? field->instanceId() : ObjectId{};
    if (previous && previous != field) previous->DeactivateInputField();
}

// ---------------------------------------------------------------- pointers

namespace {
GameObject* Resolve(ObjectId id) { return dynamic_cast<GameObject*>(ObjectTable::Resolve(id)); }
ObjectId IdOf(const GameObject* go) { return go && go->isAlive() ? go->instanceId() : ObjectId{}; }
} // namespace

// Rebuilds the pointers in the event data from the stored ids. The object under the pointer has no
// stored id, so it is cleared until a press or release sets it.
void EventSystem::Refresh(PointerSlot& slot) {
    slot.data.pointerPress = Resolve(slot.press);
    slot.data.pointerDrag = Resolve(slot.drag);
    slot.data.pointerPressRaycast = Resolve(slot.pressRaycast);
    slot.data.pointerCurrentRaycast = nullptr;
}

// Saves pointerPress and pointerDrag, which handlers may change; a destroyed object becomes an
// empty id. The press raycast is fixed at the press, so it is not saved again.
void EventSystem::Capture(PointerSlot& slot) {
    slot.press = IdOf(slot.data.pointerPress);
    slot.drag = IdOf(slot.data.pointerDrag);
}

// The result points into the slot, so it must not be kept past the release, which erases it.
const PointerEventData* EventSystem::pointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return nullptr;
    Refresh(it->second);
    return &it->second.data;
}

void EventSystem::PointerDown(Vec2 position, int pointerId) {
    // A second press with the same id first ends the earlier gesture, so its handlers still get
    // their release.
    if (pointers_.count(pointerId)) PointerUp(position, pointerId);

    GameObject* hit = Raycast(position);
    // A press anywhere but on the focused field ends its edit.
    if (InputField* field = focusedInputField()) {
        if (!hit || !hit->transform()->IsChildOf(field->transform())) field->DeactivateInputField();
    }
    // The hit was found before the field was deactivated, so it is tested again before use.
    if (hit && !hit->isAlive()) hit = nullptr;

    PointerSlot slot;
    PointerEventData& e = slot.data;
    e.pointerId = pointerId;
    e.position = e.pressPosition = position;
    e.eligibleForClick = true;
    e.pressTime = Time::unscaledTime();
    e.pointerCurrentRaycast = e.pointerPressRaycast = hit;
    slot.pressRaycast = IdOf(hit);

    // Press and drag are looked up separately and may be different objects: a button inside a
    // scrolling list takes the press while the list takes the drag.
    GameObject* press = HandlerObject<IPointerDownHandler>(hit);
    GameObject* drag = HandlerObject<IDragHandler>(hit);
    e.pointerPress = press;
    e.pointerDrag = drag;
    // Without a press handler, the nearest click handler is recorded instead, so that PointerUp
    // can still click it.
    if (press) Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    else e.pointerPress = HandlerObject<IPointerClickHandler>(hit);
    if (e.pointerDrag && e.pointerDrag->isAlive())
        Execute<IInitializePotentialDragHandler>(e.pointerDrag,
                                                 [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
    Capture(slot);
    // The slot is stored after the press handlers have run, with any pointerDrag they chose.
    pointers_[pointerId] = slot;
}

void EventSystem::PointerMove(Vec2 position, int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    // Works on a copy, because handlers may press or release pointers and so change pointers_
    // during the calls.
    PointerSlot slot = it->second;
    Refresh(slot);
    PointerEventData& e = slot.data;
    e.delta = position - e.position;
    e.position = position;

    if (e.pointerDrag && !e.dragging) {
        // Distance is measured from the press, but delta from the last event. With a threshold of
        // 10, moves from 0 to 6 to 14 start the drag at 14 with a delta of 8, not 14.
        if (e.useDragThreshold && glm::length(position - e.pressPosition) < dragThreshold) {
            it->second = slot;
            return;
        }
        GameObject* drag = e.pointerDrag;
        // OnBeginDrag runs while dragging is still false; OnDrag follows in the same move.
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
        // A drag taken by something other than the pressed object cancels the press.
        if (e.pointerPress && e.pointerPress != drag) {
            if (e.pointerPress->isAlive())
                Execute<IPointerUpHandler>(e.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            e.eligibleForClick = false;
            e.pointerPress = nullptr;
        }
        // Takes up a drag target changed in OnBeginDrag and drops destroyed objects before OnDrag
        // is sent.
        Capture(slot);
        Refresh(slot);
    }
    if (e.dragging && e.pointerDrag) {
        Execute<IDragHandler>(e.pointerDrag, [&](IDragHandler& h) { h.OnDrag(e); });
        Capture(slot);  // a handler may have passed the drag on
    }
    // Handlers may have pressed or released this pointer themselves.
    auto again = pointers_.find(pointerId);
    if (again != pointers_.end()) again->second = slot;
}

void EventSystem::PointerUp(Vec2 position, int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    PointerSlot slot = it->second;
    pointers_.erase(it);  // this gesture is over, whatever the handlers do
    Refresh(slot);
    PointerEventData& e = slot.data;
    e.delta = position - e.position;
    e.position = position;
    // Hit-tested before the release handlers run, so whatever they move or hide does not affect
    // the click decision.
    GameObject* hit = Raycast(position);
    e.pointerCurrentRaycast = hit;

    if (GameObject* press = e.pointerPress) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        // Press and release must lead to the same click handler: pressing a button's label and
        // releasing on its icon still clicks. A drag taken by the pressed object itself leaves the
        // click possible.
        if (e.eligibleForClick && press->isAlive() && HandlerObject<IPointerClickHandler>(hit) == press) {
            e.clickCount = 1;
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        }
    }
    Capture(slot);
    if (e.dragging) {
        // Resolved again because the release and click handlers may have destroyed the target.
        // OnEndDrag comes after both.
        if (GameObject* drag = Resolve(slot.drag))
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    }
}


// Scrolling has no press, so it uses fresh event data and leaves pointers_ alone.
void EventSystem::Scroll(Vec2 position, Vec2 notches) {
    GameObject* target = HandlerObject<IScrollHandler>(Raycast(position));
    if (!target) return;
    PointerEventData e;
    e.position = position;
    e.scrollDelta = notches;
    Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(e); });
}

// Makes the whole path in one move. A delta shorter than dragThreshold normally starts no drag, so
// the gesture can end as a click.
void EventSystem::Swipe(Vec2 from, Vec2 delta, int pointerId) {
    PointerDown(from, pointerId);
    PointerMove(from + delta, pointerId);
    PointerUp(from + delta, pointerId);
}

void EventSystem::SendText(std::string_view utf8) {
    if (InputField* f = focusedInputField()) f->ProcessText(utf8);
}

void EventSystem::SendKey(Key key) {
    if (InputField* f = focusedInputField()) f->ProcessKey(key);
}

void EventSystem::HandleInputEvent(const InputEvent& event) {
    switch (event.type) {
        case InputEventType::PointerDown:
        case InputEventType::PointerMove:
        case InputEventType::PointerUp: {
            Canvas* top = TopCanvas();
            // Without a root canvas there is nothing to convert the position with, so the pointer
            // event is dropped.
            if (!top) return;
            const Vec2 p = top->ScreenToCanvas(event.position);
            if (event.type == InputEventType::PointerDown) PointerDown(p, event.pointerId);
            else if (event.type == InputEventType::PointerMove) PointerMove(p, event.pointerId);
            else PointerUp(p, event.pointerId);
            break;
        }
        case InputEventType::Text:
            SendText(event.text);
            break;
        case InputEventType::KeyDown:
            SendKey(event.key);
            break;
        default:
            break;
    }
}

} // namespace eng
