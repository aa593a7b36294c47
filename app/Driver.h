#pragma once
// Driver — the automation driver: script lines in, JSON lines out.
//
//   app::Driver driver(target, std::cout);
//   int code = driver.Run(std::cin);   // kExitOk, or kExitCommandFailed if any command failed
//
// Each command prints exactly one JSON line: an "ok" object, the `dump`
// object ({"record", "run", "ui": {"visible", "texts", "windows"}, "notes"}), or
// {"error": "...", "line": N}. A failed command does not stop the script;
// `quit` or the end of the input does. Logs never go to this stream.
//
// The driver knows nothing of windows or engines: it talks to a
// DriverTarget, which the program implements over the real frame loop
// (App.cpp) and tests implement over a fake.
#include "app/DriverCommand.h"
#include "app/ExitCodes.h"
#include "app/GameHooks.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace app {

struct UiSnapshot {
    std::vector<std::string> visible;            // names of visible, named objects
    std::map<std::string, std::string> texts;    // name -> shown text
    std::vector<std::string> windows;            // open windows, the top one last
};

class DriverTarget {
public:
    virtual ~DriverTarget() = default;
    // Runs one frame; false when the program has to end (the window was closed).
    virtual bool Frame() = 0;
    virtual std::int64_t FrameCount() const = 0;
    // Unscaled seconds on the frame clock: a pause doesn't stop it.
    virtual double Seconds() const = 0;
    virtual bool IsVisible(const std::string& nameOrPath) = 0;
    virtual bool Tap(const std::string& nameOrPath, std::string& error) = 0;
    // Press in the middle of `area` (empty: the canvas), one drag of
    // (dx, dy) reference pixels, release.
    virtual bool Swipe(const std::string& area, double dx, double dy, std::string& error) = 0;
    // Runs one frame with the key held, then releases it (the release
    // reaches the game with the next frame).
    virtual bool Key(const std::string& name, std::string& error) = 0;
    virtual UiSnapshot Ui() = 0;
    virtual bool Screenshot(const std::filesystem::path& file, std::string& error) = 0;
    virtual GameHooks& Hooks() = 0;
    // Called between the frames of a wait-for that hasn't seen its object
    // yet: a real host gives the network a moment there, since answers come
    // on the wall clock while a headless frame clock runs far faster.
    virtual void Idle() {}
    // A slow drag of (dx, dy) reference pixels from the middle of `area`
    // (a widget's name or path): press, small moves one a frame, release.
    virtual bool Drag(const std::string& /*area*/, double /*dx*/, double /*dy*/, std::string& error) {
        error = "this target has no pointer to drag with";
        return false;
    }
    // Types text into the focused input field, or the only visible one.
    virtual bool Type(const std::string& /*text*/, std::string& error) {
        error = "this target has no text input";
        return false;
    }
    // Whether a tap on NAME would reach it now (visible, uncovered, reacting).
    virtual bool CanTap(const std::string& nameOrPath) { return IsVisible(nameOrPath); }
    // The layout check of the screen as it is (LayoutDump.h).
    virtual bool Layout(nlohmann::json& /*out*/, std::string& error) {
        error = "this target has no layout check";
        return false;
    }
};

class Driver {
public:
    Driver(DriverTarget& target, std::ostream& out);

    // Runs one script line (1-based `lineNumber` for error reports).
    // False once the script is over: after `quit` or when the target ended.
    bool Execute(std::string_view line, int lineNumber);

    // Executes lines from `in` until `quit` or the end of the input.
    int Run(std::istream& in);

    bool AnyFailed() const { return failed_; }
    int ExitCode() const;

private:
    bool RunCommand(const Command& c, std::string& error);  // false: `error` says why
    bool RunFrames(std::int64_t count, std::string& error);
    void PrintOk(const Command& c);
    void PrintDump();
    void PrintError(const std::string& error, int lineNumber);
    void Print(const nlohmann::json& line);

    DriverTarget& target_;
    std::ostream& out_;
    bool failed_ = false;
    bool ended_ = false;    // quit, or the target can't run frames any more
    double waited_ = 0;     // seconds the last wait-for took
    nlohmann::json layout_;  // what the last layout found
};

}  // namespace app
