// plat::HttpBackend against the real service: every call, errors, expiry,
// dead and silent servers.
#include "ClientFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace dlctest {
namespace {

using Backend = ClientFixture;

// Follows one account through login, a rename, a refused rename and a second login, checking that
// answers arrive through the queue and not from inside the call.
TEST_F(Backend, LoginAndDisplayNameAnswerOnTheMainThread) {
    Outcome<eng::BackendLogin> login;
    backend->LoginWithCustomId("IDCLIENT1", true, login.Ok(), login.Err());
    EXPECT_FALSE(login.Answered()) << "callbacks never run inside the call";
    ASSERT_TRUE(Pump(login));
    ASSERT_TRUE(login.value);
    EXPECT_TRUE(login.value->newlyCreated);
    EXPECT_EQ(login.value->playerId.size(), 16u);
    EXPECT_EQ(login.thread, std::this_thread::get_id());
    EXPECT_TRUE(backend->IsLoggedIn());

    Done name;
    backend->UpdateDisplayName("Flyer@3", name.OkDone(), name.Err());
    ASSERT_TRUE(Pump(name));
    EXPECT_TRUE(name.value);

    Done bad;
    // The service itself refuses the empty name, so the error carries an HTTP status beside its
    // code. The session survives, and the client can go on making calls.
    backend->UpdateDisplayName("", bad.OkDone(), bad.Err());
    ASSERT_TRUE(Pump(bad));
    ASSERT_TRUE(bad.error);
    EXPECT_EQ(bad.error->code, "invalid_argument");
    EXPECT_EQ(bad.error->httpStatus, 400);
    EXPECT_FALSE(bad.error->message.empty());

    // Logging in again finds the account.
    Outcome<eng::BackendLogin> again;
    backend->LoginWithCustomId("IDCLIENT1", false, again.Ok(), again.Err());
    ASSERT_TRUE(Pump(again));
    EXPECT_FALSE(again.value->newlyCreated);
    EXPECT_EQ(again.value->playerId, login.value->playerId);
}

TEST_F(Backend, UserDataRoundTrip) {
    LogIn("IDCLIENT2");
    Done write;
    backend->UpdateUserData({{"DataClass", R"({"Ban":0,"Level":4,"Score":10,"Diamond":2,"scoreAdd":0})"}, {"x", "y"}},
                            write.OkDone(), write.Err());
    ASSERT_TRUE(Pump(write));
    ASSERT_TRUE(write.value);

    // Bans the player directly in the server's store, without the client's knowledge. It shows in
    // the next read as Ban turning from 0 to 1 inside the stored text, with the other members and
    // their order untouched.
    dls::Admin(server->GetStore(), clock).Ban("IDCLIENT2");
    Outcome<std::map<std::string, eng::UserDataRecord>> read;
    backend->GetUserData(read.Ok(), read.Err());
    ASSERT_TRUE(Pump(read));
    ASSERT_TRUE(read.value);
    EXPECT_EQ(read.value->at("x").value, "y");
    EXPECT_EQ(read.value->at("DataClass").value, R"({"Ban":1,"Level":4,"Score":10,"Diamond":2,"scoreAdd":0})");
    // The manual clock stands at kStartMs, 1,700,000,000 seconds after the Unix epoch, and isn't
    // advanced here, so the stamp can be compared to the millisecond.
    EXPECT_EQ(read.value->at("x").updated, "2023-11-14T22:13:20.000Z");
}

TEST_F(Backend, StatisticsAndBothLeaderboards) {
    LogIn("IDCLIENT3");
    Outcome<std::vector<eng::StatisticUpdate>> post;
    backend->UpdateStatistics({{"ScoreDistance7", 1500}}, post.Ok(), post.Err());
    ASSERT_TRUE(Pump(post));
    ASSERT_TRUE(post.value);
    Outcome<std::vector<eng::StatisticUpdate>> lower;
    backend->UpdateStatistics({{"ScoreDistance7", 0}}, lower.Ok(), lower.Err());
    ASSERT_TRUE(Pump(lower));
    EXPECT_EQ(lower.value->at(0).value, 1500) << "the highest value is kept";

    // 20 loaded rows and the player's own make the 21 expected below, fewer than the 50 asked for,
    // so the whole board comes back in one answer.
    dls::Admin(server->GetStore(), clock).BulkLoad("ScoreDistance7", 20, "bot", 7);

    Outcome<std::vector<eng::LeaderboardRow>> top;
    backend->GetLeaderboard("ScoreDistance7", 0, 50, top.Ok(), top.Err());
    ASSERT_TRUE(Pump(top));
    ASSERT_TRUE(top.value);
    ASSERT_EQ(top.value->size(), 21u);
    // Positions start at 0 and run without gaps or shared places, even if two scores are equal,
    // and the values never rise.
    for (std::size_t i = 0; i < top.value->size(); ++i) {
        EXPECT_EQ((*top.value)[i].position, static_cast<std::int64_t>(i));
        if (i > 0) {
            EXPECT_GE((*top.value)[i - 1].value, (*top.value)[i].value);
        }
    }

    Outcome<std::vector<eng::LeaderboardRow>> me;
    // A count of 1 narrows the window to the player's own row.
    backend->GetLeaderboardAroundPlayer("ScoreDistance7", 1, me.Ok(), me.Err());
    ASSERT_TRUE(Pump(me));
    ASSERT_TRUE(me.value);
    ASSERT_EQ(me.value->size(), 1u);
    EXPECT_EQ(me.value->at(0).value, 1500);
    // Looks the player up in the full board by id, since both leaderboard calls have to agree on
    // the position.
    const auto mine = std::find_if(top.value->begin(), top.value->end(), [&](const eng::LeaderboardRow& r) {
        return r.playerId == me.value->at(0).playerId;
    });
    ASSERT_NE(mine, top.value->end());
    EXPECT_EQ(mine->position, me.value->at(0).position);

    Outcome<std::vector<eng::LeaderboardRow>> none;
    // The player has posted nothing under this name. That is an empty list, not an error.
    backend->GetLeaderboardAroundPlayer("ScoreDistance8", 1, none.Ok(), none.Err());
    ASSERT_TRUE(Pump(none));
    EXPECT_TRUE(none.value && none.value->empty());
}

TEST_F(Backend, TitleData) {
    dls::Admin(server->GetStore(), clock).SetTitleData("Version", "0.1.0");
    LogIn("IDCLIENT4");
    Outcome<std::map<std::string, std::string>> data;
    backend->GetTitleData({"Version", "Absent"}, data.Ok(), data.Err());
    ASSERT_TRUE(Pump(data));
    ASSERT_TRUE(data.value);
    // A key the service doesn't have is left out of the answer; it is neither an error nor an
    // empty entry.
    EXPECT_EQ(*data.value, (std::map<std::string, std::string>{{"Version", "0.1.0"}}));
}

TEST_F(Backend, CallsBeforeLoginFailWithoutAsking) {
    Outcome<std::map<std::string, std::string>> data;
    // No login comes first. The status of 0 checked below marks an answer the client gave by
    // itself, without an HTTP exchange.
    backend->GetTitleData({"Version"}, data.Ok(), data.Err());
    ASSERT_TRUE(Pump(data));
    ASSERT_TRUE(data.error);
    EXPECT_EQ(data.error->code, "not_logged_in");
    EXPECT_EQ(data.error->httpStatus, 0);
}

TEST_F(Backend, AnExpiredTicketEndsTheSession) {
    LogIn("IDCLIENT5");
    // Only the server's manual clock moves, so no real time passes. The extra minute steps clear
    // of the exact 24-hour mark.
    clock.Advance(std::chrono::hours(24) + std::chrono::minutes(1));
    Outcome<std::map<std::string, eng::UserDataRecord>> read;
    backend->GetUserData(read.Ok(), read.Err());
    ASSERT_TRUE(Pump(read));
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->code, "expired_ticket");
    EXPECT_EQ(read.error->httpStatus, 401);
    // The rejected ticket also ends the session on the client's side, so the game can see that it
    // has to log in again.
    EXPECT_FALSE(backend->IsLoggedIn());
    // A fresh login brings it back.
    LogIn("IDCLIENT5");
    EXPECT_TRUE(backend->IsLoggedIn());
}

