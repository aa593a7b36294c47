/*
 * Turns one line of driver script into a Command, or into an error text that shows the expected
 * form. ParseDriverLine trims the line, looks its first word up in kNames, and then lets a case
 * for that command check the arguments, either as separate words or as the untouched rest of the
 * line where names and texts may hold spaces. Nothing is executed here, and bad input comes back
 * as a value rather than an exception. The word lists are views into the caller's line, so
 * whatever has to last is copied into the Command.
 */
#include "app/DriverCommand.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace app {
namespace {

// Read both ways: word to kind when parsing, kind to word when reporting. A new command needs an
// entry and a larger array size; a size above the number of entries would leave null names, which
// the comparison with a string_view can't take.
constexpr std::array<std::pair<CommandKind, const char*>, 18> kNames{{
    {CommandKind::Frames, "frames"},   {CommandKind::Advance, "advance"},     {CommandKind::WaitFor, "wait-for"},
    {CommandKind::Tap, "tap"},         {CommandKind::Swipe, "swipe"},         {CommandKind::Key, "key"},
    {CommandKind::Record, "record"},   {CommandKind::Restart, "restart"},     {CommandKind::Dump, "dump"},
    {CommandKind::Screenshot, "screenshot"}, {CommandKind::Quit, "quit"},
    {CommandKind::Reboot, "reboot"},   {CommandKind::Save, "save"},           {CommandKind::Clock, "clock"},
    {CommandKind::Type, "type"},      {CommandKind::Layout, "layout"},
    {CommandKind::WaitTap, "wait-tap"},
    {CommandKind::Drag, "drag"},
}};

// "YYYY-MM-DDTHH:MM:SS", each field in range.
bool ValidStamp(std::string_view s) {
    // The length comes first because the index checks after it rely on 19 characters.
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':') return false;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u, 11u, 12u, 14u, 15u, 17u, 18u})
        if (s[i] < '0' || s[i] > '9') return false;
    // Only digits are left at these positions, so atoi can't meet a sign and the lower bounds of
    // hour, minute and second need no test.
    auto num = [&](std::size_t at, std::size_t n) { return std::atoi(std::string(s.substr(at, n)).c_str()); };
    const int month = num(5, 2), day = num(8, 2), hour = num(11, 2), minute = num(14, 2), second = num(17, 2);
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour <= 23 && minute <= 59 && second <= 59;
}

constexpr std::array<const char*, 11> kKeys{"left", "right", "up", "down", "space", "enter", "escape", "e", "1", "2", "3"};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Runs of whitespace give no empty words, and the views stay usable only as long as the text
// behind s.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        std::size_t start = i;
        while (i < s.size() && !IsSpace(s[i])) ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

bool ParseReal(std::string_view word, double& out) {
    // strtod needs a terminating null, which a string_view doesn't promise.
    std::string text(word);
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    // The whole word must be used up, so '2.5x' fails; strtod itself accepts 'inf' and 'nan',
    // which isfinite turns away. By this point out has been written, even when the result is
    // false.
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
}

bool ParseWhole(std::string_view word, std::int64_t& out) {
    std::string text(word);
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // strtoll stops at the dot of '10.5', leaving end short of the text, and reports overflow
    // through errno; out keeps its old value in both cases.
    if (errno != 0 || end != text.c_str() + text.size()) return false;
    out = value;
    return true;
}

ParsedLine Error(std::string text) {
    ParsedLine p;
    p.error = std::move(text);
    return p;
}

ParsedLine Ok(Command c) {
    ParsedLine p;
    p.command = std::move(c);
    return p;
}

}  // namespace

const char* CommandName(CommandKind kind) {
    for (const auto& [k, name] : kNames)
        if (k == kind) return name;
    return "?";
}

