/*
 * Runs a driver script line by line against the target. Execute parses a line, RunCommand carries
 * it out through the target or its hooks, and one of the Print methods writes the result as a
 * single JSON line. Results too rich for a bool travel in members: waited_ and layout_ are filled
 * by RunCommand and read by PrintOk straight after. failed_ decides the exit code and is never
 * cleared, while ended_ stops both Run and Execute for good.
 */
#include "app/Driver.h"

#include <istream>
#include <ostream>

namespace app {
namespace {

// Clock readings are sums of frame times; this absorbs their rounding so
// `advance 1` at 60 frames a second takes 60 frames, not 61.
constexpr double kClockSlack = 1e-6;

}  // namespace

Driver::Driver(DriverTarget& target, std::ostream& out) : target_(target), out_(out) {}

int Driver::ExitCode() const { return failed_ ? kExitCommandFailed : kExitOk; }

int Driver::Run(std::istream& in) {
    std::string line;
    int number = 0;
    while (!ended_ && std::getline(in, line)) {
        // Skipped lines count too, so the number in an error matches the line in the script.
        ++number;
        if (!Execute(line, number)) break;
    }
    return ExitCode();
}

bool Driver::Execute(std::string_view line, int lineNumber) {
    if (ended_) return false;
    const ParsedLine parsed = ParseDriverLine(line);
    if (parsed.skip) return true;
    if (!parsed.command) {
        PrintError(parsed.error, lineNumber);
        return true;
    }
    const Command& c = *parsed.command;
    std::string error;
    if (!RunCommand(c, error)) {
        PrintError(std::string(CommandName(c.kind)) + ": " + error, lineNumber);
        // Only a target that can't run another frame has set ended_ by now; a timeout or a refused
        // tap lets the script go on.
        return !ended_;
    }
    if (c.kind == CommandKind::Dump) PrintDump();
    else PrintOk(c);
    if (c.kind == CommandKind::Quit) ended_ = true;
    return !ended_;
}

bool Driver::RunFrames(std::int64_t count, std::string& error) {
    for (std::int64_t i = 0; i < count; ++i) {
        if (!target_.Frame()) {
            ended_ = true;
            // The frame that failed isn't counted: closing on the third of ten reads 'after 2 of
            // 10 frames'.
            error = "the program was closed after " + std::to_string(i) + " of " + std::to_string(count) + " frames";
            return false;
        }
    }
    return true;
}

bool Driver::RunCommand(const Command& c, std::string& error) {
    switch (c.kind) {
    case CommandKind::Frames:
        return RunFrames(c.frames, error);
    case CommandKind::Advance: {
        const double end = target_.Seconds() + c.seconds - kClockSlack;
        // Whole frames only, so the clock may end up to a frame late; 'advance 0' runs none
        // because the end already lies behind.
        while (target_.Seconds() < end)
            if (!RunFrames(1, error)) return false;
        return true;
    }
    case CommandKind::WaitFor:
    case CommandKind::WaitTap: {
        const double start = target_.Seconds();
        const double end = start + c.seconds - kClockSlack;
        const bool tap = c.kind == CommandKind::WaitTap;
        // The object is tested before the clock, so one that is already there passes without a
        // frame, and a limit of 0 means a single look.
        while (tap ? !target_.CanTap(c.name) : !target_.IsVisible(c.name)) {
            if (target_.Seconds() >= end) {
                error = "'" + c.name + (tap ? "' can't be tapped after " : "' is not visible after ") +
                        std::to_string(c.seconds) + " s";
                return false;
            }
            target_.Idle();
            if (!RunFrames(1, error)) return false;
        }
        waited_ = target_.Seconds() - start;
        return true;
    }
    case CommandKind::Tap:
        return target_.Tap(c.name, error);
    case CommandKind::Swipe:
        return target_.Swipe(target_.Hooks().SwipeAreaName(), c.dx, c.dy, error);
    case CommandKind::Key:
        return target_.Key(c.name, error);
    case CommandKind::Record:
        return target_.Hooks().MergeRecord(c.patch, error);
    case CommandKind::Restart:
        target_.Hooks().Restart();
        return true;
    case CommandKind::Screenshot:
        return target_.Screenshot(c.name, error);
    case CommandKind::Reboot:
        return target_.Hooks().Reboot(error);
    case CommandKind::Save:
        return target_.Hooks().Save(error);
    case CommandKind::Clock:
        // Only 'advance' passes its seconds on; 'set' sends 0.0 along with its stamp.
        return target_.Hooks().Clock(c.name == "advance" ? c.seconds : 0.0, c.when, error);
    case CommandKind::Type:
        return target_.Type(c.name, error);
    case CommandKind::Layout:
        return target_.Layout(layout_, error);
    case CommandKind::Drag:
        // A drag without a widget falls back to the area the hooks name; PrintOk still reports the
        // empty name.
        return target_.Drag(c.name.empty() ? target_.Hooks().DragAreaName() : c.name, c.dx, c.dy, error);
    case CommandKind::Dump:
    case CommandKind::Quit:
        return true;
    }
    error = "not implemented";
    return false;
}

void Driver::PrintOk(const Command& c) {
    nlohmann::json line{{"ok", true}, {"cmd", CommandName(c.kind)}};
    switch (c.kind) {
    case CommandKind::Frames:
    case CommandKind::Advance:
        line["frame"] = target_.FrameCount();
        line["time"] = target_.Seconds();
        break;
    case CommandKind::WaitFor:
    case CommandKind::WaitTap:
        line["name"] = c.name;
        line["waited"] = waited_;
        line["frame"] = target_.FrameCount();
        line["time"] = target_.Seconds();
        break;
    case CommandKind::Tap:
    case CommandKind::Key:
    case CommandKind::Drag:
        line["name"] = c.name;
        break;
    case CommandKind::Screenshot:
        line["file"] = c.name;
        break;
    case CommandKind::Layout:
        line["screen"] = c.name;
        // Findings are copied last, so one keyed like 'screen' would replace the value set above.
        for (const auto& [key, value] : layout_.items()) line[key] = value;
        break;
    default:
        break;
    }
    Print(line);
}

void Driver::PrintDump() {
    const UiSnapshot ui = target_.Ui();
    nlohmann::json texts = nlohmann::json::object();
    for (const auto& [name, text] : ui.texts) texts[name] = text;
    GameHooks& hooks = target_.Hooks();
    nlohmann::json dump{
        {"record", hooks.RecordJson()},
        {"run", hooks.RunJson()},
        {"ui", {{"visible", ui.visible}, {"texts", texts}, {"windows", ui.windows}}},
        {"notes", hooks.TakeNotes()},
        {"cards", hooks.CardsJson()},
        {"incubator", hooks.IncubatorJson()},
    };
    // The objects stay in named variables because items() only refers to its JSON, and a temporary
    // would be gone before the loop ran. Lobby keys go in last and win over equal ones.
    const nlohmann::json extra = hooks.ExtraDump();
    for (const auto& [key, value] : extra.items()) dump[key] = value;
    const nlohmann::json lobby = hooks.LobbyJson();
    for (const auto& [key, value] : lobby.items()) dump[key] = value;
    Print(dump);
}

void Driver::PrintError(const std::string& error, int lineNumber) {
    failed_ = true;
    Print(nlohmann::json{{"error", error}, {"line", lineNumber}});
}

void Driver::Print(const nlohmann::json& line) {
    // A text that is not valid UTF-8 must not cost the line: replace the bad bytes.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushing per line lets a program reading through a pipe see each answer before sending its
    // next command.
    out_.flush();
}

}  // namespace app
