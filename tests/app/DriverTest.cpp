/*
 * Exercises the script driver in two stages: ParseDriverLine turns one line into a command, a skip
 * or an error, and Driver::Run carries out a whole script against a target. The target is a fake
 * whose clock moves only when Frame is called, so waits and timings come out the same on every
 * run. RunScript feeds the script in and parses each printed line as JSON. The tests compare those
 * lines with the counters and lists that the fake filled on the way.
 */
#include "app/Driver.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

using nlohmann::json;

TEST(DriverCommand, ParsesEachCommand) {
    using K = app::CommandKind;
    // Leading blanks and a trailing carriage return are dropped, so scripts with Windows line ends
    // work.
    auto p = app::ParseDriverLine("  frames 10\r");
    ASSERT_TRUE(p.command);
    EXPECT_EQ(p.command->kind, K::Frames);
    EXPECT_EQ(p.command->frames, 10);

    p = app::ParseDriverLine("advance 2.5");
    EXPECT_EQ(p.command->seconds, 2.5);

    p = app::ParseDriverLine("wait-for DiePanel");
    EXPECT_EQ(p.command->name, "DiePanel");
    EXPECT_EQ(p.command->seconds, app::kDefaultWaitSeconds);
    // Names may contain spaces. A number as the last word is the time limit and everything before
    // it is the name, so this line gives "Canvas/Die Panel" and 4 seconds, while the line above
    // falls back to the default limit.
    p = app::ParseDriverLine("wait-for Canvas/Die Panel 4");
    EXPECT_EQ(p.command->name, "Canvas/Die Panel");
    EXPECT_EQ(p.command->seconds, 4);

    p = app::ParseDriverLine("tap ClaimReward(false)");
    EXPECT_EQ(p.command->kind, K::Tap);
    EXPECT_EQ(p.command->name, "ClaimReward(false)");

    p = app::ParseDriverLine("swipe -300 0.5");
    EXPECT_EQ(p.command->dx, -300);
    EXPECT_EQ(p.command->dy, 0.5);

    p = app::ParseDriverLine("key escape");
    EXPECT_EQ(p.command->name, "escape");

    // Everything after the command word is one JSON value, spaces included. Comparing parsed
    // values keeps member order and spacing out of the test.
    p = app::ParseDriverLine(R"(record {"Dimonds": 5000, "cards": [null, {"Level": 3}]})");
    EXPECT_EQ(p.command->patch, json::parse(R"({"Dimonds": 5000, "cards": [null, {"Level": 3}]})"));

    p = app::ParseDriverLine("screenshot out/my shot.png");
    EXPECT_EQ(p.command->name, "out/my shot.png");

    for (const char* skipped : {"", "   \t", "# a comment", "   # indented comment"})
        EXPECT_TRUE(app::ParseDriverLine(skipped).skip) << skipped;
}

TEST(DriverCommand, RejectsBadLines) {
    // Covers unknown words (case counts, as "Frames 1" shows) and missing, extra, fractional and
    // negative arguments. "nan" is listed because the standard text-to-double conversions accept
    // it, so a mere "is it a number" check would let it through. A record patch has to be a JSON
    // object; arrays and plain numbers are refused.
    const char* bad[] = {
        "jump",          "Frames 1",      "frames",        "frames -1",    "frames 1.5",     "frames 2 3",
        "advance",       "advance soon",  "advance -1",    "advance nan",  "wait-for",       "wait-for X -2",
        "tap",           "swipe 1",       "swipe a b",     "key",          "key shift",      "key left right",
        "record",        "record {",      "record [1,2]",  "record 5",     "dump now",       "quit 1",
        "restart please", "screenshot",
    };
    for (const char* line : bad) {
        auto p = app::ParseDriverLine(line);
        // A bad line must be neither a command nor a skip: treated as a skip, a typo in a script
        // would go unnoticed.
        EXPECT_FALSE(p.command) << line;
        EXPECT_FALSE(p.skip) << line;
        EXPECT_FALSE(p.error.empty()) << line;
    }
    EXPECT_NE(app::ParseDriverLine("jump 3").error.find("unknown command 'jump'"), std::string::npos);
}

