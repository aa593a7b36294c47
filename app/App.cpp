#include "app/App.h"

#include "app/CommandLine.h"
#include "app/Config.h"
#include "app/DemoHooks.h"
#include "app/Driver.h"
#include "app/GameSceneHooks.h"
#include "app/HostTarget.h"
#include "app/Paths.h"
#include "app/OnlineServices.h"
#include "app/Services.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdsManeger.h"
#include "game/tuning/DataFile.h"
#include "game/record/DataPlayer.h"
#include "game/record/DataPlayerTime.h"
#include "game/localization/LangManager.h"
#include "game/persistence/SaveLib.h"
#include "game/scenes/BootScene.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/StartScript.h"
#include "platform/ads/HouseAds.h"
#include "platform/review/DesktopReview.h"
#include "platform/headless/Host.h"
#include "platform/sdl/SdlHost.h"

#include <atomic>
#include <csignal>
#include <signal.h>
#include <fstream>
#include <iostream>
#include <random>

namespace app {
namespace {

namespace fs = std::filesystem;

// The rate of the sounds nobody hears in the bot's headless runs.
constexpr int kBotSoundSampleRate = 800;

// --screenshot with neither --frames nor a script: one second at 60 frames.
constexpr std::int64_t kScreenshotFrames = 60;

std::atomic<bool> g_stopRequested{false};

extern "C" void OnStopSignal(int) { g_stopRequested.store(true); }

// SIGINT and SIGTERM end the frame loop cleanly (the screenshot and the
// last save still happen). Installed before SDL starts, so SDL keeps them.
// Without SA_RESTART, a script read waiting on standard input is
// interrupted too, and the driver ends as at the end of its input.
void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int BadInput(const std::string& message) {
    std::cerr << "dragonlanes: " << message << '\n';
    return kExitBadInput;
}

std::uint64_t FreshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// The language the texts start in: the flag or file, else the system's by
// the language manager's rule (Ukrainian and Belarusian read Russian).
std::string StartLanguage(const Config& config, eng::PlatformServices& services) {
    if (!config.lang.empty()) return config.lang;
    return dl::LangManager::LanguageForCode(services.Language()) == 0 ? "ru" : "en";
}

// What the program was asked to do once the scene runs.
struct RunPlan {
    std::istream* script = nullptr;
    std::ifstream scriptFile;
    std::optional<std::int64_t> frames;
    std::optional<int> runs;
};

// Everything between a parsed command line and the frame loop that can fail
// with bad input; returns an exit code, or -1 to go on.
int Prepare(const Options& options, Config& config, RunPlan& plan, fs::path& dataDir) {
    const Environment env = ProcessEnvironment();
    try {
        const fs::path configFile = options.configFile.value_or(DefaultConfigFile(env));
        config = LoadConfigFile(configFile, options.configFile.has_value());
    } catch (const ConfigError& error) {
        return BadInput(error.what());
    }
    ApplyCommandLine(config, options);
    eng::LogLevel level = eng::LogLevel::Info;
    eng::Log::ParseLevel(config.logLevel, level);
    eng::Log::SetLevel(level);

    if (options.headless && options.screenshot)
        return BadInput("--screenshot needs a window; headless runs draw nothing (drop --headless, or use xvfb-run)");
    if (options.runs && !options.autoplay) return BadInput("--runs counts the bot's runs: add --autoplay");
    if ((options.botSkill || options.noRefill) && !options.autoplay)
        return BadInput("--bot-skill and --no-refill set how the bot plays: add --autoplay");
    if (options.frames && options.script) return BadInput("--frames and --script don't go together: the script runs the frames");

    if (options.script) {
        if (*options.script == "-") {
            plan.script = &std::cin;
        } else {
            plan.scriptFile.open(*options.script);
            if (!plan.scriptFile) return BadInput("can't read the script '" + *options.script + "'");
            plan.script = &plan.scriptFile;
        }
    }
    plan.frames = options.frames;
    if (!plan.frames && !plan.script && options.screenshot) plan.frames = kScreenshotFrames;
    plan.runs = options.runs;

    dataDir = options.dataDir.value_or(DefaultDataDir(env));
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) return BadInput("can't create the data directory '" + dataDir.string() + "': " + ec.message());

