// The game's online side against the real service on loopback: the backend
// session of OnlineManeger (login chain, take-over, upload, leaderboard) and
// the cloud copy of CloudSaveManeger (sign-in, the first write opens
// "manifest", later writes commit with the kept handle, reading back).
#include "ClientFixture.h"

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "game/missions/MissonManager.h"
#include "game/online/OnlineManeger.h"
#include "game/persistence/CloudSaveManeger.h"
#include "game/record/DataPlayer.h"
#include "game/record/RecordText.h"

namespace dlctest {
namespace {

using dl::CloudSaveManeger;
using dl::DataPlayer;
using dl::OnlineManeger;

class OnlineGame : public ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        secret = dls::Admin(server->GetStore(), clock, 1000).AddPlatformAccount("phone-1");
        plat::GameServicesConfig config;
        config.address = plat::FixedAddress(url);
        config.account = "phone-1";
        config.secret = secret;
        services = std::make_unique<plat::PlatformGameServices>(config, mainThread);
        scope = std::make_unique<eng::ServiceScope>(eng::ServiceSlots{.backend = backend.get(),
                                                                      .gameServices = services.get()});
        OnlineManeger::Reset();
        CloudSaveManeger::Reset();
        DataPlayer::dataPlayer = std::make_unique<DataPlayer>();
        rec().PlayerName = dl::RecordText::StringToByteArray("Ragnar");
    }
    void TearDown() override {
        OnlineManeger::onEndLoading = nullptr;
        DataPlayer::dataPlayer.reset();
        scope.reset();
        services.reset();
        ClientFixture::TearDown();
    }
    static DataPlayer& rec() { return *DataPlayer::dataPlayer; }
    std::string Id() const { return dl::RecordText::ByteArrayToString(DataPlayer::dataPlayer->ID); }

    // Drains the queue until `done` holds (bounded only against a broken client).
    bool PumpUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            mainThread.Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // One full login chain; true when it released the boot.
    bool Login() {
        int released = 0;
        OnlineManeger::onEndLoading = [&released] { ++released; };
        if (!OnlineManeger::Login()) return false;
        const bool ok = PumpUntil([&] { return released > 0; });
        OnlineManeger::onEndLoading = nullptr;
        return ok;
    }

    std::string secret;
    std::unique_ptr<plat::PlatformGameServices> services;
    std::unique_ptr<eng::ServiceScope> scope;
};

TEST_F(OnlineGame, LoginTakesOverTheOnlineRecordAndUploadsIt) {
    rec().FirstStudy = true;
    rec().Level = 9;
    ASSERT_TRUE(Login());
    EXPECT_TRUE(OnlineManeger::getinfo);
    EXPECT_FALSE(OnlineManeger::call);
    EXPECT_EQ(OnlineManeger::displayName, "Ragnar@9");
    EXPECT_FALSE(OnlineManeger::playerOnline); // a new account has no "DataClass" yet

    rec().Dimonds = 500;
    rec().Record = 1234.6f;
    ASSERT_TRUE(OnlineManeger::SaveApperiance());
    Outcome<std::map<std::string, eng::UserDataRecord>> stored;
    backend->GetUserData(stored.Ok(), stored.Err()); // answered after the upload: calls keep their order
    ASSERT_TRUE(Pump(stored));
    ASSERT_TRUE(stored.value && stored.value->count("DataClass"));
    EXPECT_EQ(stored.value->at("DataClass").value, R"({"Ban":0,"Level":9,"Score":1235,"Diamond":500,"scoreAdd":0})");

    // The studio blocks the account and grants a score: the next login takes both over.
    dls::Admin admin(server->GetStore(), clock, 1000);
    admin.Ban(Id());
    OnlineManeger::Reset();
    ASSERT_TRUE(Login());
    EXPECT_TRUE(rec().Ban);
    admin.Unban(Id());
    OnlineManeger::Reset();
    ASSERT_TRUE(Login());
    EXPECT_FALSE(rec().Ban);
}

TEST_F(OnlineGame, TheLeaderboardShowsThePostedBestAndTheOwnPlace) {
    rec().FirstStudy = true;
    rec().lastSeson = 1;
    ASSERT_TRUE(Login());
    int fetched = 0;
    OnlineManeger::onBoardFetched = [&fetched] { ++fetched; };
    ASSERT_TRUE(OnlineManeger::SendLeaderboard(700));
    ASSERT_TRUE(OnlineManeger::SendLeaderboard(0)); // the refresh posts 0; the best stays
    ASSERT_TRUE(OnlineManeger::GetUserPosit());
    ASSERT_TRUE(OnlineManeger::GetLeaderboard());
    ASSERT_TRUE(PumpUntil([&] { return fetched > 0; }));
    OnlineManeger::onBoardFetched = nullptr;
    ASSERT_EQ(OnlineManeger::listBoard.size(), 1u);
    EXPECT_EQ(OnlineManeger::listBoard[0].displayName, "Ragnar@0");
    EXPECT_EQ(OnlineManeger::listBoard[0].value, 700);
    EXPECT_EQ(OnlineManeger::positionInLeaderboard, 1);
    EXPECT_EQ(OnlineManeger::dictanceInLeaderboard, "700");
    EXPECT_TRUE(OnlineManeger::boardAvailable);
}

