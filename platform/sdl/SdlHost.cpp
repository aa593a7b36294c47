/*
 * Runs the engine in an SDL window with an OpenGL 3.3 core context, feeding it input and showing
 * its frames. MakeSdlHost builds a host and opens it; Attach then hooks Render into a world.
 * PumpEvents turns SDL events into engine input, Render composes scene and UI into the back
 * buffer, and Present hands the frame to GL and paces the loop. The swap itself is held back until
 * the next Render, tracked by composed_ and swapPending_. Sound runs apart from this: SDL's
 * callback pulls samples from the mixer in AudioLink.
 */
#include "platform/sdl/SdlHost.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderList.h"
#include "engine/services/Services.h"
#include "platform/headless/PngWriter.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/GlOffscreen.h"
#include "platform/sdl/GlSceneRenderer.h"
#include "platform/sdl/GlUiRenderer.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/sdl/SdlServices.h"

namespace plat {
namespace {

// Used both to open the device and to call Mix, so the mixer produces samples at the rate SDL was
// told to expect.
constexpr int kSampleRate = 48000;

// The audio callback's view of the mixer; swapped under SDL's device lock.
struct AudioLink {
    eng::AudioMixer* mixer = nullptr;
};

// Runs on SDL's audio thread with the device locked. A frame is two floats, 8 bytes, so a buffer
// of 8192 bytes holds 1024 frames. Without a mixer the buffer must still be written, or whatever
// it held would be played.
void AudioCallback(void* user, Uint8* stream, int bytes) {
    auto* link = static_cast<AudioLink*>(user);
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    auto* out = reinterpret_cast<float*>(stream);
    if (link->mixer) link->mixer->Mix(out, frames, kSampleRate);
    else std::fill(out, out + frames * 2, 0.0f);
}

class SdlHost final : public Host {
public:
    explicit SdlHost(const SdlHostOptions& options) : options_(options) {}
    ~SdlHost() override { Shutdown(); }

    bool Open(std::string* error, SdlError* kind);

    // The hook captures this host, so the world must not render through it after the host is gone.
    // Setting resizePending_ makes the next PumpEvents tell the world its size even if the window
    // never changes.
    void Attach(eng::World& world) override {
        world.SetRenderHook([this](eng::World& w) { Render(w); });
        installed_.emplace(eng::ServiceSlots{.platform = services_.get(), .offscreen = offscreen_.get()});
        resizePending_ = true;
    }
    void Detach(eng::World& world) override {
        world.SetRenderHook(nullptr);
        // Screenshot renders rendered_ again, so a pointer to a detached world must not stay
        // behind. Until another frame is composed, Screenshot and ProbeLayout report an error.
        if (rendered_ == &world) rendered_ = nullptr;
        installed_.reset();
    }
    void PumpEvents(eng::World& world) override;
    void BeginFrame() override {}
    void Render(eng::World& world) override;
    void Present() override;
    double FrameTime() override;
    bool ShouldQuit() const override { return quit_; }
    void RequestQuit() override { quit_ = true; }
    bool Screenshot(const std::string& path, std::string* error) override;
    bool ProbeLayout(eng::World& world, LayoutProbe& out, std::string* error) override;
    int width() const override { return drawableW_; }
    int height() const override { return drawableH_; }
    bool headless() const override { return false; }
    eng::PlatformServices& services() override { return *services_; }
    const FrameStats& lastFrame() const override { return stats_; }

    // With own set, the mixer is pinned in options_ and PumpEvents stops following the main one;
    // pinning null goes back to following it. The device lock waits for a running callback, so
    // once this returns the callback no longer uses the previous mixer.
    void SetMixer(eng::AudioMixer* mixer, bool own = false) {
        if (own) options_.mixer = mixer;
        if (audioDevice_) SDL_LockAudioDevice(audioDevice_);
        audio_.mixer = mixer;
        if (audioDevice_) SDL_UnlockAudioDevice(audioDevice_);
    }

private:
    void Shutdown();
    void OpenAudio();
    // The composed frame, RGBA rows top to bottom.
    std::vector<std::uint8_t> ReadFrame() const;
    void ShowComposedFrame();
    void UpdateDrawableSize();
    int PointerIdForFinger(SDL_FingerID finger);
    // Converts SDL's window units to drawable pixels, which differ on high-DPI displays: with a
    // window 1280 wide and a drawable 2560 wide, x = 100 becomes 200.
    eng::Vec2 ToPixels(float x, float y) const { return {x * pixelRatioX_, y * pixelRatioY_}; }

    SdlHostOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool ttf_ = false;
    SDL_AudioDeviceID audioDevice_ = 0;
    AudioLink audio_;
    std::unique_ptr<SdlServices> services_;
    std::optional<eng::ServiceScope> installed_;  // services_, while a world is attached
    std::unique_ptr<GlSceneRenderer> scene_;
    std::unique_ptr<GlUiRenderer> ui_;
    std::unique_ptr<GlOffscreen> offscreen_;  // the interface's pictures of 3D models
    eng::RenderList list_;
    FrameStats stats_;
    int drawableW_ = 0, drawableH_ = 0;
    float pixelRatioX_ = 1, pixelRatioY_ = 1;
    bool resizePending_ = true;
    bool quit_ = false;
    eng::World* rendered_ = nullptr;  // the world of the last frame composed, while attached
    bool mouseHeld_ = false;
    // -1 matches neither 0 nor 1, so the first Present sets the interval whatever the quality
    // settings say.
    int swapInterval_ = -1;
    bool composed_ = false;     // this frame drew into the back buffer
    bool swapPending_ = false;  // the last frame is composed and sent, not yet shown
    Uint64 lastFrame_ = 0;
    Uint64 nextDeadline_ = 0;
    std::unordered_map<SDL_FingerID, int> fingers_;
};

// Each stage needs the one before: video, window, context, fonts, renderers, then audio. On
// failure it returns at once and leaves what was already made to Shutdown, which the destructor
// runs.
bool SdlHost::Open(std::string* error, SdlError* kind) {
    auto fail = [&](SdlError k, std::string message) {
        if (error) *error = std::move(message);
        if (kind) *kind = k;
        return false;
    };
    // "0" lets SDL keep its handlers for interrupt and terminate signals, which then arrive as
    // SDL_QUIT. The hint has to be set before SDL_Init.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers come as touch events only
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(SdlError::NoDisplay, std::string("no display available (") + SDL_GetError() + ")");
    // With no X11 or Wayland display SDL quietly falls back to its offscreen
    // or dummy drivers. A window nobody can see is only what was asked for
    // when the caller allowed it or named the driver in SDL_VIDEODRIVER.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    const bool invisible = driver == "offscreen" || driver == "dummy" || driver == "evdev";
    if (invisible && !options_.allowOffscreen && !(requested && driver == requested))
        return fail(SdlError::NoDisplay, "no display available (no X11 or Wayland display; SDL offered only its \"" +
                                             driver + "\" driver)");

    // SDL reads these attributes when it creates the window and context, so they must be set
    // before either exists.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // every pass draws into its own targets
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, options_.width), std::max(1, options_.height), flags);
    if (!window_) return fail(SdlError::NoDisplay, std::string("no display available (") + SDL_GetError() + ")");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return fail(SdlError::NoOpenGL, std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(window_, context_);
    // epoxy reports the version as major * 10 + minor, so 3.3 is 33 and a driver with 3.1 gives
    // 31, split again for the message. The query needs a current context.
    if (epoxy_gl_version() < 33)
        return fail(SdlError::NoOpenGL, "OpenGL 3.3 is needed; this driver offers " +
                                            std::to_string(epoxy_gl_version() / 10) + "." +
                                            std::to_string(epoxy_gl_version() % 10));

    if (TTF_Init() != 0) return fail(SdlError::NoFont, std::string("SDL_ttf: ") + TTF_GetError());
    ttf_ = true;
    std::string fontError;
    const std::string font = FindFontFile("DejaVuSans.ttf", &fontError);
    if (font.empty()) return fail(SdlError::NoFont, fontError);

    std::string glError;
    scene_ = std::make_unique<GlSceneRenderer>();
    if (!scene_->Init(&glError)) return fail(SdlError::NoOpenGL, glError);
    ui_ = std::make_unique<GlUiRenderer>();
    if (!ui_->Init(font, &glError)) return fail(SdlError::NoFont, glError);
    offscreen_ = std::make_unique<GlOffscreen>();

    services_ = std::make_unique<SdlServices>();
    UpdateDrawableSize();
    // No callback is running yet, so the mixer can be set here without the device lock.
    audio_.mixer = options_.mixer ? options_.mixer : eng::Services::mixer();
    if (options_.audio) OpenAudio();
    eng::Log::Info(std::string("window ") + std::to_string(drawableW_) + "x" + std::to_string(drawableH_) + ", " +
                   reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

// Sound is optional: a failure is logged and Open still succeeds, with audioDevice_ left at 0.
void SdlHost::OpenAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        eng::Log::Info(std::string("no audio device (") + SDL_GetError() + "); carrying on without sound");
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // ~21 ms: low enough for effects, safe against underruns
    want.callback = AudioCallback;
    want.userdata = &audio_;
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts if the device differs
    if (!audioDevice_) {
        eng::Log::Info(std::string("no audio device (") + SDL_GetError() + "); carrying on without sound");
        // Undone here because Shutdown releases the audio subsystem only when a device is open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // SDL opens devices paused; the callback starts running from this call.
    SDL_PauseAudioDevice(audioDevice_, 0);
}

// Tears down in reverse order of need. The service scope goes first because it was built from
// pointers to services_ and offscreen_. Closing the device ends the callback before audio_ goes
// away.
void SdlHost::Shutdown() {
    installed_.reset();
    if (audioDevice_) {
        SDL_CloseAudioDevice(audioDevice_);
        audioDevice_ = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // GL objects go while the context is still current.
    ui_.reset();
    offscreen_.reset();
    scene_.reset();
    if (ttf_) TTF_Quit();
    ttf_ = false;
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Refreshes both the pixel size and the ratios ToPixels uses, so a resize has to call it before
// later pointer positions are converted. A window side of 0 gives a ratio of 1 instead of a
// division by zero.
void SdlHost::UpdateDrawableSize() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    pixelRatioX_ = ww > 0 ? static_cast<float>(drawableW_) / static_cast<float>(ww) : 1.0f;
    pixelRatioY_ = wh > 0 ? static_cast<float>(drawableH_) / static_cast<float>(wh) : 1.0f;
}

int SdlHost::PointerIdForFinger(SDL_FingerID finger) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    // The smallest free id from 1: pointer 0 is the mouse.
    int id = 1;
    // Leaving through break skips the ++id, so id keeps the free value. With 1 and 3 in use, 1 is
    // taken, 2 is not, and the result is 2; with no fingers down it is 1.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [f, used] : fingers_) taken = taken || used == id;
        if (!taken) break;
    }
    fingers_[finger] = id;
    return id;
}

// Posts a waiting resize before any event from the queue, so a newly attached world has its size
// before it sees input.
void SdlHost::PumpEvents(eng::World& world) {
    // Without a mixer of its own, the device plays the app's main mixer,
    // which may be installed or replaced at any time.
    if (!options_.mixer && audio_.mixer != eng::Services::mixer()) SetMixer(eng::Services::mixer());
    if (resizePending_) {
        world.PostInput(eng::InputEvent::Resize(drawableW_, drawableH_));
        resizePending_ = false;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // The size must be refreshed first, as the event posted next carries
                    // drawableW_ and drawableH_ in pixels.
                    UpdateDrawableSize();
                    world.PostInput(eng::InputEvent::Resize(drawableW_, drawableH_));
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    world.SetApplicationPaused(true);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    world.SetApplicationPaused(false);
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND: world.SetApplicationPaused(true); break;
            case SDL_APP_DIDENTERFOREGROUND: world.SetApplicationPaused(false); break;
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events that SDL makes up from touches are dropped here, since the finger
                // cases already post the same contact. Only the left button acts as pointer 0.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                mouseHeld_ = true;
                world.PostInput(eng::InputEvent::PointerDown(0, ToPixels(static_cast<float>(e.button.x),
                                                                         static_cast<float>(e.button.y))));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                mouseHeld_ = false;
                world.PostInput(eng::InputEvent::PointerUp(0, ToPixels(static_cast<float>(e.button.x),
                                                                       static_cast<float>(e.button.y))));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                world.PostInput(eng::InputEvent::PointerMove(
                    0, ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                    ToPixels(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel))));
                break;
            // SDL gives finger positions as fractions of the window, so they are scaled by the
            // drawable size and not by ToPixels: x = 0.5 in a 1920-pixel drawable is 960.
            case SDL_FINGERDOWN: {
                const int id = PointerIdForFinger(e.tfinger.fingerId);
                world.PostInput(eng::InputEvent::PointerDown(
                    id, {e.tfinger.x * static_cast<float>(drawableW_), e.tfinger.y * static_cast<float>(drawableH_)}));
                break;
            }
            case SDL_FINGERMOTION: {
                const int id = PointerIdForFinger(e.tfinger.fingerId);
                world.PostInput(eng::InputEvent::PointerMove(
                    id, {e.tfinger.x * static_cast<float>(drawableW_), e.tfinger.y * static_cast<float>(drawableH_)},
                    {e.tfinger.dx * static_cast<float>(drawableW_), e.tfinger.dy * static_cast<float>(drawableH_)}));
                break;
            }
            case SDL_FINGERUP: {
                const int id = PointerIdForFinger(e.tfinger.fingerId);
                // The id is looked up before the entry is erased, so the release carries the same
                // id as the press. After that the id is free for the next finger.
                fingers_.erase(e.tfinger.fingerId);
                world.PostInput(eng::InputEvent::PointerUp(
                    id, {e.tfinger.x * static_cast<float>(drawableW_), e.tfinger.y * static_cast<float>(drawableH_)}));
                break;
            }
            case SDL_KEYDOWN: {
                const eng::Key key = KeyFromSdl(e.key.keysym.sym);
                if (key != eng::Key::Unknown) world.PostInput(eng::InputEvent::KeyDown(key, e.key.repeat != 0));
                break;
            }
            case SDL_KEYUP: {
                const eng::Key key = KeyFromSdl(e.key.keysym.sym);
                if (key != eng::Key::Unknown) world.PostInput(eng::InputEvent::KeyUp(key));
                break;
            }
            case SDL_TEXTINPUT: world.PostInput(eng::InputEvent::Text(e.text.text)); break;
            default: break;
        }
    }
}

