// Several service instances on one PostgreSQL database, over real HTTP on
// loopback: what one instance issues or limits holds on the others.
#include "PgCluster.h"
#include "ServerFixture.h"

#include <thread>

namespace dlstest {
namespace {

// Starts two server instances in one process, both on the same new PostgreSQL database and the
// same manual clock, and sends them requests by index. Tests act through one instance and look for
// the effect on the other, so what they see has to travel through the database. Without a
// PostgreSQL cluster SetUp skips the test.
class Instances : public ::testing::Test {
protected:
    void SetUp() override {
        auto& pg = PgCluster::Shared();
        if (!pg.Available()) GTEST_SKIP() << pg.Why();
        const std::string url = pg.NewDatabase();
        for (auto& server : servers) {
            dls::ServerOptions o;
            // Port 0 lets the system pick a free port for each instance; Post asks Port() for the
            // real one.
            o.port = 0;
            o.databasePath = url;
            o.databasePool = 8;
            o.threads = 4;
            o.clock = &clock;
            // A burst of four with one more a minute is small enough for eight logins to use up.
            o.loginLimit.burst = 4;
            o.loginLimit.perMinute = 1;
            server = std::make_unique<dls::Server>(o);
            server->Start();
        }
    }
    void TearDown() override {
        // TearDown also runs after a skip in SetUp, when the pointers are still null.
        for (auto& server : servers)
            if (server) server->Stop();
    }

    Reply Post(int instance, const std::string& path, const json& body, const std::string& ticket = "") {
        httplib::Client c("127.0.0.1", servers[static_cast<std::size_t>(instance)]->Port());
        httplib::Headers h;
        if (!ticket.empty()) h.emplace("Authorization", "Bearer " + ticket);
        auto r = c.Post(path.c_str(), h, body.dump(), "application/json");
        Reply out;
        // With no HTTP answer the caller gets a default Reply. A body that isn't JSON becomes a
        // discarded value instead of an exception.
        if (!r) return out;
        out.status = r->status;
        out.body = json::parse(r->body, nullptr, false);
        return out;
    }

    Reply Login(int instance, const std::string& customId) {
        return Post(instance, "/v1/client/login-custom-id",
                    {{"title_id", "dragonlanes"}, {"custom_id", customId}, {"create_account", true}});
    }

    dls::ManualClock clock{kStartMs};
    std::unique_ptr<dls::Server> servers[2];
};

TEST_F(Instances, ATicketFromOneInstanceWorksOnTheOtherAndTheBestValueWins) {
    const Reply login = Login(0, "IDSHARED");
    ASSERT_EQ(login.status, 200);
    const std::string ticket = login.body["session_ticket"];
    // Both instances post one player's statistic at once, rising values interleaved.
    auto poster = [&](int instance, int offset) {
        for (int i = 0; i < 100; ++i) {
            const Reply r = Post(instance, "/v1/client/statistics",
                                 {{"statistics", {{{"name", "ScoreDistance"}, {"value", 2 * i + offset}}}}}, ticket);
            ASSERT_EQ(r.status, 200) << r.body.dump();
        }
    };
    // Instance 0 posts the even values 0 to 198 and instance 1 the odd values 1 to 199, so the
    // best is 199.
    std::thread a(poster, 0, 0), b(poster, 1, 1);
    a.join();
    b.join();
    httplib::Client c("127.0.0.1", servers[1]->Port());
    auto board = c.Get("/v1/client/leaderboard?statistic=ScoreDistance", {{"Authorization", "Bearer " + ticket}});
    ASSERT_TRUE(board);
    const json entries = json::parse(board->body)["entries"];
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["value"], 199);

    // A ban set through one instance stops posts on the other.
    dls::Admin(servers[0]->GetStore(), clock, 1000).Ban("IDSHARED");
    EXPECT_EQ(Post(1, "/v1/client/statistics", {{"statistics", {{{"name", "ScoreDistance"}, {"value", 500}}}}}, ticket)
                  .status,
              403);
}

TEST_F(Instances, ALoginFloodSpreadOverInstancesIsStillLimited) {
    int allowed = 0, refused = 0;
    // Each instance gets four logins, each with a new id. Buckets kept per instance or per id
    // would let all eight through.
    for (int i = 0; i < 8; ++i) {
        const Reply r = Login(i % 2, Numbered("IDFLOOD", i));
        if (r.status == 200) ++allowed;
        if (r.status == 429) ++refused;
    }
    EXPECT_EQ(allowed, 4) << "one burst for the address across both instances";
    EXPECT_EQ(refused, 4);
    // The clock moves only here, so no token comes back during the loop.
    clock.Advance(std::chrono::minutes(1));
    EXPECT_EQ(Login(1, "IDLATER").status, 200) << "the bucket refills";
}

} // namespace
} // namespace dlstest