    if (auto root = LocateDataRoot(options.dataRoot, env, ExecutableDir())) {
        eng::Log::Debug("data root: " + root->string());
        dl::DataFile::SetDataDir(*root);
    }
    else
        eng::Log::Warning("no data folder found (try --data-root DIR or DRAGONLANES_DATA_ROOT)");
    return -1;
}

// Whether a window can be shown: an X11 or Wayland display, or a video
// driver the user chose on purpose (SDL_VIDEODRIVER). Without one, SDL would
// quietly fall back to drawing off-screen, and the player would see nothing.
bool DisplayAvailable(const Environment& env) {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (auto value = env(variable); value && !value->empty()) return true;
    return false;
}

std::string NoDisplay(const std::string& why) {
    const std::string said = "no display available";
    const std::string reason = why.rfind(said, 0) == 0 ? why : said + " (" + why + ")";
    return reason + "; run with --headless to play without a window";
}

// The bot's own headless runs (no script looking on) draw nothing, hear
// nothing and make no backend call: no render list is built, the sounds are
// made at a low rate with the same lengths, and the embedded backend starts
// only if something asks for it.
bool BotOnly(const Options& options) { return options.headless && options.autoplay && !options.script; }

std::unique_ptr<plat::Host> OpenHost(const Options& options, const Config& config, int& exitCode) {
    if (!options.headless && !DisplayAvailable(ProcessEnvironment())) {
        exitCode = BadInput(NoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set"));
        return nullptr;
    }
    if (options.headless) {
        plat::HeadlessOptions headless;
        headless.width = config.window.width;
        headless.height = config.window.height;
        headless.draw = !BotOnly(options);
        headless.countDraws = false;
        return plat::MakeHeadlessHost(headless);
    }
    plat::SdlHostOptions sdl;
    sdl.width = config.window.width;
    sdl.height = config.window.height;
    sdl.fullscreen = config.window.fullscreen;
    std::string error;
    plat::SdlError kind = plat::SdlError::None;
    std::unique_ptr<plat::Host> host = plat::MakeSdlHost(sdl, &error, &kind);
    if (host) return host;
    if (kind == plat::SdlError::NoDisplay) {
        exitCode = BadInput(NoDisplay(error));
    } else {
        std::cerr << "dragonlanes: can't open the window: " << error << '\n';
        exitCode = kExitCommandFailed;
    }
    return nullptr;
}

// Runs the scene as planned; returns the exit code. `beforeFrame` runs
// before every frame (the game scene is entered there).
int RunScene(plat::Host& host, eng::World& world, GameHooks& hooks, RunPlan& plan,
             std::function<void()> beforeFrame = {}) {
    HostTarget target(host, world, hooks);
    target.beforeFrame = [&host, beforeFrame] {
        if (g_stopRequested.load()) host.RequestQuit();
        if (beforeFrame) beforeFrame();
    };
    if (plan.script) {
        Driver driver(target, std::cout);
        return driver.Run(*plan.script);
    }
    std::int64_t left = plan.frames.value_or(-1);
    while (left != 0 && target.Frame()) {
        if (left > 0) --left;
        if (plan.runs && hooks.RunsFinished() >= *plan.runs) break;
    }
    return kExitOk;
}

// The demo scene of the program's first days, kept for tests of the
// program itself: DRAGONLANES_SCENE=demo runs it instead of the game.
// DRAGONLANES_SCENE=game enters the game scene at once with the local save
// (or a fresh record), as the program did before it had a boot: for tests
// and tools that are about the game scene, not the way in.
bool BootSkipped(const Environment& env) {
    const std::optional<std::string> scene = env("DRAGONLANES_SCENE");
    return scene && *scene == "game";
}

bool DemoWanted(const Environment& env) {
    const std::optional<std::string> scene = env("DRAGONLANES_SCENE");
    return scene && *scene == "demo";
}

int RunDemo(const Options& options, const Config& config, plat::Host& host, eng::World& world, RunPlan& plan) {
    eng::SceneManager scenes(world);
    dl::DemoOptions demo;
    demo.lang = StartLanguage(config, host.services());
    demo.autoplay = options.autoplay;
    dl::RegisterDemoScene(scenes, demo);
    scenes.LoadScene(0);
    DemoHooks hooks(world, scenes);
    return RunScene(host, world, hooks, plan);
}

// The desktop's ads are the game's own house ads, with the configured units.
class GameAds {
public:
    GameAds(eng::World& world, const AdSettings& settings) : ads_(world, settings.house) {
        dl::AdsManeger::configured = settings.units;
    }
    plat::HouseAds& provider() { return ads_; }

private:
    plat::HouseAds ads_;
};

// The game: the record is read (or made) now, the game scene is entered at
// the first frame, and the record is written once more at the end.
int RunGame(const Options& options, const Config& config, plat::Host& host, eng::World& world, RunPlan& plan,
            Services& services, const fs::path& dataDir) {
    // The backend and the platform services, for as long as the scenes run.
    OnlineServices online(config, dataDir, services.backend(), world.mainThread());
    eng::ServiceScope installed({.backend = online.backend(), .gameServices = online.gameServices()});
    eng::SceneManager scenes(world);
    const bool boot = !BootSkipped(ProcessEnvironment());
    GameSceneHooks hooks(world, scenes, boot ? dl::kBootSceneIndex : dl::kGameSceneIndex);
    dl::GameSceneOptions game;
    game.autoplay = options.autoplay;
    if (plan.script) {
        // Standard output belongs to the driver: the bot's lines go to the log.
        game.report = [](const std::string& line) { eng::Log::Info("autoplay: " + line); };
    } else {
        game.report = [](const std::string& line) { std::cout << line << std::endl; };
    }
    game.runFinished = [&hooks] { hooks.CountRun(); };
    game.botSkill = options.botSkill.value_or("");
    game.botStopOnNoEnergy = options.noRefill;
    game.botStopped = [&host] { host.RequestQuit(); };
    if (BotOnly(options)) game.soundSampleRate = kBotSoundSampleRate;
    dl::RegisterGameScene(scenes, game);
    const int language = dl::LangManager::LanguageForCode(StartLanguage(config, host.services()));
    dl::BootSceneOptions bootOptions;
    bootOptions.appVersion = DL_VERSION;
    bootOptions.useCloud = config.gameServices.useCloud;
    bootOptions.freshLanguage = language;
    if (options.autoplay) bootOptions.autoName = "Pilot" + std::to_string(1000 + world.random().Range(0, 9000));
    dl::RegisterBootScene(scenes, bootOptions);
    // A language given on the command line (or in the file) wins over the
    // record's too, and is kept like a choice in the settings.
    const bool languageGiven = !config.lang.empty();
    dl::StartScript::onRecordChosen = [&hooks, language, languageGiven] {
        if (languageGiven) hooks.KeepLanguage(language);
        hooks.ApplyPending();
    };
    if (!boot) hooks.Boot(language, languageGiven);
    int code = kExitOk;
    try {
        code = RunScene(host, world, hooks, plan, [&hooks] { hooks.BeforeFrame(); });
    } catch (const dl::DataError& error) {
        std::cerr << "dragonlanes: " << error.what() << '\n';
        dl::StartScript::onRecordChosen = nullptr;
        return kExitBadInput;
    }
    dl::StartScript::onRecordChosen = nullptr;
    if (dl::DataPlayer::dataPlayer && dl::DataPlayer::dataPlayer->FirstStudy) {
        // Leaving stamps the session's end, as the lobby's autosave would have.
        dl::DataPlayer::dataPlayer->lastSession = dl::FormatSessionTime(dl::LocalNow());
    }
    dl::SaveLib::SaveNow();
    return code;
}

}  // namespace

int Main(int argc, char** argv) {
    CommandLineResult cli = ParseCommandLine(argc, argv);
    if (cli.exit) {
        std::cout << cli.out;
        std::cerr << cli.err;
        return cli.exitCode;
    }
    const Options& options = cli.options;

    Config config;
    RunPlan plan;
    fs::path dataDir;
    if (int code = Prepare(options, config, plan, dataDir); code >= 0) return code;

    InstallStopSignals();
    // The mixer outlives the host, whose sound device calls it from its own thread.
    eng::AudioMixer mixer;
    eng::AddStandardGroups(mixer);
    int exitCode = kExitOk;
    std::unique_ptr<plat::Host> host = OpenHost(options, config, exitCode);
    if (!host) return exitCode;

    const std::uint64_t seed = options.seed.value_or(FreshSeed());
    eng::Log::Info("dragonlanes " + std::string(DL_VERSION) + ", seed " + std::to_string(seed) +
                   (options.headless ? ", headless" : "") + ", data in " + dataDir.string());

    Services services(config, dataDir, options.seed, !BotOnly(options));
    // Nothing is drawn: the interface is laid out only when a tap needs it.
    eng::Canvas::layoutEachFrame = !BotOnly(options);
    {
        eng::WorldOptions worldOptions;
        worldOptions.seed = seed;
        eng::World world(worldOptions);
        GameAds ads(world, config.ads);
        plat::DesktopReview review(world, {});
        // Every service the app provides, installed in one place for as long
        // as the world runs; the host adds its platform services while attached
        // and the sound device picks the mixer up at its next frame.
        eng::ServiceScope installed({.ads = &ads.provider(), .prefs = &services.prefs(), .mixer = &mixer, .review = &review});
        if (options.clockStart) {
            const dl::LocalDateTime start{std::chrono::duration_cast<std::chrono::milliseconds>(options.clockStart->time_since_epoch())};
            dl::SimulateClock(start, [&world] { return world.time().unscaledTime; });
        }
        host->Attach(world);
        eng::AttachAudioMixer(world, mixer);
        {
            exitCode = DemoWanted(ProcessEnvironment()) ? RunDemo(options, config, *host, world, plan)
                                                        : RunGame(options, config, *host, world, plan, services, dataDir);

            if (options.screenshot && exitCode != kExitBadInput) {
                std::string error;
                if (!host->Screenshot(options.screenshot->string(), &error)) {
                    std::cerr << "dragonlanes: can't write the screenshot: " << error << '\n';
                    exitCode = kExitCommandFailed;
                }
            }
        }
        host->Detach(world);
        if (options.clockStart) dl::SimulateClock({}, {});
    }
    return exitCode;
}

}  // namespace app
