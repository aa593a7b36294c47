// plat::PlatformGameServices against the real service: sign-in, a saved game
// commit and read with the conflict rule, achievement progress.
#include "ClientFixture.h"

namespace dlctest {
namespace {

// Each test starts with a registered account and a client that is built but not signed in, so a
// test can also check the signed-out state.
class GameServices : public ClientFixture {
protected:
    void SetUp() override {
        // The base goes first: server, clock, url and mainThread are not declared here and are
        // used by the lines below.
        ClientFixture::SetUp();
        secret = dls::Admin(server->GetStore(), clock, 1000).AddPlatformAccount("phone-1");
        services = Make(secret);
    }
    void TearDown() override {
        // The client was built on the base fixture's mainThread and url, so it is destroyed before
        // the base is torn down.
        services.reset();
        ClientFixture::TearDown();
    }
    std::unique_ptr<plat::PlatformGameServices> Make(const std::string& withSecret) {
        plat::GameServicesConfig config;
        config.address = plat::FixedAddress(url);
        config.account = "phone-1";
        config.secret = withSecret;
        return std::make_unique<plat::PlatformGameServices>(config, mainThread);
    }
    // A failed ASSERT returns from this helper only; the calling test runs on and fails at its
    // next step.
    void SignIn(plat::PlatformGameServices& gs) {
        Done done;
        gs.SignIn(done.OkDone(), done.Err());
        ASSERT_TRUE(Pump(done));
        ASSERT_TRUE(done.value) << done.error->code;
    }
    // ASSERT cannot be used in a function that returns a value, so failures are recorded with
    // EXPECT and a default SavedGame is returned.
    eng::SavedGame Open() {
        Outcome<eng::SavedGame> open;
        services->OpenSavedGame("manifest", open.Ok(), open.Err());
        EXPECT_TRUE(Pump(open));
        EXPECT_TRUE(open.value) << (open.error ? open.error->code : "");
        return open.value.value_or(eng::SavedGame{});
    }
    // baseVersion is the version the caller last saw. The commit conflicts when the stored game
    // has moved past it.
    eng::SavedGameCommitted Commit(const std::string& bytes, std::int64_t playedMs, std::int64_t baseVersion) {
        eng::SavedGameUpdate update{{bytes.begin(), bytes.end()}, playedMs, "Saved game at 14.11.2023", baseVersion};
        Outcome<eng::SavedGameCommitted> commit;
        services->CommitSavedGame("manifest", update, commit.Ok(), commit.Err());
        EXPECT_TRUE(Pump(commit));
        EXPECT_TRUE(commit.value) << (commit.error ? commit.error->code : "");
        return commit.value.value_or(eng::SavedGameCommitted{});
    }

    std::string secret;
    std::unique_ptr<plat::PlatformGameServices> services;
};

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST_F(GameServices, SignInNeedsTheRightSecret) {
    auto wrong = Make(secret + "x");
    Done done;
    wrong->SignIn(done.OkDone(), done.Err());
    ASSERT_TRUE(Pump(done));
    ASSERT_TRUE(done.error);
    EXPECT_EQ(done.error->code, "bad_credentials");
    EXPECT_FALSE(wrong->IsSignedIn());

    // The failed sign-in leaves the client signed out, so the open is answered through the error
    // callback.
    Outcome<eng::SavedGame> open;
    wrong->OpenSavedGame("manifest", open.Ok(), open.Err());
    ASSERT_TRUE(Pump(open));
    EXPECT_EQ(open.error->code, "not_signed_in");

    SignIn(*services);
    EXPECT_TRUE(services->IsSignedIn());
}

TEST_F(GameServices, SavedGameCommitAndRead) {
    SignIn(*services);
    const eng::SavedGame fresh = Open();
    EXPECT_FALSE(fresh.exists);
    EXPECT_EQ(fresh.version, 0);

    // The explicit length keeps the zero byte, which would otherwise end the string: 14 letters, 3
    // raw bytes and 3 symbols make 20.
    const std::string save("ABCDEFGHIJKLMN\0\x01\xfe+/=", 20);
    const eng::SavedGameCommitted first = Commit(save, 60000, fresh.version);
    EXPECT_FALSE(first.conflict);
    EXPECT_TRUE(first.keptIncoming);
    EXPECT_EQ(first.game.version, 1);

    const eng::SavedGame read = Open();
    EXPECT_TRUE(read.exists);
    EXPECT_EQ(Text(read.data), save);
    EXPECT_EQ(read.playedTimeMs, 60000);
    EXPECT_EQ(read.description, "Saved game at 14.11.2023");
    EXPECT_EQ(read.version, 1);
}

TEST_F(GameServices, AStaleCommitLosesToTheLongerPlayedCopy) {
    SignIn(*services);
    // Base 0 creates version 1; the next commit names base 1 and makes version 2.
    Commit("first", 1000, 0);
    Commit("other device", 90000, 1);
    // This device still holds version 1 and has played less.
    const eng::SavedGameCommitted stale = Commit("this device", 5000, 1);
    // Base 1 is behind stored version 2, and 5000 ms is less than 90000 ms, so the stored copy
    // wins. The reply carries that winner, and the version stays 2.
    EXPECT_TRUE(stale.conflict);
    EXPECT_FALSE(stale.keptIncoming);
    EXPECT_EQ(Text(stale.game.data), "other device");
    EXPECT_EQ(stale.game.version, 2);
}

TEST_F(GameServices, AchievementProgressKeepsTheMaximum) {
    SignIn(*services);
    // Reporting 10 after 25 still answers 25; only the higher 75 moves it.
    for (const auto& [reported, kept] : {std::pair{25.0, 25.0}, std::pair{10.0, 25.0}, std::pair{75.0, 75.0}}) {
        Outcome<double> progress;
        services->ReportAchievementProgress("ach_rich_dragon", reported, progress.Ok(), progress.Err());
        ASSERT_TRUE(Pump(progress));
        ASSERT_TRUE(progress.value);
        EXPECT_EQ(*progress.value, kept);
    }
    // The game ignores the result: empty callbacks are fine.
    Outcome<double> last;
    services->ReportAchievementProgress("ach_rich_dragon", 100, nullptr, nullptr);
    // Reporting 0 cannot lower the maximum, so its answer reads back the 100 sent just before.
    services->ReportAchievementProgress("ach_rich_dragon", 0, last.Ok(), last.Err());
    ASSERT_TRUE(Pump(last));
    EXPECT_EQ(*last.value, 100.0);
}

} // namespace
} // namespace dlctest