// Plays the game's side of the driver with plain JSON and counters. A patch with a "bad" member is
// refused, which gives the tests a way into the failure path.
class RecordingHooks : public app::GameHooks {
public:
    json RecordJson() override { return record; }
    bool MergeRecord(const json& patch, std::string& error) override {
        // Checked before record is touched, so a refused patch leaves it as it was.
        if (patch.contains("bad")) {
            error = "not a record";
            return false;
        }
        // Replaces top-level members only, which is enough here; the nested merge rules have their
        // own tests in RecordPatchTest.cpp.
        record.update(patch);
        return true;
    }
    json RunJson() override { return {{"distance", 12.5}}; }
    void Restart() override { ++restarts; }
    // Hands over the list and empties it in one step, so a second dump finds no notes.
    std::vector<std::string> TakeNotes() override { return std::exchange(notes, {}); }
    std::string SwipeAreaName() override { return "SwipeArea"; }

    json record = json::object();
    std::vector<std::string> notes;
    int restarts = 0;
};

// Frames at 1/60 s; `Panel` shows from frame `showAt`; one button `Go`.
class FakeTarget : public app::DriverTarget {
public:
    // Returns false without advancing once closeAt frames have run, as a closed window would. The
    // default of -1 never matches, because the count starts at 0 and only grows.
    bool Frame() override {
        if (frames == closeAt) return false;
        ++frames;
        // 1/60 has no exact binary form, so this sum can drift slightly from frames / 60. The
        // driver has to tolerate that when it turns seconds into frames.
        seconds += 1.0 / 60.0;
        return true;
    }
    std::int64_t FrameCount() const override { return frames; }
    double Seconds() const override { return seconds; }
    bool IsVisible(const std::string& name) override { return name == "Panel" && frames >= showAt; }
    // With answersAt at 0, being tappable and being visible are the same; a later answersAt opens
    // a gap between them.
    bool CanTap(const std::string& name) override { return IsVisible(name) && frames >= answersAt; }
    // Doesn't consult CanTap or IsVisible: Go works on any frame, and any other name fails with a
    // message that quotes it.
    bool Tap(const std::string& name, std::string& error) override {
        if (name != "Go") {
            error = "no visible, touchable widget '" + name + "'";
            return false;
        }
        ++taps;
        return true;
    }
    bool Swipe(const std::string& area, double dx, double dy, std::string&) override {
        // The casts cut off fractions and keep the log readable: a swipe of -300 0 is stored as
        // "SwipeArea -300 0".
        swipes.push_back(area + " " + std::to_string(int(dx)) + " " + std::to_string(int(dy)));
        return true;
    }
    bool Key(const std::string& name, std::string&) override {
        keys.push_back(name);
        return true;
    }
    // The title is not ASCII on purpose: it has to come through the printed JSON unchanged.
    app::UiSnapshot Ui() override { return {{"Go", "Title"}, {{"Title", "Драконы"}}, {}}; }
    bool Screenshot(const std::filesystem::path& file, std::string&) override {
        shots.push_back(file.string());
        return true;
    }
    app::GameHooks& Hooks() override { return hooks; }

    RecordingHooks hooks;
    std::int64_t frames = 0;
    // Far more frames than these scripts run, so Panel stays hidden unless a test sets showAt.
    std::int64_t showAt = 1000000;
    std::int64_t answersAt = 0;
    std::int64_t closeAt = -1;
    double seconds = 0;
    int taps = 0;
    std::vector<std::string> swipes, keys, shots;
};

struct Output {
    int exitCode;
    std::vector<json> lines;
};

// Runs the script to its end and only then splits the output. json::parse throws on a line that
// isn't a complete JSON value, so each test that uses this also checks the one-value-per-line
// format.
Output RunScript(FakeTarget& target, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    app::Driver driver(target, out);
    Output result{driver.Run(in), {}};
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) result.lines.push_back(json::parse(line));
    return result;
}

