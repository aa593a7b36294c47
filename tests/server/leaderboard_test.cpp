// Statistics and the two leaderboard calls.
#include "ServerFixture.h"

#include <limits>
#include <thread>

namespace dlstest {
namespace {

// Checks posting statistics and reading them back through the top list and the window around a
// player. Board.Players logs players in and posts their values in index order, which fixes who
// wins a tie; Top and Around then read the board, and Names and Positions reduce a reply to lists
// that compare easily. CachedTop repeats top reads after different kinds of write, to show that an
// answer kept in memory doesn't go stale.
std::vector<std::string> Names(const Reply& r) {
    std::vector<std::string> out;
    for (const auto& e : r.body["entries"]) out.push_back(e["display_name"]);
    return out;
}

std::vector<std::int64_t> Positions(const Reply& r) {
    std::vector<std::int64_t> out;
    for (const auto& e : r.body["entries"]) out.push_back(e["position"]);
    return out;
}

class Board : public ServerFixture {
protected:
    // Players "P0".."P<n-1>" (display names the same), posting in index order.
    std::vector<std::string> Players(const std::vector<int>& values) {
        // The ticket at index i belongs to player "P<i>", so tests can go from a display name back
        // to its ticket.
        std::vector<std::string> tickets;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::string name = Numbered("P", i);
            tickets.push_back(Login("ID" + name));
            // EXPECT is used because the ASSERT macros need a function that returns void.
            EXPECT_EQ(Post("/v1/client/display-name", {{"display_name", name}}, tickets.back()).status, 200);
            EXPECT_EQ(PostStatistic(tickets.back(), "ScoreDistance3", values[i]).status, 200);
        }
        return tickets;
    }
    Reply Top(const std::string& ticket, const std::string& query) {
        return Get("/v1/client/leaderboard?statistic=ScoreDistance3" + query, ticket);
    }
    Reply Around(const std::string& ticket, int max) {
        // The max parameter comes last in the URL because Numbered appends the number to the text.
        return Get(Numbered("/v1/client/leaderboard-around-player?statistic=ScoreDistance3&max=", max), ticket);
    }
};

TEST_F(Board, AStatisticKeepsTheHighestValueEverPosted) {
    const std::string ticket = Login("IDKEEPER");
    struct Step {
        std::int64_t posted;
        std::int64_t kept;
    };
    // Each step posts to the same statistic, so kept is the running maximum: 50 and 0 leave 100 in
    // place, 101 replaces it, and -5 leaves 101.
    for (const Step s : {Step{100, 100}, Step{50, 100}, Step{0, 100}, Step{101, 101}, Step{-5, 101}}) {
        Reply r = PostStatistic(ticket, "ScoreDistance", s.posted);
        ASSERT_EQ(r.status, 200);
        EXPECT_EQ(r.body["statistics"][0]["value"], s.kept) << "after posting " << s.posted;
    }
    // A first post may be negative; it is the value until a higher one comes.
    EXPECT_EQ(PostStatistic(ticket, "Other", -7).body["statistics"][0]["value"], -7);
}

TEST_F(Board, StatisticPostsAreValidated) {
    const std::string ticket = Login("IDVALIDATE");
    // Each body breaks one rule: the characters or length of the name, the 32-bit range or integer
    // type of the value, a missing value, or a list that is empty or no list at all.
    const json cases[] = {
        {{"statistics", {{{"name", "Score-Distance"}, {"value", 1}}}}},
        {{"statistics", {{{"name", ""}, {"value", 1}}}}},
        {{"statistics", {{{"name", std::string(65, 'S')}, {"value", 1}}}}},
        {{"statistics", {{{"name", "S"}, {"value", 2147483648LL}}}}},
        {{"statistics", {{{"name", "S"}, {"value", -2147483649LL}}}}},
        {{"statistics", {{{"name", "S"}, {"value", 1.5}}}}},
        {{"statistics", {{{"name", "S"}, {"value", "1"}}}}},
        {{"statistics", {{{"name", "S"}}}}},
        {{"statistics", json::array()}},
        {{"statistics", "S"}},
    };
    for (const auto& body : cases) EXPECT_EQ(Post("/v1/client/statistics", body, ticket).status, 400) << body.dump();
    // These two posts sit just inside the limits refused above: 64 characters against 65, and both
    // ends of the 32-bit range. The underscore in "S_2" is allowed where the hyphen was not.
    EXPECT_EQ(PostStatistic(ticket, std::string(64, 'S'), 2147483647).status, 200);
    EXPECT_EQ(PostStatistic(ticket, "S_2", -2147483648LL).status, 200);
}

TEST_F(Board, TopListOrdersByValueThenEarlierPost) {
    // P1 and P3 tie at 300: P1 reached it first.
    const auto t = Players({100, 300, 200, 300, 50});
    Reply top = Top(t[0], "");
    ASSERT_EQ(top.status, 200);
    EXPECT_EQ(Names(top), (std::vector<std::string>{"P1", "P3", "P2", "P0", "P4"}));
    EXPECT_EQ(Positions(top), (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(top.body["entries"][0]["value"], 300);
    EXPECT_EQ(top.body["entries"][0]["player_id"].get<std::string>().size(), 16u);

    // Raising P3 to the same value again changes nothing; passing P1 does.
    PostStatistic(t[3], "ScoreDistance3", 300);
    EXPECT_EQ(Names(Top(t[0], "&max=2")), (std::vector<std::string>{"P1", "P3"}));
    PostStatistic(t[3], "ScoreDistance3", 301);
    EXPECT_EQ(Names(Top(t[0], "&max=2")), (std::vector<std::string>{"P3", "P1"}));

    // Five rows are asked for from position 3, but the board has five players, so only positions 3
    // and 4 come back. Positions are those of the whole board, not of the page.
    Reply page = Top(t[0], "&start=3&max=5");
    EXPECT_EQ(Names(page), (std::vector<std::string>{"P0", "P4"}));
    EXPECT_EQ(Positions(page), (std::vector<std::int64_t>{3, 4}));
    // A start past the last row and a statistic nobody has posted both give an empty list.
    EXPECT_TRUE(Top(t[0], "&start=10").body["entries"].empty());
    EXPECT_TRUE(Get("/v1/client/leaderboard?statistic=Nobody", t[0]).body["entries"].empty());
}

TEST_F(Board, AroundPlayerCentresTheCallerAndFillsAtTheEnds) {
    // Ranked: P0 900, P1 800, ..., P8 100.
    const auto t = Players({900, 800, 700, 600, 500, 400, 300, 200, 100});
    struct Case {
        int player;
        int max;
        std::vector<std::string> names;
        std::int64_t firstPosition;
    };
    // The window has (max - 1) / 2 rows above the player and the rest below. For P4, max 5 gives
    // two above and two below, while max 4 gives one above and two below. At an end it shifts to
    // stay full: P8 with max 3 would start at 7, but starts at 6. A max beyond the board returns
    // all nine rows.
    const Case cases[] = {
        {4, 1, {"P4"}, 4},
        {4, 3, {"P3", "P4", "P5"}, 3},
        {4, 5, {"P2", "P3", "P4", "P5", "P6"}, 2},
        {4, 4, {"P3", "P4", "P5", "P6"}, 3},
        {0, 3, {"P0", "P1", "P2"}, 0}, // top: the window fills below
        {8, 3, {"P6", "P7", "P8"}, 6}, // bottom: the window fills above
        {1, 100, {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"}, 0},
    };
    for (const auto& c : cases) {
        Reply r = Around(t[static_cast<std::size_t>(c.player)], c.max);
        ASSERT_EQ(r.status, 200);
        EXPECT_EQ(Names(r), c.names) << "P" << c.player << " max " << c.max;
        // The list must have a row before the next line indexes it.
        ASSERT_FALSE(r.body["entries"].empty());
        EXPECT_EQ(r.body["entries"][0]["position"], c.firstPosition) << "P" << c.player << " max " << c.max;
    }
}

TEST_F(Board, AroundPlayerCountsTiesLikeTheTopList) {
    const auto t = Players({500, 500, 500, 500});
    // All four values are equal, so only the posting order separates the players. Counting just
    // the higher values would put every one of them at position 0.
    for (int i = 0; i < 4; ++i) {
        Reply r = Around(t[static_cast<std::size_t>(i)], 1);
        EXPECT_EQ(r.body["entries"][0]["position"], i);
        EXPECT_EQ(r.body["entries"][0]["display_name"], Numbered("P", i));
    }
    // The rows around a tied player follow the same order: P2 in the middle, with P1 before and P3
    // after.
    EXPECT_EQ(Names(Around(t[2], 3)), (std::vector<std::string>{"P1", "P2", "P3"}));
}

TEST_F(Board, PositionsAroundThePlayerMatchTheTopListOverTheWholeRange) {
    // Values on both sides of every bucket edge (256, 65536, 16777216) and
    // the ends of the 32-bit range, with ties; then some rise across edges.
    const std::vector<int> values = {std::numeric_limits<std::int32_t>::min(),
                                     -16777217,
                                     -65536,
                                     -257,
                                     -1,
                                     0,
                                     0,
                                     0,
                                     1,
                                     255,
                                     256,
                                     257,
                                     65535,
                                     65536,
                                     65536,
                                     16777215,
                                     16777216,
                                     2147483646,
                                     std::numeric_limits<std::int32_t>::max(),
                                     300,
                                     70000,
                                     0};
    auto t = Players(values);
    // The raises move players between distant ranges: P5 goes from 0 to 65537, P0 from the lowest
    // 32-bit value to 255, and P21 from 0 to 16777300. P0 now ties with P9, who had 255 first, so
    // the tie order has to hold after a raise as well. Counts left behind in an old range would
    // show up as wrong positions below.
    PostStatistic(t[5], "ScoreDistance3", 65537);
    PostStatistic(t[0], "ScoreDistance3", 255);
    PostStatistic(t[21], "ScoreDistance3", 16777300);

    Reply top = Top(t[0], "&max=100");
    // All 22 players fit in one page of 100, so the loop checks every position.
    ASSERT_EQ(top.body["entries"].size(), values.size());
    for (const auto& entry : top.body["entries"]) {
        const std::string name = entry["display_name"];
        // The number after the "P" is the index of the player's ticket: "P12" gives 12.
        const std::size_t index = std::stoul(name.substr(1));
        // A window of one row holds just the caller, so its position can be compared directly with
        // the one in the top list.
        Reply me = Around(t[index], 1);
        ASSERT_EQ(me.body["entries"].size(), 1u) << name;
        EXPECT_EQ(me.body["entries"][0]["position"], entry["position"]) << name;
        EXPECT_EQ(me.body["entries"][0]["value"], entry["value"]) << name;
    }
}

TEST_F(Board, LeaderboardQueriesAreValidated) {
    const std::string ticket = Login("IDQUERIES");
    // Both calls need a well-formed statistic name and a max from 1 to 100; start can't be
    // negative, and text in place of a number is refused too.
    for (const char* query :
         {"/v1/client/leaderboard", "/v1/client/leaderboard?statistic=a-b",
          "/v1/client/leaderboard?statistic=S&max=101", "/v1/client/leaderboard?statistic=S&max=0",
          "/v1/client/leaderboard?statistic=S&start=-1", "/v1/client/leaderboard?statistic=S&max=x",
          "/v1/client/leaderboard-around-player?statistic=S&max=101", "/v1/client/leaderboard-around-player"}) {
        EXPECT_EQ(Get(query, ticket).status, 400) << query;
    }
    // The largest max is accepted even for a statistic without posts. The same call without a
    // ticket gets 401.
    EXPECT_EQ(Get("/v1/client/leaderboard?statistic=S&max=100", ticket).status, 200);
    EXPECT_EQ(Get("/v1/client/leaderboard?statistic=S").status, 401);
}

TEST_F(Board, ConcurrentPostsAreAllAnsweredAndKeepTheMaximum) {
    constexpr int kPlayers = 12;
    constexpr int kPosts = 15;
    std::vector<std::string> tickets;
    for (int i = 0; i < kPlayers; ++i) tickets.push_back(Login(Numbered("IDCONC", i)));
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int i = 0; i < kPlayers; ++i) {
        // The index i is captured by value because the loop changes it while the threads run.
        // Tickets are shared by reference, but nobody changes them after the logins.
        threads.emplace_back([&, i] {
            // Each thread has its own client, so the posts come in over separate connections at
            // the same time.
            httplib::Client c("127.0.0.1", server->Port());
            const httplib::Headers auth = {{"Authorization", "Bearer " + tickets[static_cast<std::size_t>(i)]}};
            for (int k = 0; k < kPosts; ++k) {
                // Rising and falling values: only the rises may stick.
                const int value = (k % 2 == 0) ? i * 1000 + k : 0;
                const json body = {{"statistics", {{{"name", "Busy"}, {"value", value}}}}};
                auto r = c.Post("/v1/client/statistics", auth, body.dump(), "application/json");
                // Failures are counted in an atomic and checked once after the joins. A request
                // with no answer counts as one.
                if (!r || r->status != 200) ++failures;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures.load(), 0);
    Reply top = Get("/v1/client/leaderboard?statistic=Busy&max=100", tickets[0]);
    ASSERT_EQ(top.body["entries"].size(), static_cast<std::size_t>(kPlayers));
    for (std::size_t i = 0; i < kPlayers; ++i) {
        // The last post of each player has k = 14, an even number, so their best is i * 1000 + 14:
        // 11014 for player 11 in row 0, and 14 for player 0 in the last row. With an even kPosts
        // the last post would be 0 and this formula would no longer hold.
        EXPECT_EQ(top.body["entries"][i]["value"], (kPlayers - 1 - static_cast<int>(i)) * 1000 + (kPosts - 1));
    }
}

} // namespace
} // namespace dlstest

namespace dlstest {
namespace {

// The top everyone reads is answered from memory; every kind of write that
// changes it shows in the next read, one from another store on the same
// file included (checked on every read here).
class CachedTop : public Board {
protected:
    dls::ServerOptions Configure(dls::ServerOptions o) override {
        // A zero interval leaves no time in which a write from another store could go unnoticed.
        o.foreignWriteCheck = std::chrono::milliseconds(0);
        return o;
    }
    json First(const std::string& ticket) { return Top(ticket, "&max=1").body["entries"][0]; }
};

TEST_F(CachedTop, EveryWriteThatChangesTheTopShowsInTheNextRead) {
    std::vector<int> values;
    for (int i = 0; i < 120; ++i) values.push_back(i * 10); // the 100th best is 200
    const auto t = Players(values);
    const std::string& p5 = t[5];
    // This read comes before any of the changes, so the top can already be in memory when they
    // arrive.
    ASSERT_EQ(Top(p5, "&max=100").body["entries"].size(), 100u);
    EXPECT_EQ(First(p5)["display_name"], "P119");

    // A raise that stays below the kept top leaves it as it was.
    ASSERT_EQ(PostStatistic(p5, "ScoreDistance3", 150).status, 200);
    // P5 rises from 50 to 150, still under the 200 of P20 in the last of the hundred rows. The
    // window around P5 must show the new value all the same.
    const Reply below = Top(p5, "&max=100");
    EXPECT_EQ(below.body["entries"][99]["display_name"], "P20");
    EXPECT_EQ(Around(p5, 1).body["entries"][0]["value"], 150);

    ASSERT_EQ(PostStatistic(p5, "ScoreDistance3", 5000).status, 200);
    EXPECT_EQ(First(p5)["display_name"], "P5");
    EXPECT_EQ(First(p5)["value"], 5000);
    // P5 now leads, and P119 down to P21 fill positions 1 to 99, which pushes P20 out of the first
    // hundred.
    EXPECT_EQ(Top(p5, "&start=99&max=1").body["entries"][0]["display_name"], "P21");

    // A new display name changes no value or position, yet the kept rows contain names and have to
    // follow.
    ASSERT_EQ(Post("/v1/client/display-name", {{"display_name", "Renamed"}}, p5).status, 200);
    EXPECT_EQ(First(p5)["display_name"], "Renamed");

    // This second store writes to the file directly, so the running server gets no request that
    // would tell it about the change.
    auto other = dls::OpenSqliteStore(dir.File("backend.sqlite3"));
    other->BulkLoad("ScoreDistance3", {dls::BulkPlayer{"IDOUTSIDER", "00000000000000aa", "Outsider", 9999}}, kStartMs);
    other->Close();
    EXPECT_EQ(First(p5)["display_name"], "Outsider");
    // The outsider's 9999 beats 5000, so P5, now called "Renamed", moves to position 1.
    EXPECT_EQ(Top(p5, "&start=1&max=1").body["entries"][0]["display_name"], "Renamed");
}

} // namespace
} // namespace dlstest