// A claimed achievement level reaches the platform's achievements call; the
// platform keeps the highest percentage reported.
TEST_F(OnlineGame, AchievementProgressReachesThePlatform) {
    Done signedIn;
    services->SignIn(signedIn.OkDone(), signedIn.Err());
    ASSERT_TRUE(Pump(signedIn));
    ASSERT_TRUE(signedIn.value);
    dl::MissonManager::ReportToPlatform("ach_rich_dragon", 50);
    dl::MissonManager::ReportToPlatform("ach_rich_dragon", 25);
    Outcome<double> last; // calls keep their order: this one is answered after both
    services->ReportAchievementProgress("ach_rich_dragon", 0, last.Ok(), last.Err());
    ASSERT_TRUE(Pump(last));
    ASSERT_TRUE(last.value);
    EXPECT_EQ(*last.value, 50);
    const auto account = server->GetStore().FindPlatformAccount("phone-1")->id;
    EXPECT_EQ(server->GetStore().ReportAchievement(account, "ach_rich_dragon", 0, clock.NowMs()), 50);
}

TEST_F(OnlineGame, ADeadBackendReleasesTheBootOnceAndIsLoggedOnce) {
    plat::HttpBackend dead(plat::BackendConfig{plat::FixedAddress("http://127.0.0.1:9"), "dragonlanes", {}},
                           mainThread);
    eng::ServiceScope deadScope({.backend = &dead});
    eng::Log::CaptureScope log;
    int released = 0, covers = 0;
    OnlineManeger::onEndLoading = [&released] { ++released; };
    OnlineManeger::onBoardState = [&covers](bool available) { covers += available ? 0 : 1; };
    ASSERT_TRUE(OnlineManeger::Login());
    ASSERT_TRUE(PumpUntil([&] { return released > 0; }));
    ASSERT_TRUE(OnlineManeger::GetLeaderboard());
    ASSERT_TRUE(PumpUntil([&] { return covers >= 2; }));
    OnlineManeger::onEndLoading = nullptr;
    OnlineManeger::onBoardState = nullptr;
    EXPECT_EQ(released, 1);
    int warnings = 0;
    for (const std::string& line : log.Lines())
        if (line.find("backend: connection_failed") != std::string::npos && line.find("playing offline") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1); // once at warning level, later failures only at debug level
}

TEST_F(OnlineGame, CloudWritesOpenOnceThenCommitAndReadBack) {
    // Not signed in: reads answer -3 at once, writes go nowhere.
    int status = 0;
    CloudSaveManeger::ReadSaveData("manifest", [&status](int s, const std::vector<std::uint8_t>&) { status = s; });
    EXPECT_EQ(status, CloudSaveManeger::kAuthenticationError);
    CloudSaveManeger::WriteSaveData({1, 2, 3});
    EXPECT_FALSE(CloudSaveManeger::currentMetadata);

    CloudSaveManeger::Initialize(false);
    bool signedIn = false;
    CloudSaveManeger::Auth([&signedIn](bool ok) { signedIn = ok; });
    ASSERT_TRUE(PumpUntil([&] { return signedIn; }));

    eng::Log::CaptureScope log;
    CloudSaveManeger::WriteSaveData({});  // an empty save is never committed
    const std::vector<std::uint8_t> first{'a', 'b', 'c'};
    CloudSaveManeger::WriteSaveData(first);
    ASSERT_TRUE(PumpUntil([&] { return CloudSaveManeger::currentMetadata && CloudSaveManeger::currentMetadata->exists; }));
    int opens = 0;
    for (const std::string& line : log.Lines())
        if (line.find("Cloud data write status: Success") != std::string::npos) ++opens;
    EXPECT_EQ(opens, 1);
    const std::int64_t v1 = CloudSaveManeger::currentMetadata->version;

    const std::vector<std::uint8_t> second{'d', 'e', 'f', 'g'};
    CloudSaveManeger::WriteSaveData(second); // with the kept handle: no second open
    ASSERT_TRUE(PumpUntil([&] { return CloudSaveManeger::currentMetadata->version > v1; }));
    opens = 0;
    for (const std::string& line : log.Lines())
        if (line.find("Cloud data write status") != std::string::npos) ++opens;
    EXPECT_EQ(opens, 1);

    std::vector<std::uint8_t> read;
    CloudSaveManeger::currentMetadata.reset();
    CloudSaveManeger::ReadSaveData("manifest", [&read](int s, const std::vector<std::uint8_t>& b) {
        if (s == CloudSaveManeger::kSuccess) read = b;
    });
    ASSERT_TRUE(PumpUntil([&] { return !read.empty(); }));
    EXPECT_EQ(read, second);
}

} // namespace
} // namespace dlctest
