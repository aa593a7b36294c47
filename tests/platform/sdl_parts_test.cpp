// Parts of the SDL adapter that need no display: finding the font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/sdl/FontLocator.h"

namespace {
namespace fs = std::filesystem;

// Restores an environment variable when the test ends.
struct EnvGuard {
    std::string name;
    // Empty means the variable was not set, which is different from being set to an empty string;
    // the destructor then unsets it again.
    std::optional<std::string> value;
    explicit EnvGuard(std::string n) : name(std::move(n)) {
        // The text is copied, because a later setenv may invalidate the pointer getenv returned.
        if (const char* v = std::getenv(name.c_str())) value = v;
    }
    ~EnvGuard() {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }
};

TEST(FontLocator, SearchesTheXdgFontFoldersRecursively) {
    // The guards come before any change, so the variables get their old values back however the
    // test ends.
    EnvGuard home("HOME"), dataHome("XDG_DATA_HOME"), dataDirs("XDG_DATA_DIRS"), font("DRAGONLANES_FONT");
    const fs::path root = fs::temp_directory_path() / ("dl_fonts_" + std::to_string(::getpid()));
    fs::create_directories(root / "share" / "fonts" / "truetype" / "dejavu");
    // The file is no real font: the search goes by name. The temporary stream closes at the end of
    // the statement, so the file is on disk before the search.
    std::ofstream(root / "share" / "fonts" / "truetype" / "dejavu" / "Test.ttf") << "x";
    setenv("HOME", (root / "home").c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("DRAGONLANES_FONT");
    // The first folder is never created, so the search has to pass over it and go on to the
    // second.
    setenv("XDG_DATA_DIRS", (root / "empty").string().append(":").append((root / "share").string()).c_str(), 1);

    // With XDG_DATA_HOME unset, the user's folder is derived from HOME and comes first.
    EXPECT_EQ(plat::FontSearchFolders().front(), (root / "home" / ".local" / "share" / "fonts").string());
    std::string error;
    EXPECT_EQ(plat::FindFontFile("Test.ttf", &error),
              (root / "share" / "fonts" / "truetype" / "dejavu" / "Test.ttf").string());
    EXPECT_EQ(plat::FindFontFile("Missing.ttf", &error), "");
    EXPECT_NE(error.find("Missing.ttf"), std::string::npos);
    // The error also names the package to install.
    EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos);
    fs::remove_all(root);
}

TEST(FontLocator, TheStandardFoldersHoldDejaVuSans) {
    // The one font the UI needs, from the fonts-dejavu-core package.
    std::string error;
    // Runs on the machine's real environment, so it fails where the font is not installed.
    EXPECT_FALSE(plat::FindFontFile("DejaVuSans.ttf", &error).empty()) << error;
}

} // namespace
