#pragma once
// Canvas — the root of a UI tree: maps window pixels to reference pixels and
// keeps its layout up to date.
//
//   eng::GameObject* root = world.CreateObject("Canvas");
//   auto* canvas = root->AddComponent<eng::Canvas>();   // adds the RectTransform too
//   canvas->referenceResolution = {1080, 1920};         // the default
//   canvas->matchWidthOrHeight = 0.5f;                  // 0: match width, 1: height
//   canvas->sortingOrder = 10;                          // drawn over lower orders
//   auto* panel = eng::ui::CreateWidget(world, "Panel", root);   // UIFactory.h
//
// Scaling. The window (the world's input state tracks its size) is mapped to
// the reference resolution by matching its width, its height or a blend of
// the two, in log space, as the usual canvas scalers do: scaleFactor() is
// window pixels per reference pixel, and size() is the canvas in reference
// pixels (exactly the reference resolution when the window has its aspect).
// SetScreenSize() pins the window size for tests and off-screen renders.
//
// Layout. LateUpdate runs the layout pass (content size fitters, layout
// groups, page views) over the canvas's tree; ForceUpdateCanvases() runs it
// at once on every canvas, and the event system does so before it hit-tests.
// A program that draws nothing may turn the per-frame pass off
// (Canvas::layoutEachFrame = false): the layout then runs only for the hit
// tests and the draw list that ask for it.
// Only root canvases (no canvas above) scale and sort; a Canvas below another
// is a plain node of its tree.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <optional>
#include <vector>

namespace eng {

class RectTransform;
class World;

class Canvas : public Component {
public:
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    void Awake() override;
    void LateUpdate() override;

    RectTransform* rectTransform() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;

    // Window size in pixels: the pinned size or the world's window.
    Vec2 screenSize() const;
    void SetScreenSize(Vec2 windowPixels) { screenSize_ = windowPixels; }
    void ClearScreenSize() { screenSize_.reset(); }
    // Window pixels per reference pixel.
    float scaleFactor() const;
    // The canvas's size in reference pixels.
    Vec2 size() const;
    // Window pixels (origin top-left, y down) to canvas pixels (origin
    // bottom-left, y up), and back.
    Vec2 ScreenToCanvas(Vec2 windowPixels) const;
    Vec2 CanvasToScreen(Vec2 canvasPixels) const;

    // The layout pass over this canvas's tree.
    void UpdateLayout();
    // LateUpdate runs the layout pass (the default); off where nothing is drawn.
    static inline bool layoutEachFrame = true;
    // Every root canvas of the world (of the current world when null).
    static void ForceUpdateCanvases(World* world = nullptr);
    // Root canvases with a live, enabled Canvas, sorted top-most first
    // (higher sortingOrder first; among equals the later-created first).
    static std::vector<Canvas*> RootCanvasesTopFirst(World& world);

private:
    std::optional<Vec2> screenSize_;
    struct Scaled {
        bool valid = false;
        Vec2 screen{0.0f}, reference{0.0f};
        float match = 0.0f;
        float factor = 1.0f;
    };
    mutable Scaled scaled_;
};

} // namespace eng