// A port on which nothing listens: bound, then closed again.
int DeadPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed address asks for port 0, which makes the kernel pick a free port; getsockname
    // then reads back which one it was.
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

TEST_F(Backend, ADeadServerAnswersWithAnError) {
    // A second client beside the fixture's own. It shares the fixture's queue, so Pump delivers
    // its answers as well.
    plat::HttpBackend dead({plat::FixedAddress(Numbered("http://127.0.0.1:", DeadPort())), "dragonlanes", {}},
                           mainThread);
    Outcome<eng::BackendLogin> login;
    dead.LoginWithCustomId("IDDEAD", true, login.Ok(), login.Err());
    ASSERT_TRUE(Pump(login));
    ASSERT_TRUE(login.error);
    EXPECT_EQ(login.error->code, "connection_failed");
    EXPECT_FALSE(dead.IsLoggedIn());
}

// Accepts connections and never answers.
class SilentServer {
public:
    // Gets its port from the kernel as DeadPort does, but keeps the socket open and listening
    // until the destructor, so connecting succeeds and only the answer is missing.
    SilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 8); // the kernel completes the handshake; nobody reads
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentServer() { close(fd_); }
    std::string Url() const { return Numbered("http://127.0.0.1:", port_); }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST_F(Backend, ASilentServerTimesOutInsteadOfHanging) {
    // Declared before the client, so it is destroyed after it and stays silent for the client's
    // whole life.
    SilentServer silent;
    plat::BackendConfig config{plat::FixedAddress(silent.Url()), "dragonlanes", {}};
    // Keeps the test short and well inside the 20 seconds that Pump allows.
    config.timeouts.call = std::chrono::milliseconds(300); // the default is 10 s
    plat::HttpBackend client(config, mainThread);
    Outcome<eng::BackendLogin> login;
    client.LoginWithCustomId("IDSILENT", true, login.Ok(), login.Err());
    ASSERT_TRUE(Pump(login));
    ASSERT_TRUE(login.error);
    // A different code from the dead server's connection_failed: here the connection was made and
    // the reply never came.
    EXPECT_EQ(login.error->code, "timeout");
}

TEST_F(Backend, DestroyingTheClientDropsUnansweredCalls) {
    SilentServer silent;
    // Lives outside the block because the callbacks hold a pointer to it and the queue is drained
    // after the client is gone.
    Outcome<eng::BackendLogin> login;
    {
        plat::HttpBackend client({plat::FixedAddress(silent.Url()), "dragonlanes", {}}, mainThread);
        client.LoginWithCustomId("IDGONE", true, login.Ok(), login.Err());
        // With a second call behind the first, the destructor has to drop one that is under way
        // and one that is still waiting.
        client.LoginWithCustomId("IDGONE", true, login.Ok(), login.Err());
        // Give the worker time to get stuck in the first call; the
        // destructor must cut it rather than wait out the 10 s.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Anything the client had left in the queue would run here, so a count of 0 shows that neither
    // callback fires after the destructor.
    mainThread.Drain();
    EXPECT_EQ(login.calls, 0);
}

} // namespace
} // namespace dlctest
