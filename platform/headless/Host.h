#pragma once
// Host — one interface over the windowed and the headless adapters, so the
// program and the automation driver drive both the same way.
//
//   std::unique_ptr<plat::Host> host = headless ? plat::MakeHeadlessHost()
//                                               : plat::MakeSdlHost(options, &error);
//   if (!host) { print error; return 2; }       // "no display available: try --headless"
//   host->Attach(world);                        // render hook + services + window size
//   while (!host->ShouldQuit() && frames-- > 0) host->RunFrame(world);
//   host->Screenshot("shot.png", &error);       // the last frame, as PNG
//   host->Detach(world);
//
// RunFrame(world) is the whole frame: PumpEvents(world) (window, input and
// resize events become World::PostInput events), BeginFrame(),
// world.Frame(FrameTime()) — whose render hook calls Render(world) — then
// Present() (the frame sent to the window, or in headless nothing) and the
// frame pacing (target frame rate, vsync). FrameTime() is the real time since
// the previous frame for a window and a fixed step (1/60 s by default) for
// headless.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"

namespace eng {
class GameObject;
class World;
} // namespace eng

namespace plat {

// Counts from the last rendered frame, for tests, benchmarks and `dump`.
struct FrameStats {
    int meshDraws = 0;
    int spriteDraws = 0;
    int particles = 0;
    int passBlits = 0;   // full-screen pass blits applied: drawn over the target, or folded into the draws
    int foldedBlits = 0; // of those, the overlays the scene's draws took in (GlSceneRenderer.h)
    int uiQuads = 0;
    int targetWidth = 0;  // the off-screen target after render scale
    int targetHeight = 0;
    bool hadCamera = false;
};

// One text as the UI renderer laid it out, in window pixels (top-left
// origin): the box it was given and the glyph cells it placed.
struct TextLayoutGlyph {
    float x = 0, y = 0, w = 0, h = 0;
    eng::Color color;   // alpha included
    int pixels = 0;     // font size in window pixels
    bool bold = false;
};
struct TextLayoutRecord {
    const eng::GameObject* object = nullptr;
    float x = 0, y = 0, w = 0, h = 0;
    bool clipped = false;  // drawn under a mask's scissor (a scrolled list)
    float clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    bool brokeWord = false;  // a line was broken inside a word: no space to break at
    std::vector<TextLayoutGlyph> glyphs;
};
// The current frame drawn twice, as shown and with its texts left out (what
// is rendered behind them), RGBA rows top to bottom, and every text's layout.
struct LayoutProbe {
    int width = 0, height = 0;
    std::vector<std::uint8_t> frame, behind;
    std::vector<TextLayoutRecord> texts;
};

class Host {
public:
    virtual ~Host() = default;

    // Installs the render hook on world, the platform services
    // (the registry's platform slot, eng::Services), and posts the current window size.
    virtual void Attach(eng::World& world) = 0;
    // Removes the hook and uninstalls the services.
    virtual void Detach(eng::World& world) = 0;

    // Handles window and input events; a quit request (window closed,
    // signal) makes ShouldQuit() true.
    virtual void PumpEvents(eng::World& world) = 0;
    virtual void BeginFrame() = 0;
    // Draws the world (called from the world's render hook).
    virtual void Render(eng::World& world) = 0;
    virtual void Present() = 0;
    virtual double FrameTime() = 0;

    virtual bool ShouldQuit() const = 0;
    virtual void RequestQuit() = 0;

    // Writes the last rendered frame as PNG; false with a message when it
    // can't (headless has no pixels).
    virtual bool Screenshot(const std::string& path, std::string* error) = 0;
    // Draws the world's current state again into a LayoutProbe (the world's
    // clock does not move); false with a message where there are no pixels.
    virtual bool ProbeLayout(eng::World& /*world*/, LayoutProbe& /*out*/, std::string* error) {
        if (error) *error = "the layout probe needs a window (pixels and the real font)";
        return false;
    }

    virtual int width() const = 0;   // window (or virtual screen) pixels
    virtual int height() const = 0;
    virtual bool headless() const = 0;
    virtual eng::PlatformServices& services() = 0;
    virtual const FrameStats& lastFrame() const = 0;

    // One whole frame, as described above.
    void RunFrame(eng::World& world);
    // Frames until ShouldQuit() or, when maxFrames >= 0, that many; returns
    // the number run.
    int Run(eng::World& world, int maxFrames = -1);

    eng::Graphics& graphics() { return eng::Services::graphics(); }
};

struct HeadlessOptions {
    int width = 540;
    int height = 960;
    double frameTime = 1.0 / 60.0;
    bool draw = true;  // false: no render hook, visuals idle (World::SetVisualsIdle), FrameStats stay empty
    // Each drawn frame builds the render list and runs the passes' logic to
    // count what a window would draw (FrameStats). The program turns it off:
    // it reads no stats, and under the sanitizers the list took a third of a
    // driven run's time.
    bool countDraws = true;
};

std::unique_ptr<Host> MakeHeadlessHost(const HeadlessOptions& options = {});

} // namespace plat
