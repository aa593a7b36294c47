/*
 * Follows settings into app::Config through three layers: the built-in defaults, the TOML text
 * laid over them, and the command line on top. Most cases hand text straight to ParseConfig with a
 * made-up file name, which shows up again only in error messages. The cases that need a real path
 * go through LoadConfigFile. Some default strings are spelled out here, so changing one of those
 * defaults means changing these expectations too.
 */
#include "app/CommandLine.h"
#include "app/Config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Returns the message of the ConfigError that parsing raises, or an empty string if the text is
// accepted. An accepted text therefore fails the error table below, because no fragment can be
// found in an empty message. Other exception types pass through and fail the calling test.
std::string ErrorOf(const std::string& text) {
    try {
        app::ParseConfig(text, "conf.toml");
    } catch (const app::ConfigError& e) {
        return e.what();
    }
    return "";
}

TEST(Config, DefaultsAreTheBuildSettings) {
    // An empty text is a valid TOML document without sections, so the result shows what Config
    // holds when no key is read.
    const app::Config c = app::ParseConfig("", "empty.toml");
    EXPECT_EQ(c.cipher._salt, "r5ynxkw0dmbe2hgtc");
    EXPECT_EQ(c.cipher._vector, "p3ukecw91zfnmxvo");
    EXPECT_EQ(c.cipher.json_random_hash, "k2mwzpe8tunqy");
    EXPECT_EQ(c.timeServer.port, 123);
    EXPECT_FALSE(c.timeServer.host.empty());
    EXPECT_FALSE(c.ads.units.Test);
    const eng::AdUnits& u = c.ads.units;
    for (const std::string* unit :
         {&u.RewUnitID_Live, &u.RewUnitID_X2, &u.RewUnitID_StartPack, &u.RewUnitID_LevelUp, &u.MenuID, &u.TestStr,
          &u.TestMenuID})
        EXPECT_FALSE(unit->empty());
    EXPECT_TRUE(c.backend.url.empty());  // the embedded backend
    EXPECT_FALSE(c.backend.titleId.empty());
    EXPECT_EQ(c.window.width, 540);
    EXPECT_EQ(c.window.height, 960);
}

TEST(Config, TheExampleFileIsTheDefaults) {
    // DL_SOURCE_DIR comes from the build, so the example is found whatever the working directory
    // is. Passing true turns a missing example into an exception; with false the loader would
    // return the defaults and every comparison below would pass without a file.
    const fs::path example = fs::path(DL_SOURCE_DIR) / "config" / "config.example.toml";
    const app::Config file = app::LoadConfigFile(example, true);
    const app::Config defaults;
    EXPECT_EQ(file.cipher._salt, defaults.cipher._salt);
    EXPECT_EQ(file.cipher._vector, defaults.cipher._vector);
    EXPECT_EQ(file.cipher.json_random_hash, defaults.cipher.json_random_hash);
    EXPECT_EQ(file.timeServer.host, defaults.timeServer.host);
    EXPECT_EQ(file.ads.units.RewUnitID_X2, defaults.ads.units.RewUnitID_X2);
    EXPECT_EQ(file.ads.units.TestMenuID, defaults.ads.units.TestMenuID);
    EXPECT_EQ(file.backend.titleId, defaults.backend.titleId);
    EXPECT_EQ(file.logLevel, defaults.logLevel);
}

TEST(Config, OverridesWhatTheFileSets) {
    const app::Config c = app::ParseConfig(R"(
[cipher]
_salt = "another-salt"
_vector = "0123456789abcdef"
[time]
host = "time.example.org"
port = 1123
[ads]
Test = true
load_delay_seconds = 0
[backend]
url = "https://backend.example.org"
title_id = "DL-TEST"
[window]
width = 720
[game]
lang = "ru"
)",
                                           "conf.toml");
    EXPECT_EQ(c.cipher._salt, "another-salt");
    EXPECT_EQ(c.cipher._vector, "0123456789abcdef");
    EXPECT_EQ(c.cipher.json_random_hash, "k2mwzpe8tunqy");  // untouched keys keep their defaults
    EXPECT_EQ(c.timeServer.host, "time.example.org");
    EXPECT_EQ(c.timeServer.port, 1123);
    EXPECT_TRUE(c.ads.units.Test);
    // A whole number is accepted for the delay, and zero is a legal value.
    EXPECT_EQ(c.ads.house.loadDelaySeconds, 0.0);
    EXPECT_EQ(c.backend.url, "https://backend.example.org");
    EXPECT_EQ(c.backend.titleId, "DL-TEST");
    EXPECT_EQ(c.window.width, 720);
    // The section is present but sets only width, so overriding works key by key, not section by
    // section.
    EXPECT_EQ(c.window.height, 960);
    EXPECT_EQ(c.lang, "ru");
}

