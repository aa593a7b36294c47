/*
 * Checks how the program finds its folders: data and config paths from environment variables, and
 * the root of the game data from a list of candidates. Variables are read through a lookup
 * function that Env builds from a map, so the real environment neither affects the tests nor is
 * changed by them. The path tests compare names that need not exist, while the DataRoot tests
 * create real folders, because the choice there depends on what is on disk.
 */
#include "app/Paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

// The lambda holds its own copy of the map, so the lookup outlives the argument. An absent name
// gives nullopt and an empty value gives an empty string, which lets the tests tell unset from
// empty.
app::Environment Env(std::map<std::string, std::string> values) {
    return [values](const std::string& name) -> std::optional<std::string> {
        auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

TEST(Paths, FollowsXdgThenFallsBackUnderHome) {
    auto set = Env({{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/xdg/data"}, {"XDG_CONFIG_HOME", "/xdg/config"}});
    EXPECT_EQ(app::DefaultDataDir(set), fs::path("/xdg/data/dragonlanes"));
    EXPECT_EQ(app::DefaultConfigFile(set), fs::path("/xdg/config/dragonlanes/config.toml"));

    // Unset, empty and relative values all fall back to the home folder.
    for (const char* value : {"", "relative/dir"}) {
        auto env = Env({{"HOME", "/home/p"}, {"XDG_DATA_HOME", value}, {"XDG_CONFIG_HOME", value}});
        EXPECT_EQ(app::DefaultDataDir(env), fs::path("/home/p/.local/share/dragonlanes")) << value;
        EXPECT_EQ(app::DefaultConfigFile(env), fs::path("/home/p/.config/dragonlanes/config.toml")) << value;
    }
    EXPECT_EQ(app::DefaultDataDir(Env({{"HOME", "/home/p"}})), fs::path("/home/p/.local/share/dragonlanes"));
}

class DataRoot : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name keeps the two tests apart. The same path can come up again in a
        // later run, hence the removal of leftovers before the folders are created.
        root_ = fs::temp_directory_path() / ("dl_paths_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "flag");
        fs::create_directories(root_ / "env");
        fs::create_directories(root_ / "prefix" / "bin");
        // An install layout: the program in prefix/bin, its data in prefix/share/dragonlanes/data.
        fs::create_directories(root_ / "prefix" / "share" / "dragonlanes" / "data");
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(DataRoot, TakesTheFirstThatExists) {
    const fs::path exeDir = root_ / "prefix" / "bin";
    const auto env = Env({{"DRAGONLANES_DATA_ROOT", (root_ / "env").string()}});
    // All the candidates exist, so dropping them one at a time shows the order: flag, variable,
    // install layout. The expected side is made canonical because the temporary folder may lie
    // behind a symbolic link.
    EXPECT_EQ(app::LocateDataRoot(root_ / "flag", env, exeDir), fs::canonical(root_ / "flag"));
    EXPECT_EQ(app::LocateDataRoot(std::nullopt, env, exeDir), fs::canonical(root_ / "env"));
    // A variable naming a missing folder is passed over for the install layout.
    const auto missing = Env({{"DRAGONLANES_DATA_ROOT", (root_ / "gone").string()}});
    EXPECT_EQ(app::LocateDataRoot(std::nullopt, missing, exeDir),
              fs::canonical(root_ / "prefix" / "share" / "dragonlanes" / "data"));
}

TEST_F(DataRoot, FallsBackToTheSourceTree) {
    // No flag, no variable and a program folder that doesn't exist leave only the folder compiled
    // in as DL_DATA_DIR. Whether it is defined and present depends on the build and the machine,
    // so either outcome is checked.
    auto found = app::LocateDataRoot(std::nullopt, Env({}), root_ / "nowhere");
#ifdef DL_DATA_DIR
    if (fs::is_directory(DL_DATA_DIR)) {
        ASSERT_TRUE(found);
        EXPECT_EQ(*found, fs::canonical(DL_DATA_DIR));
        return;
    }
#endif
    EXPECT_FALSE(found);
}

}  // namespace