ParsedLine ParseDriverLine(std::string_view raw) {
    const std::string_view line = Trim(raw);
    // A '#' opens a comment only at the start; after a command it's part of the arguments, so
    // 'frames 10 # x' is refused.
    if (line.empty() || line.front() == '#') {
        ParsedLine p;
        p.skip = true;
        return p;
    }

    std::size_t split = 0;
    while (split < line.size() && !IsSpace(line[split])) ++split;
    const std::string_view word = line.substr(0, split);
    const std::string_view rest = Trim(line.substr(split));
    const std::vector<std::string_view> args = Words(rest);

    std::optional<CommandKind> kind;
    for (const auto& [k, name] : kNames)
        if (word == name) kind = k;
    if (!kind) return Error("unknown command '" + std::string(word) + "'");

    Command c;
    c.kind = *kind;
    const std::string name = CommandName(c.kind);
    switch (c.kind) {
    case CommandKind::Frames:
        if (args.size() != 1 || !ParseWhole(args[0], c.frames) || c.frames < 0)
            return Error("frames: expected a whole number of frames >= 0, as in 'frames 10'");
        return Ok(c);
    case CommandKind::Advance:
        if (args.size() != 1 || !ParseReal(args[0], c.seconds) || c.seconds < 0)
            return Error("advance: expected seconds >= 0, as in 'advance 2.5'");
        return Ok(c);
    case CommandKind::WaitFor:
    case CommandKind::WaitTap: {
        if (args.empty()) return Error(name + ": expected an object name, as in '" + name + " DiePanel 10'");
        c.seconds = kDefaultWaitSeconds;
        std::string_view target = rest;
        double limit = 0;
        // A numeric last word is the limit, but only after another word: 'wait-for Die Panel 10'
        // waits 10 seconds for 'Die Panel', while 'wait-for 10' looks for an object called '10'.
        // The number goes into limit first because a failed ParseReal would overwrite the default
        // in c.seconds.
        if (args.size() > 1 && ParseReal(args.back(), limit)) {
            if (limit < 0) return Error(name + ": the time limit must be >= 0 seconds");
            c.seconds = limit;
            target = Trim(rest.substr(0, rest.size() - args.back().size()));
        }
        c.name = std::string(target);
        return Ok(c);
    }
    case CommandKind::Tap:
        if (args.empty()) return Error("tap: expected a widget name or slash path, as in 'tap StartGame'");
        c.name = std::string(rest);
        return Ok(c);
    case CommandKind::Swipe:
        if (args.size() != 2 || !ParseReal(args[0], c.dx) || !ParseReal(args[1], c.dy))
            return Error("swipe: expected two numbers DX DY in reference pixels, as in 'swipe -300 0'");
        return Ok(c);
    case CommandKind::Drag: {
        if (args.size() < 2 || !ParseReal(args[0], c.dx) || !ParseReal(args[1], c.dy))
            return Error("drag: expected DX DY in reference pixels and an optional widget, as in 'drag -600 0' or "
                         "'drag 0 300 LeaderboardContent'");
        // The widget is the rest of the line after the two numbers.
        std::string_view target = rest;
        // Each pass drops one leading word: '0 300 Score List' becomes '300 Score List', then
        // 'Score List'. With nothing left the name stays empty, and the driver picks the area.
        for (int i = 0; i < 2; ++i) {
            target = Trim(target);
            std::size_t end = 0;
            while (end < target.size() && !IsSpace(target[end])) ++end;
            target = target.substr(end);
        }
        c.name = std::string(Trim(target));
        return Ok(c);
    }
    case CommandKind::Key: {
        bool known = false;
        if (args.size() == 1)
            for (const char* key : kKeys) known = known || args[0] == key;
        if (!known) return Error("key: expected one of left right up down space enter escape e 1 2 3");
        c.name = std::string(args[0]);
        return Ok(c);
    }
    case CommandKind::Record: {
        if (rest.empty()) return Error("record: expected a JSON object, as in 'record {\"Dimonds\": 5000}'");
        // Without exceptions a syntax error yields a discarded value, tested first so that it gets
        // its own message.
        c.patch = nlohmann::json::parse(rest, nullptr, /*allow_exceptions=*/false);
        if (c.patch.is_discarded()) return Error("record: the argument is not valid JSON");
        if (!c.patch.is_object()) return Error("record: the argument must be a JSON object");
        return Ok(c);
    }
    case CommandKind::Screenshot:
        if (rest.empty()) return Error("screenshot: expected a file name, as in 'screenshot shot.png'");
        c.name = std::string(rest);
        return Ok(c);
    case CommandKind::Clock:
        if (args.size() == 2 && args[0] == "advance" && ParseReal(args[1], c.seconds)) {
            c.name = "advance";
            return Ok(c);
        }
        if (args.size() == 2 && args[0] == "set" && ValidStamp(args[1])) {
            c.name = "set";
            c.when = std::string(args[1]);
            return Ok(c);
        }
        return Error("clock: expected 'clock advance SECONDS' or 'clock set YYYY-MM-DDTHH:MM:SS'");
    case CommandKind::Type:
        if (rest.empty()) return Error("type: expected the text to type, as in 'type Ragnar'");
        // Spaces inside the text survive; those at its ends were trimmed with the line.
        c.name = std::string(rest);
        return Ok(c);
    case CommandKind::Layout:
        c.name = std::string(rest);
        return Ok(c);
    case CommandKind::Reboot:
    case CommandKind::Save:
    case CommandKind::Restart:
    case CommandKind::Dump:
    case CommandKind::Quit:
        if (!args.empty()) return Error(name + ": takes no arguments");
        return Ok(c);
    }
    return Error("unknown command '" + std::string(word) + "'");
}

}  // namespace app