TEST(Config, ErrorsNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* expected;  // a fragment of the message, after "conf.toml:<line>"
    };
    const Case cases[] = {
        {"[time]\nhost = \"x\"\nport = = 5\n", "conf.toml:3:"},                 // not TOML
        {"[time]\nport = \"123\"\n", "conf.toml:2: time.port must be a whole number"},
        {"[time]\n\nport = 70000\n", "conf.toml:3: time.port must be from 1 to 65535"},
        {"[cipher]\n_vector = \"short\"\n", "conf.toml:2: cipher._vector must be exactly 16"},
        {"[cipher]\n_salt = \"s\xc3\xa4lt\"\n", "conf.toml:2: cipher._salt must be printable ASCII"},
        {"[ads]\nTest = 1\n", "conf.toml:2: ads.Test must be true or false"},
        {"[ads]\n\n\nRewUnitId_Live = \"x\"\n", "conf.toml:4: unknown setting 'ads.RewUnitId_Live'"},
        {"\n[sound]\nvolume = 1\n", "conf.toml:2: unknown section 'sound'"},
        {"cipher = 5\n", "conf.toml:1: 'cipher' must be a [section]"},
        {"[backend]\nurl = \"localhost\"\n", "conf.toml:2: backend.url must be empty"},
        {"[game]\nlang = \"de\"\n", "conf.toml:2: game.lang"},
    };
    for (const Case& c : cases) EXPECT_NE(ErrorOf(c.text).find(c.expected), std::string::npos) << ErrorOf(c.text);
}

TEST(Config, MissingFileIsFineOnlyWhenNotAskedFor) {
    // The parent folder is missing as well. With false a missing file quietly gives the defaults;
    // with true, for a file the caller insists on, it is an error.
    const fs::path missing = fs::temp_directory_path() / "dl_config_test_missing" / "config.toml";
    EXPECT_EQ(app::LoadConfigFile(missing, false).cipher._salt, "r5ynxkw0dmbe2hgtc");
    EXPECT_THROW(app::LoadConfigFile(missing, true), app::ConfigError);
}

TEST(Config, BrokenFileOnDiskIsNamed) {
    const fs::path file = fs::temp_directory_path() / "dl_config_test_broken.toml";
    std::ofstream(file) << "[window]\nwidth = 720\nheight = [\n";
    try {
        app::LoadConfigFile(file, true);
        // Records a failure without leaving the function, so the file is still removed below.
        ADD_FAILURE() << "no error";
    } catch (const app::ConfigError& e) {
        // Searching backwards from position 0 can match only at the very start, so the message has
        // to open with the full path and the line.
        EXPECT_EQ(std::string(e.what()).rfind(file.string() + ":3:", 0), 0u) << e.what();
    }
    fs::remove(file);
}

TEST(Config, CommandLineWinsOverTheFile) {
    // The file sets the same window size and language as the options do, with other values, so
    // each result tells which source won.
    app::Config c = app::ParseConfig("[window]\nwidth = 100\nheight = 200\n[game]\nlang = \"en\"\n", "conf.toml");
    app::Options o;
    o.window = app::WindowSize{300, 400};
    o.fullscreen = true;
    o.lang = "ru";
    o.backend = "http://127.0.0.1:9";
    o.logLevel = "error";
    app::ApplyCommandLine(c, o);
    EXPECT_EQ(c.window.width, 300);
    EXPECT_EQ(c.window.height, 400);
    EXPECT_TRUE(c.window.fullscreen);
    EXPECT_EQ(c.lang, "ru");
    EXPECT_EQ(c.backend.url, "http://127.0.0.1:9");
    EXPECT_EQ(c.logLevel, "error");

    app::Config untouched = app::ParseConfig("[game]\nlang = \"en\"\n", "conf.toml");
    // Options with nothing set must not write their own defaults over the file's values.
    app::ApplyCommandLine(untouched, app::Options{});
    EXPECT_EQ(untouched.lang, "en");
}

}  // namespace
