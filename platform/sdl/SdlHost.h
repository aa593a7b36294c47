#pragma once
// SdlHost — the desktop window: SDL2 + OpenGL 3.3 core, input, audio, text.
//
//   plat::SdlHostOptions opt;
//   opt.width = 540; opt.height = 960;          // --window WxH (portrait default)
//   opt.fullscreen = false;                     // --fullscreen
//   opt.mixer = &audioMixer;                    // optional: the SDL device calls its Mix()
//   std::string error;
//   plat::SdlError kind;
//   std::unique_ptr<plat::Host> host = plat::MakeSdlHost(opt, &error, &kind);
//   if (!host) { /* kind == SdlError::NoDisplay: "no display available: try --headless" */ }
//
// See Host.h for the frame loop. What this adapter adds:
// - Rendering: the render model into an off-screen colour + depth target at
//   the render scale (Graphics::EffectiveRenderScale), the pipeline's
//   full-screen passes, scaled into the window's back buffer in one blit,
//   then the UI over it at window resolution with DejaVu Sans text
//   (FontLocator.h finds the file).
// - Input: the left mouse button and touch fingers become pointer events
//   (pointer 0 for the mouse, 1, 2, ... for fingers) with per-event
//   movement; keys, text input and window resizes are posted too. Minimising
//   the window pauses the application (OnApplicationPause(true)).
// - Audio: a float stereo 48 kHz device whose callback calls
//   AudioMixer::Mix. With no audio device the host logs one line and runs
//   silently.
// - Pacing: quality.vSyncCount sets the swap interval; with vsync off and
//   quality.targetFrameRate > 0 the host sleeps to that rate. Present()
//   sends the frame and the swap comes when the next frame starts drawing,
//   so the next update runs while the rasteriser still fills this one.
// - Screenshot(): the last frame (scene and UI) while the world is
//   attached: composed again from the same state and read back from the
//   back buffer before any swap, which the drivers keep whole also for a
//   hidden or covered window (Mesa's software and DRI back buffers are the
//   window's own).
#include <memory>
#include <string>

#include "platform/headless/Host.h"

namespace eng {
class AudioMixer;
} // namespace eng

namespace plat {

struct SdlHostOptions {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool hidden = false;        // render without showing the window
    bool audio = true;          // open an audio device
    // Accept SDL's display-less "offscreen" driver (EGL, no window on any
    // screen) when no X11 or Wayland display is there. Off by default: then
    // a missing display is an error. SDL_VIDEODRIVER=offscreen also allows it.
    bool allowOffscreen = false;
    std::string title = "dragonlanes";
    // The mixer the device plays; nullptr: eng::Services::mixer(), followed
    // as the app installs or replaces it.
    eng::AudioMixer* mixer = nullptr;
};

enum class SdlError { None, NoDisplay, NoOpenGL, NoFont, Other };

// Opens the window; nullptr with a message (and its kind) on failure.
std::unique_ptr<Host> MakeSdlHost(const SdlHostOptions& options, std::string* error, SdlError* kind = nullptr);

// Points the audio callback at another mixer (nullptr: back to following
// Services::mixer()). Safe while the device plays. A no-op for hosts that
// are not SdlHosts.
void SetAudioMixer(Host& host, eng::AudioMixer* mixer);

} // namespace plat
