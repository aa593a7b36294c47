#pragma once
// CommandLine — the options of the dragonlanes program.
//
//   app::CommandLineResult r = app::ParseCommandLine(argc, argv);
//   if (r.exit) { std::cout << r.out; std::cerr << r.err; return r.exitCode; }
//   use(r.options);
//
// Parsing never prints and never exits: --help and --version come back as
// `exit` with code 0 and their text in `out`; a bad flag or value comes back
// as `exit` with code 2 (kExitBadInput) and a one-line reason in `err`.
// Settings given here win over the configuration file, which wins over the
// built-in defaults (see Config.h); an option left out stays empty.
#include "app/ExitCodes.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct WindowSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// Parses "540x960" (also "540X960"); both sides whole numbers from 1 to 16384.
std::optional<WindowSize> ParseWindowSize(const std::string& text);

struct Options {
    bool headless = false;
    std::optional<std::string> script;        // a file, or "-" for standard input
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::int64_t> frames;       // quit after this many frames
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> configFile;  // set: the file must exist
    std::optional<std::filesystem::path> dataRoot;    // where data/ is; see Paths.h
    std::optional<std::uint64_t> seed;
    std::optional<WindowSize> window;
    bool fullscreen = false;
    std::optional<std::string> lang;          // "ru" or "en"
    std::optional<std::string> backend;       // http(s) address of a backend
    std::optional<std::string> logLevel;      // debug, info, warning, error, off
    bool autoplay = false;
    std::optional<int> runs;                  // with --autoplay: stop after this many runs
    std::optional<std::string> botSkill;      // with --autoplay: new, average or good (data/tuning/bot.json)
    bool noRefill = false;                    // with --autoplay: out of energy ends the program
    // The wall clock the game reads starts at this local time and runs with
    // the frames (1/60 s a frame headless) instead of the machine's clock.
    std::optional<std::chrono::local_seconds> clockStart;
};

// Parses "2027-01-04T08:30:00" (also with a space for the T) as a local time.
std::optional<std::chrono::local_seconds> ParseClockStart(const std::string& text);

struct CommandLineResult {
    Options options;
    bool exit = false;   // true: print out/err and end with exitCode
    int exitCode = kExitOk;
    std::string out;
    std::string err;
};

CommandLineResult ParseCommandLine(int argc, const char* const* argv);

// The version text of this build ("dragonlanes 0.1.0").
std::string VersionText();

}  // namespace app