TEST(Driver, RunsCommandsAndPrintsOneLineEach) {
    FakeTarget t;
    t.hooks.notes = {"Lack Of Energy"};
    auto out = RunScript(t, "# setup\n\nframes 10\nadvance 1\ntap Go\nswipe -300 0\nkey left\n"
                            "record {\"Dimonds\": 5}\nrestart\nscreenshot a.png\ndump\ndump\nquit\nframes 5\n");
    EXPECT_EQ(out.exitCode, app::kExitOk);
    // Eleven commands up to and including quit; the comment and the blank line in the script print
    // nothing.
    ASSERT_EQ(out.lines.size(), 11u);  // nothing after quit runs
    EXPECT_EQ(out.lines[0], json::parse(R"({"ok":true,"cmd":"frames","frame":10,"time":0.16666666666666666})"));
    EXPECT_EQ(out.lines[1]["frame"], 70);  // one second at 60 frames a second, despite rounding
    EXPECT_EQ(t.frames, 70);
    EXPECT_EQ(t.taps, 1);
    EXPECT_EQ(t.swipes, std::vector<std::string>{"SwipeArea -300 0"});
    EXPECT_EQ(t.keys, std::vector<std::string>{"left"});
    EXPECT_EQ(t.hooks.restarts, 1);
    EXPECT_EQ(t.shots, std::vector<std::string>{"a.png"});

    // Index 8 is the first dump: frames, advance, tap, swipe, key, record, restart and screenshot
    // take 0 to 7.
    const json& dump = out.lines[8];
    EXPECT_EQ(dump["record"], json::parse(R"({"Dimonds":5})"));
    EXPECT_EQ(dump["run"]["distance"], 12.5);
    EXPECT_EQ(dump["ui"]["visible"], json::parse(R"(["Go","Title"])"));
    EXPECT_EQ(dump["ui"]["texts"]["Title"], "Драконы");
    EXPECT_EQ(dump["notes"], json::parse(R"(["Lack Of Energy"])"));
    EXPECT_EQ(out.lines[9]["notes"], json::array());  // notes are taken once
    EXPECT_EQ(out.lines[10]["cmd"], "quit");
}

TEST(Driver, FailuresPrintErrorsGoOnAndEndWithOne) {
    FakeTarget t;
    // The first line fails in the parser, the second in the target and the third in the hooks. The
    // script still goes on to frames, and a success at the end doesn't clear the failing exit
    // code.
    auto out = RunScript(t, "fly away\ntap Nothing\nrecord {\"bad\": 1}\nframes 2\n");
    EXPECT_EQ(out.exitCode, app::kExitCommandFailed);
    ASSERT_EQ(out.lines.size(), 4u);
    EXPECT_EQ(out.lines[0]["line"], 1);
    EXPECT_NE(out.lines[0]["error"].get<std::string>().find("unknown command 'fly'"), std::string::npos);
    EXPECT_NE(out.lines[1]["error"].get<std::string>().find("Nothing"), std::string::npos);
    EXPECT_NE(out.lines[2]["error"].get<std::string>().find("not a record"), std::string::npos);
    EXPECT_EQ(out.lines[3]["ok"], true);
    EXPECT_EQ(t.hooks.record, json::object());
}

TEST(Driver, WaitForRunsUntilVisibleOrTheLimit) {
    FakeTarget t;
    t.showAt = 30;
    auto out = RunScript(t, "wait-for Panel 5\nwait-for Panel\nwait-for Other 2\n");
    ASSERT_EQ(out.lines.size(), 3u);
    EXPECT_EQ(out.lines[0]["frame"], 30);
    // 30 frames at 1/60 s make 0.5 s; the tolerance takes up the rounding of the repeated
    // additions.
    EXPECT_NEAR(out.lines[0]["waited"].get<double>(), 0.5, 1e-9);
    EXPECT_EQ(out.lines[1]["waited"], 0.0);  // already visible: no frame runs
    EXPECT_TRUE(out.lines[2].contains("error"));
    EXPECT_EQ(t.frames, 150);  // 30 frames, then two seconds of waiting in vain
    EXPECT_EQ(out.exitCode, app::kExitCommandFailed);
}

TEST(Driver, WaitTapRunsUntilTheWidgetAnswersNotMerelyShows) {
    FakeTarget t;
    t.showAt = 10;
    t.answersAt = 40;  // shown under a fading cover until then
    // From frame 10 to 39 Panel is visible but doesn't answer, so a wait that looked only at
    // visibility would end at 10 and not at 40.
    auto out = RunScript(t, "wait-tap Panel 5\nwait-tap Other 1\nlayout lobby\n");
    ASSERT_EQ(out.lines.size(), 3u);
    EXPECT_EQ(out.lines[0]["frame"], 40);
    EXPECT_EQ(out.lines[0]["cmd"], "wait-tap");
    EXPECT_NE(out.lines[1]["error"].get<std::string>().find("can't be tapped"), std::string::npos);
    EXPECT_TRUE(out.lines[2].contains("error"));  // a target without pixels has no layout check
}

TEST(Driver, ClosedWindowEndsTheScript) {
    FakeTarget t;
    t.closeAt = 3;
    // The frames command is cut off after three frames and says how far it got. The dump after it
    // prints nothing, not even an error.
    auto out = RunScript(t, "frames 10\ndump\n");
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_NE(out.lines[0]["error"].get<std::string>().find("closed after 3 of 10"), std::string::npos);
    EXPECT_EQ(out.exitCode, app::kExitCommandFailed);
}

}  // namespace
