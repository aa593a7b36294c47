#pragma once
// DriverCommand — one line of an automation script, parsed.
//
//   app::ParsedLine p = app::ParseDriverLine("wait-for DiePanel 10");
//   if (p.skip) ...;                 // blank or "# comment"
//   else if (!p.error.empty()) ...;  // print {"error": p.error}
//   else run(*p.command);
//
// The commands, one a line, arguments separated by spaces:
//   frames N                 run N frames (N >= 0)
//   advance SECONDS          run frames until that much clock time has passed
//   wait-for NAME [SECONDS]  run frames until NAME is visible (default 60 s)
//   tap NAME                 click the visible, touchable widget NAME (name or slash path)
//   swipe DX DY              one drag over the in-run touch area, in reference pixels (DY > 0: up)
//   drag DX DY [NAME]        a slow drag from the middle of the lobby pages (or of the widget NAME)
//   key NAME                 one frame with the key held (left right up down space enter escape e 1 2 3)
//   record JSON              merge a JSON object into the player record
//   restart | dump | quit
//   screenshot FILE          a PNG of the current frame
//   reboot                   start over from the boot scene with what is stored
//   save                     write the live record to the local save (and the cloud copy) now
//   clock advance SECONDS    move the device clock and the network time forward (or back, < 0)
//   clock set YYYY-MM-DDTHH:MM:SS   put both at that local date and time
//   type TEXT                type TEXT into the focused (or the only visible) input field
//   wait-tap NAME [SECONDS]  run frames until NAME can be tapped (visible, uncovered, reacting)
//   layout [LABEL]           check the screen's layout (LayoutDump.h); LABEL names the screen in the output
// NAME and FILE are the rest of the line, so they may hold spaces; for
// wait-for a last word that is a number is the time limit.
// Split by hand, not with CLI11: a line is a word and the rest of the line,
// and NAME keeps its spaces, which an option parser would split.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

enum class CommandKind { Frames, Advance, WaitFor, Tap, Swipe, Key, Record, Restart, Dump, Screenshot, Quit,
                         Reboot, Save, Clock, Type, Layout, WaitTap, Drag };

struct Command {
    CommandKind kind = CommandKind::Dump;
    std::int64_t frames = 0;   // frames
    double seconds = 0;        // advance, wait-for
    std::string name;          // wait-for, tap, key, type, drag (may be empty); the file of screenshot; clock: "advance" or "set"
    std::string when;          // clock set: the local date and time
    double dx = 0, dy = 0;     // swipe, drag
    nlohmann::json patch;      // record
};

struct ParsedLine {
    bool skip = false;
    std::optional<Command> command;
    std::string error;  // set when the line is not a valid command
};

ParsedLine ParseDriverLine(std::string_view line);

// The name of a command as scripts write it ("wait-for").
const char* CommandName(CommandKind kind);

inline constexpr double kDefaultWaitSeconds = 60.0;

}  // namespace app