// The frame is composed in the window's back buffer: the scene's target
// drawn into it scaled, the UI over that. What reads the frame back
// (screenshots, the layout probe) reads that buffer before it is swapped.
void SdlHost::Render(eng::World& world) {
    // Must come before any drawing: the back buffer may still hold the last frame, which would be
    // overwritten before it was shown.
    ShowComposedFrame();
    eng::Graphics& g = eng::Services::graphics();
    stats_ = {};
    int tw = 1, th = 1;
    g.TargetSize(drawableW_, drawableH_, tw, th);
    stats_.targetWidth = tw;
    stats_.targetHeight = th;
    stats_.hadCamera = eng::BuildRenderList(world, g, tw, th, list_);
    if (stats_.hadCamera && scene_->EnsureTarget(tw, th, g.quality.current().antiAliasing)) {
        const std::vector<eng::FullScreenPass*> passes = g.pipeline.CollectPasses(list_.camera);
        scene_->Draw(list_, g, passes, static_cast<float>(world.time().realtimeSinceStartup));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        scene_->DrawTargetTo(drawableW_, drawableH_);
        const SceneStats& s = scene_->stats();
        stats_.meshDraws = s.meshDraws;
        stats_.spriteDraws = s.spriteDraws;
        stats_.particles = s.particles;
        stats_.passBlits = s.passBlits;
        stats_.foldedBlits = s.foldedBlits;
    } else {
        // With no camera or no usable target, nothing covers the back buffer, so it is cleared to
        // black to give the UI a defined background.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableW_, drawableH_);
    ui_->Draw(world, g, scene_->textures(), drawableW_, drawableH_);
    stats_.uiQuads = ui_->lastQuadCount();
    rendered_ = &world;
    // Only Present turns this into a pending swap. A second Render before Present therefore
    // replaces the picture without showing the first.
    composed_ = true;
}

// The swap waits for the rasteriser to finish the frame. It is put off
// until the next frame starts drawing, so that the next frame's update runs
// on this thread while Mesa's software rasteriser still fills this one
// instead of after it; a frame with nothing to draw shows the last one at
// its end.
void SdlHost::ShowComposedFrame() {
    if (!swapPending_) return;
    swapPending_ = false;
    SDL_GL_SwapWindow(window_);
}

// Called once a frame, after Render if there was one. A composed frame is flushed and its swap put
// off; otherwise a swap still waiting from the frame before is done now.
void SdlHost::Present() {
    eng::QualitySettings& q = eng::Services::graphics().quality;
    const int interval = q.vSyncCount > 0 ? 1 : 0;
    if (interval != swapInterval_) {
        SDL_GL_SetSwapInterval(interval);
        swapInterval_ = interval;
    }
    if (composed_) {
        glFlush();  // the rasteriser starts on it now
        composed_ = false;
        swapPending_ = true;
    } else {
        ShowComposedFrame();
    }
    // With vsync off, a target frame rate is kept by sleeping to the next deadline.
    if (interval == 0 && q.targetFrameRate > 0) {
        const Uint64 freq = SDL_GetPerformanceFrequency();
        const Uint64 period = freq / static_cast<Uint64>(q.targetFrameRate);
        const Uint64 now = SDL_GetPerformanceCounter();
        // The deadline moves on by whole periods, so small delays do not add up. With deadline 100
        // and period 10, arriving at 104 moves it to 110 and sleeps 6; arriving at 115 is more
        // than a period late, so it restarts at 115, moves to 125 and sleeps 10.
        if (nextDeadline_ == 0 || now > nextDeadline_ + period) nextDeadline_ = now;  // fell behind: restart
        nextDeadline_ += period;
        if (nextDeadline_ > now) {
            const double seconds = static_cast<double>(nextDeadline_ - now) / static_cast<double>(freq);
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        }
    } else {
        // Drops the old deadline, so that pacing starts afresh from the current time when the cap
        // is used again.
        nextDeadline_ = 0;
    }
}

// Returns the seconds since the previous call, or 1/60 on the first, when there is nothing to
// measure from. Each call moves the mark, so a second call in the same frame would return almost
// nothing and shorten the next step.
double SdlHost::FrameTime() {
    const Uint64 now = SDL_GetPerformanceCounter();
    double dt = 1.0 / 60.0;
    if (lastFrame_ != 0) dt = static_cast<double>(now - lastFrame_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastFrame_ = now;
    return dt;
}

// Reads the back buffer, so it must follow a Render with no swap between them. The copy turns the
// rows over: with h = 3, output row 0 comes from GL row 2.
std::vector<std::uint8_t> SdlHost::ReadFrame() const {
    const int w = drawableW_, h = drawableH_;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom to top.
    std::vector<std::uint8_t> rows(pixels.size());
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(pixels.data() + static_cast<std::size_t>(h - 1 - y) * stride, stride,
                    rows.data() + static_cast<std::size_t>(y) * stride);
    return rows;
}

// Composes the same world three times: with texts and their layout records, without texts to see
// what lies behind them, and once more in full. At most one swap happens, in the first Render if a
// frame was still pending, because the later ones find swapPending_ false.
bool SdlHost::ProbeLayout(eng::World& world, LayoutProbe& out, std::string* error) {
    if (!rendered_) {
        if (error) *error = "no frame has been rendered yet";
        return false;
    }
    ui_->recordTexts = true;
    Render(world);
    out.width = drawableW_;
    out.height = drawableH_;
    out.frame = ReadFrame();
    out.texts = std::move(ui_->records);
    // Recording stops before the second pass, so that pass is drawn only for its pixels.
    ui_->recordTexts = false;
    ui_->skipTexts = true;
    Render(world);
    out.behind = ReadFrame();
    ui_->skipTexts = false;
    Render(world);  // leave the frame as shown in the back buffer
    return true;
}

bool SdlHost::Screenshot(const std::string& path, std::string* error) {
    if (!rendered_) {
        if (error) *error = "no frame has been rendered yet";
        return false;
    }
    // A swap leaves the back buffer undefined: the same world state is
    // composed again (the frame as shown) and read before any swap.
    Render(*rendered_);
    const int w = drawableW_, h = drawableH_;
    const std::vector<std::uint8_t> pixels = ReadFrame();
    // Alpha is opaque on screen.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    // Packs four bytes per pixel into three by leaving out alpha: pixel 2 moves from bytes 8 to 10
    // into bytes 6 to 8.
    for (std::size_t i = 0, n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h); i < n; ++i) {
        rgb[i * 3] = pixels[i * 4];
        rgb[i * 3 + 1] = pixels[i * 4 + 1];
        rgb[i * 3 + 2] = pixels[i * 4 + 2];
    }
    return WritePng(path, w, h, 3, rgb.data(), error);
}

} // namespace

// Returns null if any required stage fails, with the reason in error and kind. The half-opened
// host is destroyed on that return, which releases what Open had made.
std::unique_ptr<Host> MakeSdlHost(const SdlHostOptions& options, std::string* error, SdlError* kind) {
    if (kind) *kind = SdlError::None;
    auto host = std::make_unique<SdlHost>(options);
    if (!host->Open(error, kind)) return nullptr;
    return host;
}

// Pins the mixer for an SDL host; with another kind of host the cast gives null and the call does
// nothing.
void SetAudioMixer(Host& host, eng::AudioMixer* mixer) {
    if (auto* sdl = dynamic_cast<SdlHost*>(&host)) sdl->SetMixer(mixer, true);
}

} // namespace plat
