/*
 * Turns argv into a filled `Options`, or into a text and exit code for the caller to print.
 * Options that take a value are first collected as plain strings, so the checks run on the raw
 * text while CLI11 parses. After a successful parse, those that were given are converted or copied
 * into `Options`. Number, window and clock checks use the same parsers as the later conversion, so
 * a value that passed its check also converts.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <limits>
#include <sstream>

namespace app {
namespace {

bool ParseSide(const std::string& text, int& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be used up, so "540px" fails although 540 was read from it. `out` may
    // already hold a number when this returns false, so callers must drop it then.
    return ec == std::errc() && ptr == end && out >= 1 && out <= 16384;
}

// A CLI11 check returns an empty text when the value is fine, else the reason.
std::string CheckWindow(const std::string& value) {
    return ParseWindowSize(value) ? std::string() : "expected WIDTHxHEIGHT such as 540x960, got '" + value + "'";
}

// The help text shows each option's type name; a check adds nothing to it.
CLI::Validator Quiet(CLI::Validator check) {
    check.description("");
    return check;
}

// Strict decimal parsing: blanks, a leading plus, trailing text and numbers too large for T all
// fail. For an unsigned T a minus sign fails as well, so "-1" can't wrap round to a huge seed.
template <typename T>
bool ParseWhole(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// A check for a whole number from `min` to `max`, with a readable reason.
template <typename T>
CLI::Validator WholeNumber(T min, T max) {
    return CLI::Validator(
        [min, max](std::string& value) {
            T number{};
            if (ParseWhole(value, number) && number >= min && number <= max) return std::string();
            // When `max` is simply the type's largest value, the reason says "of 0 or more"
            // instead of spelling out a 19-digit limit. With real limits, as for --runs 0, it
            // reads "expected a whole number from 1 to 1000000, got '0'".
            const std::string range = max == std::numeric_limits<T>::max()
                                          ? " of " + std::to_string(min) + " or more"
                                          : " from " + std::to_string(min) + " to " + std::to_string(max);
            return "expected a whole number" + range + ", got '" + value + "'";
        },
        "");
}

std::string CheckBackend(const std::string& value) {
    if (value.rfind("http://", 0) == 0 || value.rfind("https://", 0) == 0) {
        const auto scheme = value.find("//") + 2;
        if (value.size() > scheme) return {};
    }
    return "expected an http:// or https:// address, got '" + value + "'";
}

std::string CheckClockStart(const std::string& value) {
    return ParseClockStart(value) ? std::string() : "expected a local time such as 2027-01-04T08:30:00, got '" + value + "'";
}

}  // namespace

std::optional<std::chrono::local_seconds> ParseClockStart(const std::string& text) {
    using namespace std::chrono;
    int y = 0;
    unsigned mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char sep = 0;
    int used = 0;
    // `%n` stores how many characters were read and doesn't count among the 7 conversions.
    // Comparing it with the length refuses trailing text: "2027-01-04T08:30:00" uses all 19
    // characters, but with a "Z" added the size is 20 and the text is rejected.
    if (std::sscanf(text.c_str(), "%4d-%2u-%2u%c%2u:%2u:%2u%n", &y, &mo, &d, &sep, &h, &mi, &s, &used) != 7 ||
        static_cast<std::size_t>(used) != text.size() || (sep != 'T' && sep != ' '))
        return std::nullopt;
    const year_month_day date{year{y}, month{mo}, day{d}};
    // The scan only limits digits, so the calendar is checked here: 2027-02-30 matches the pattern
    // but isn't a date. Leap seconds such as 23:59:60 are refused too.
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    // The result is a local time without a time zone; no conversion to or from UTC takes place.
    return local_days{date} + hours{h} + minutes{mi} + seconds{s};
}

std::optional<WindowSize> ParseWindowSize(const std::string& text) {
    // The text is split at the first x, and any later one lands in the height: "540x960x2" gives
    // "960x2", which `ParseSide` refuses. A missing side, as in "x960", is an empty text and fails
    // as well.
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    WindowSize size;
    if (!ParseSide(text.substr(0, x), size.width) || !ParseSide(text.substr(x + 1), size.height))
        return std::nullopt;
    return size;
}

std::string VersionText() { return std::string("dragonlanes ") + DL_VERSION; }

CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
    CommandLineResult result;
    Options& o = result.options;

    CLI::App cli{"dragonlanes: fly a dragon over five lanes.", "dragonlanes"};
    cli.set_version_flag("--version", VersionText());
    cli.footer(
        "Exit codes: 0 done, 1 a script command failed, 2 bad input (flag, value,\n"
        "configuration, script) or no display.");

    // CLI11 keeps references to these strings and writes to them during `parse`, so they must live
    // until the copying below is done.
    std::string script, window, lang, backend, logLevel, screenshot, dataDir, config, dataRoot, frames, seed, runs, botSkill, clockStart;

    // Plain flags are bound straight to `Options`, because false already means "not given"; they
    // need no copying after the parse.
    cli.add_flag("--headless", o.headless, "Run without a window, GL or audio device (a manual clock at 1/60 s a frame)");
    auto* scriptOpt = cli.add_option("--script", script, "Run automation commands from FILE, or from standard input with '-'")
                          ->type_name("FILE|-");
    auto* shotOpt = cli.add_option("--screenshot", screenshot, "Write a PNG of the last frame before the program ends")
                        ->type_name("FILE");
    auto* framesOpt = cli.add_option("--frames", frames, "Quit after N frames (60 with --screenshot and no script)")
                          ->check(WholeNumber<std::int64_t>(0, std::numeric_limits<std::int64_t>::max()))->type_name("N");
    auto* dataDirOpt = cli.add_option("--data-dir", dataDir, "Where preferences, saves and the embedded backend live "
                                                             "(default $XDG_DATA_HOME/dragonlanes)")
                           ->type_name("DIR");
    auto* configOpt = cli.add_option("--config", config, "Configuration file (default $XDG_CONFIG_HOME/dragonlanes/config.toml)")
                          ->check(Quiet(CLI::ExistingFile))->type_name("FILE");
    auto* dataRootOpt = cli.add_option("--data-root", dataRoot, "The game's data folder (tuning values, templates, texts); "
                                                                "also DRAGONLANES_DATA_ROOT")
                            ->check(Quiet(CLI::ExistingDirectory))->type_name("DIR");
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of every random draw; the same seed gives the same results")
                        ->check(WholeNumber<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max()))->type_name("N");
    auto* windowOpt = cli.add_option("--window", window, "Window size (default 540x960)")
                          ->check(CheckWindow, "")->type_name("WxH");
    cli.add_flag("--fullscreen", o.fullscreen, "Full-screen window");
    auto* langOpt = cli.add_option("--lang", lang, "Language of the texts (default: the system's)")
                        ->check(Quiet(CLI::IsMember({"ru", "en"})))->type_name("ru|en");
    // The empty description given with the check keeps it out of the help text, as `Quiet` does
    // for CLI11's own validators.
    auto* backendOpt = cli.add_option("--backend", backend, "Use the backend at URL instead of the embedded one")
                           ->check(CheckBackend, "")->type_name("URL");
    auto* logOpt = cli.add_option("--log-level", logLevel, "Log level on standard error: debug, info, warning, error or off")
                       ->check(Quiet(CLI::IsMember({"debug", "info", "warning", "error", "off"})))->type_name("LEVEL");
    cli.add_flag("--autoplay", o.autoplay, "Let the bot fly (headless or in a window)");
    auto* runsOpt = cli.add_option("--runs", runs, "With --autoplay: quit after N runs")
                        ->check(WholeNumber<int>(1, 1000000))->type_name("N");
    auto* skillOpt = cli.add_option("--bot-skill", botSkill, "With --autoplay: the bot plays as a new, average or good player "
                                                              "(default: flawless)")
                         ->check(Quiet(CLI::IsMember({"new", "average", "good"})))->type_name("NAME");
    cli.add_flag("--no-refill", o.noRefill, "With --autoplay: end when energy can't pay a run, instead of refilling it");
    auto* clockOpt = cli.add_option("--clock-start", clockStart, "The game's wall clock starts at this local time and runs "
                                                                  "with the frames (e.g. 2027-01-04T08:30:00)")
                         ->check(CheckClockStart, "")->type_name("TIME");

    // `CLI::Success` derives from `CLI::ParseError`, so it has to be caught first; the other way
    // round, --help would end as bad input.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& done) {  // --help, --version
        std::ostringstream out, err;
        // `exit` only writes the text to the given streams and returns the code; it doesn't end
        // the program. Passing string streams keeps the output in the result for the caller.
        result.exitCode = cli.exit(done, out, err);
        result.exit = true;
        result.out = out.str();
        if (!result.out.empty() && result.out.back() != '\n') result.out += '\n';
        result.err = err.str();
        return result;
    } catch (const CLI::ParseError& error) {
        result.exit = true;
        // CLI11 has a separate code for each kind of error; they are all folded into the program's
        // single code for bad input.
        result.exitCode = kExitBadInput;
        result.err = std::string("dragonlanes: ") + error.what() + "\nRun with --help for the options.\n";
        return result;
    }

    // `count()` tells an option that was given from one left out, which an empty string alone
    // couldn't. Fields left unset here let the configuration file's value or the default stand.
    if (scriptOpt->count()) o.script = script;
    if (shotOpt->count()) o.screenshot = screenshot;
    // `emplace` creates the number in the optional and `ParseWhole` fills it in place. Its result
    // can be ignored because the option's check has already accepted the same text.
    if (framesOpt->count()) ParseWhole(frames, o.frames.emplace());
    if (dataDirOpt->count()) o.dataDir = dataDir;
    if (configOpt->count()) o.configFile = config;
    if (dataRootOpt->count()) o.dataRoot = dataRoot;
    if (seedOpt->count()) ParseWhole(seed, o.seed.emplace());
    if (windowOpt->count()) o.window = ParseWindowSize(window);
    if (langOpt->count()) o.lang = lang;
    if (backendOpt->count()) o.backend = backend;
    if (logOpt->count()) o.logLevel = logLevel;
    if (runsOpt->count()) ParseWhole(runs, o.runs.emplace());
    if (skillOpt->count()) o.botSkill = botSkill;
    if (clockOpt->count()) o.clockStart = ParseClockStart(clockStart);
    return result;
}

}  // namespace app
