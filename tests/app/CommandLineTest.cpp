/*
 * Pins down how the command line of the app is parsed: accepted values, defaults, exit codes and
 * error texts. Each test passes an argument list to app::ParseCommandLine and inspects the
 * returned result, whose exit flag tells whether the program should end at once. The last test
 * calls app::ParseWindowSize directly. The tests share no state and can run in any order.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <vector>

namespace {

// Puts a program name in front, as the parser expects argv[0] to hold one and not an option.
app::CommandLineResult Parse(std::initializer_list<const char*> args) {
    std::vector<const char*> argv{"dragonlanes"};
    argv.insert(argv.end(), args);
    return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, ReadsEveryOption) {
    // The seed is 2^64 - 1, the largest unsigned 64-bit value, so parsing it through a signed type
    // would fail here. The "-" for --script must be taken as a value, not as an option.
    auto r = Parse({"--headless", "--script", "-", "--screenshot", "shot.png", "--frames", "60", "--data-dir", "d",
                    "--seed", "18446744073709551615", "--window", "720x1280", "--fullscreen", "--lang", "ru",
                    "--backend", "http://127.0.0.1:8080", "--log-level", "debug", "--autoplay", "--runs", "3",
                    "--bot-skill", "average", "--no-refill", "--clock-start", "2027-01-04T08:30:05"});
    // Ends the test at once and prints the parser's message, since the field checks mean little
    // after a failed parse.
    ASSERT_FALSE(r.exit) << r.err;
    const app::Options& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_EQ(o.frames, 60);
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.window, (app::WindowSize{720, 1280}));
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.lang, "ru");
    EXPECT_EQ(o.backend, "http://127.0.0.1:8080");
    EXPECT_EQ(o.logLevel, "debug");
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.runs, 3);
    EXPECT_EQ(o.botSkill, "average");
    EXPECT_TRUE(o.noRefill);
    using namespace std::chrono;
    // The expected time is a local one, built from the calendar date plus 8:30:05, with no time
    // zone applied.
    EXPECT_EQ(o.clockStart, local_days{2027y / 1 / 4} + 8h + 30min + 5s);
}

TEST(CommandLine, LeavesUnsetOptionsEmpty) {
    auto r = Parse({});
    ASSERT_FALSE(r.exit);
    EXPECT_FALSE(r.options.headless);
    // One combined check: a single option that holds a value makes the whole expression true and
    // fails the test.
    EXPECT_FALSE(r.options.script || r.options.frames || r.options.seed || r.options.window || r.options.configFile);
}

TEST(CommandLine, HelpAndVersionEndWithZero) {
    auto help = Parse({"--help"});
    EXPECT_TRUE(help.exit);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    EXPECT_NE(help.out.find("--script"), std::string::npos);

    auto version = Parse({"--version"});
    EXPECT_TRUE(version.exit);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.out.find(app::VersionText()), std::string::npos);
}

TEST(CommandLine, BadInputEndsWithTwoAndNamesTheProblem) {
    // Pairs an argument list with text the error must contain, either the option's name or the
    // rejected value.
    struct Case {
        std::vector<const char*> args;
        const char* mentions;
    };
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--window", "540"}, "540"},
        {{"--window", "0x960"}, "0x960"},
        {{"--window", "540x960x2"}, "540x960x2"},
        {{"--lang", "de"}, "de"},
        {{"--log-level", "loud"}, "loud"},
        {{"--backend", "ftp://x"}, "ftp://x"},
        {{"--runs", "0"}, "--runs"},
        {{"--seed", "-5"}, "--seed"},
        {{"--config", "no/such/file.toml"}, "no/such/file.toml"},
        {{"--script"}, "--script"},
        {{"--bot-skill", "expert"}, "expert"},
        {{"--clock-start", "2027-02-30T08:00:00"}, "2027-02-30T08:00:00"},
        {{"--clock-start", "2027-01-04 25:00:00"}, "25:00:00"},
        {{"--clock-start", "2027-01-04T08:00"}, "2027-01-04T08:00"},
    };
    for (const Case& c : cases) {
        // Built by hand because Parse takes an initializer_list, which cannot be made from the
        // vector in a Case.
        std::vector<const char*> argv{"dragonlanes"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        auto r = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_TRUE(r.exit) << c.args[0];
        EXPECT_EQ(r.exitCode, app::kExitBadInput) << c.args[0];
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    }
}

TEST(CommandLine, WindowSizeParsing) {
    EXPECT_EQ(app::ParseWindowSize("540x960"), (app::WindowSize{540, 960}));
    // The separator may also be a capital X, and sizes as small as 1 by 2 pass.
    EXPECT_EQ(app::ParseWindowSize("1X2"), (app::WindowSize{1, 2}));
    // Covers missing parts, a sign, an inner space, a fraction and a width of 99999, which must be
    // over the limit.
    for (const char* bad : {"", "x", "540x", "x960", "-540x960", "540 x960", "99999x1", "5.5x9"})
        EXPECT_FALSE(app::ParseWindowSize(bad)) << bad;
}

}  // namespace
