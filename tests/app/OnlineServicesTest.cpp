// app::OnlineServices on the embedded backend, started on demand as the bot's
// headless processes have it: nothing is started and nothing is written to
// the data folder until a request goes out; the first one starts the service.
#include "app/OnlineServices.h"
#include "tests/backend_client/ClientFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using dlctest::Done;
using dlctest::Outcome;
using Rows = std::vector<eng::LeaderboardRow>;

// Returns the whole file as text. A file that can't be opened gives an empty string, so callers
// check that it exists first.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test a fresh data folder, on which it can run one Process after another to act out
// restarts of the game.
class OnlineServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp creates the folder and writes its final name over the Xs in place, so the string
        // has to be writable and is read again afterwards.
        std::string pattern = (fs::temp_directory_path() / "dl-online-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // The overload with an error code doesn't throw, so trouble while cleaning up can't fail a
        // test.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // One process's services on `dir`: the backend starts when first asked.
    struct Process {
        Process(const app::Config& config, const fs::path& dir)
            : where(config.backend, dir, /*startNow=*/false), online(config, dir, where, mainThread) {}
        // The order of these members matters. They are built from top to bottom, so the queue and
        // the backend exist when online receives them, and destroyed in reverse, so online goes
        // first while both are still there.
        eng::MainThreadQueue mainThread;
        app::EmbeddedBackend where;
        app::OnlineServices online;
    };

    template <class O>
    bool Pump(Process& process, const O& outcome) {
        return dlctest::PumpUntil(process.mainThread, outcome);
    }

    fs::path dir;
    // Left at its defaults, where the backend URL is empty; that selects the embedded backend.
    app::Config config;
};

TEST_F(OnlineServicesTest, CallsThatNeedASessionStartNothingAndTheFirstRequestStartsTheService) {
    const fs::path database = dir / "backend.sqlite3";
    const fs::path account = dir / "platform-account";
    {
        // The inner block ends this process before the next one opens the same folder.
        Process game(config, dir);
        ASSERT_NE(game.online.backend(), nullptr);
        ASSERT_NE(game.online.gameServices(), nullptr);

        // Answered as the service would, without asking it.
        Outcome<Rows> board;
        game.online.backend()->GetLeaderboard("Level", 0, 10, board.Ok(), board.Err());
        Outcome<eng::SavedGame> save;
        game.online.gameServices()->OpenSavedGame("manifest", save.Ok(), save.Err());
        ASSERT_TRUE(Pump(game, board));
        ASSERT_TRUE(Pump(game, save));
        ASSERT_TRUE(board.error);
        EXPECT_EQ(board.error->code, "not_logged_in");
        EXPECT_EQ(board.thread, std::this_thread::get_id()) << "answered on the main thread";
        ASSERT_TRUE(save.error);
        EXPECT_EQ(save.error->code, "not_signed_in");
        // Both answers have arrived and the folder is still untouched, so neither call started the
        // service.
        EXPECT_FALSE(fs::exists(database));
        EXPECT_FALSE(fs::exists(account));

        Done signedIn;
        // Signing in needs no earlier session, so this is the first call that has to reach the
        // service. It brings the database and the account file into being.
        game.online.gameServices()->SignIn(signedIn.OkDone(), signedIn.Err());
        ASSERT_TRUE(Pump(game, signedIn));
        ASSERT_TRUE(signedIn.value) << signedIn.error->code << ": " << signedIn.error->message;
        EXPECT_TRUE(fs::exists(database));
        ASSERT_TRUE(fs::exists(account));
        // Only the owner may read or write the account file (mode 0600).
        EXPECT_EQ(fs::status(account).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

        Outcome<eng::BackendLogin> login;
        game.online.backend()->LoginWithCustomId("ID4XK7QW2M9PA12345", true, login.Ok(), login.Err());
        Outcome<Rows> after;
        // Sent right behind the login without waiting for its answer. It must run after the login
        // and use its session, not fail with not_logged_in. Pumping for this second answer is
        // enough, since the login's must have come by then.
        game.online.backend()->GetLeaderboard("Level", 0, 10, after.Ok(), after.Err());
        ASSERT_TRUE(Pump(game, after));
        ASSERT_TRUE(login.value) << login.error->code;
        EXPECT_TRUE(after.value) << after.error->code;
    }

    // The next process signs in with the account the first one kept.
    const std::string kept = Read(account);
    Process next(config, dir);
    Done again;
    next.online.gameServices()->SignIn(again.OkDone(), again.Err());
    ASSERT_TRUE(Pump(next, again));
    EXPECT_TRUE(again.value) << again.error->code;
    // Unchanged content shows that the second sign-in used the kept account and didn't replace it.
    EXPECT_EQ(Read(account), kept);
}

TEST_F(OnlineServicesTest, AServiceThatCannotStartLeavesEveryCallFailingCleanly) {
    fs::create_directory(dir / "backend.sqlite3");  // the database can't be opened
    Process game(config, dir);

    Outcome<eng::BackendLogin> login;
    game.online.backend()->LoginWithCustomId("ID4XK7QW2M9PA12345", true, login.Ok(), login.Err());
    // The same broken service is reported under two codes: the login says connection_failed, the
    // sign-in no_account.
    Done signedIn;
    game.online.gameServices()->SignIn(signedIn.OkDone(), signedIn.Err());
    ASSERT_TRUE(Pump(game, login));
    ASSERT_TRUE(Pump(game, signedIn));
    ASSERT_TRUE(login.error);
    EXPECT_EQ(login.error->code, "connection_failed");
    ASSERT_TRUE(signedIn.error);
    EXPECT_EQ(signedIn.error->code, "no_account");
    // A failed sign-in must leave no account file behind, since the next process would pick it up
    // as a kept account.
    EXPECT_FALSE(fs::exists(dir / "platform-account"));
}

}  // namespace
