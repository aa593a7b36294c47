// Logins, session tickets and display names over real HTTP.
#include "ServerFixture.h"

#include "server/Crypto.h"

#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace dlstest {
namespace {

using Accounts = ServerFixture;

TEST_F(Accounts, LoginCreatesOnceThenFindsTheSameAccount) {
    Reply first = LoginReply("ID0123456789ABCD");
    // ASSERT rather than EXPECT, because the lines below read fields from the body. A request that
    // got no answer also stops here, since ToReply leaves its status at 0.
    ASSERT_EQ(first.status, 200);
    EXPECT_TRUE(first.body["newly_created"].get<bool>());
    EXPECT_EQ(first.body["session_ticket"].get<std::string>().size(), 43u); // 256 bits, base64url

    // With create_account false, success can only mean the existing account was found. The player
    // id must match, while the ticket must be a new one.
    Reply again = LoginReply("ID0123456789ABCD", false);
    ASSERT_EQ(again.status, 200);
    EXPECT_FALSE(again.body["newly_created"].get<bool>());
    EXPECT_EQ(again.body["player_id"], first.body["player_id"]);
    EXPECT_NE(again.body["session_ticket"], first.body["session_ticket"]);

    // The same flag with an id nobody has used: the login must fail instead of quietly making an
    // account.
    Reply unknown = LoginReply("IDNOBODY", false);
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.Code(), "account_not_found");
}

TEST_F(Accounts, LoginRejectsBadInput) {
    struct Case {
        const char* what;
        json body;
        std::string code;
    };
    // Each row breaks one thing, so its code can be traced to that fault. The last row, for
    // example, has a valid title and id, leaving the type of create_account as the only cause.
    const Case cases[] = {
        {"other title", {{"title_id", "another"}, {"custom_id", "ID1"}, {"create_account", true}}, "unknown_title"},
        {"no custom id", {{"title_id", "dragonlanes"}}, "invalid_argument"},
        {"empty custom id", {{"title_id", "dragonlanes"}, {"custom_id", ""}}, "invalid_argument"},
        {"space in id", {{"title_id", "dragonlanes"}, {"custom_id", "ID 1"}}, "invalid_argument"},
        {"101 characters", {{"title_id", "dragonlanes"}, {"custom_id", std::string(101, 'A')}}, "invalid_argument"},
        {"number id", {{"title_id", "dragonlanes"}, {"custom_id", 17}}, "invalid_argument"},
        {"create as text",
         {{"title_id", "dragonlanes"}, {"custom_id", "ID1"}, {"create_account", "yes"}},
         "invalid_argument"},
    };
    for (const auto& c : cases) {
        Reply r = Post("/v1/client/login-custom-id", c.body);
        EXPECT_EQ(r.status, 400) << c.what;
        EXPECT_EQ(r.Code(), c.code) << c.what;
    }
}

TEST_F(Accounts, ClientCallsNeedAValidSessionTicket) {
    const std::string ticket = Login("IDTICKETS");
    EXPECT_EQ(Get("/v1/client/user-data", ticket).status, 200);

    // With no ticket, Auth returns no headers at all, so this request carries no Authorization
    // header. That has its own code, apart from a ticket that is sent but not recognised.
    Reply none = Get("/v1/client/user-data");
    EXPECT_EQ(none.status, 401);
    EXPECT_EQ(none.Code(), "missing_ticket");

    // Keeps the first 42 of the 43 characters and swaps the last. The check for 'A' ensures that
    // the result always differs from the real ticket.
    Reply forged = Get("/v1/client/user-data", ticket.substr(0, 42) + (ticket.back() == 'A' ? "B" : "A"));
    EXPECT_EQ(forged.status, 401);
    EXPECT_EQ(forged.Code(), "invalid_ticket");

    // Get can only send the Bearer scheme, so this calls the client directly. The raw result must
    // be tested before it is dereferenced, as it is empty when the request failed.
    auto wrongScheme = http->Get("/v1/client/user-data", {{"Authorization", "Basic " + ticket}});
    ASSERT_TRUE(wrongScheme);
    EXPECT_EQ(wrongScheme->status, 401);

    // A session ticket is no platform ticket.
    Reply platform = Get("/v1/platform/saved-games/manifest", ticket);
    EXPECT_EQ(platform.status, 401);
    EXPECT_EQ(platform.Code(), "invalid_ticket");
}

TEST_F(Accounts, TicketsExpireAfterADayWithoutUseAndUseKeepsThemAlive) {
    const std::string ticket = Login("IDEXPIRY");
    // Used every 23 hours, it lives on past 24 hours from the login.
    for (int i = 0; i < 3; ++i) {
        // The uses fall 23, 46 and 69 hours after the login. If a use did not extend the ticket,
        // the second one would already fail.
        clock.Advance(std::chrono::hours(23));
        ASSERT_EQ(Get("/v1/client/user-data", ticket).status, 200) << "use " << i;
    }
    // Counted from the last use at 69 hours, this is one second past the 24-hour limit.
    clock.Advance(std::chrono::hours(24) + std::chrono::seconds(1));
    Reply expired = Get("/v1/client/user-data", ticket);
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(expired.Code(), "expired_ticket");
    // A new login gives a working ticket again.
    EXPECT_EQ(Get("/v1/client/user-data", Login("IDEXPIRY")).status, 200);
}

TEST_F(Accounts, TicketsAreStoredOnlyAsHashes) {
    const std::string ticket = Login("IDHASHED");
    // TearDown stops the server again, which is harmless because StopServer checks for a null
    // server.
    StopServer(); // closes the database, so the file holds everything

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.File("backend.sqlite3").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT hash FROM tickets", -1, &stmt, nullptr), SQLITE_OK);
    std::vector<std::string> hashes;
    // The text pointer from SQLite is valid only until the next step, so each hash is copied into
    // a string.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        hashes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    // The statement goes first: sqlite3_close refuses to close a connection that still has open
    // statements.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    ASSERT_EQ(hashes.size(), 1u);
    // Hashing the ticket the client received ties the stored row to this very login.
    EXPECT_EQ(hashes[0], dls::TokenHash(ticket));

    // The ticket's text appears nowhere in the file.
    std::ifstream file(dir.File("backend.sqlite3"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(bytes.find(ticket), std::string::npos);
}

TEST_F(Accounts, AnAccountKeepsItsEightNewestTicketsAndPlatformAccountsToo) {
    // All in one millisecond of the manual clock: "newest" is the login order.
    std::vector<std::string> tickets;
    // Eleven logins against a limit of eight: tickets 0 to 2 are dropped and 3 to 10 keep working.
    for (int i = 0; i < 11; ++i) tickets.push_back(Login("IDMANYLOGINS"));
    // A login on another account, made after the limit was reached, shows that the limit is
    // counted per account.
    const std::string other = Login("IDOTHERPLAYER");
    for (int i = 0; i < 11; ++i) {
        const int expected = i < 3 ? 401 : 200;
        EXPECT_EQ(Get("/v1/client/user-data", tickets[static_cast<std::size_t>(i)]).status, expected) << i;
    }
    EXPECT_EQ(Get("/v1/client/user-data", other).status, 200);

    const std::string secret = Admin().AddPlatformAccount("device-many");
    std::vector<std::string> platform;
    // Nine sign-ins are one over the limit, so only platform[0] is pushed out.
    for (int i = 0; i < 9; ++i) {
        Reply r = Post("/v1/platform/sign-in", {{"account", "device-many"}, {"secret", secret}});
        ASSERT_EQ(r.status, 200);
        platform.push_back(r.body["platform_ticket"]);
    }
    EXPECT_EQ(Get("/v1/platform/saved-games/slot", platform[0]).status, 401);
    // Nothing was saved under this name, so not_found proves that the ticket was accepted and the
    // request went on to the lookup.
    EXPECT_EQ(Get("/v1/platform/saved-games/slot", platform[1]).Code(), "not_found");

    StopServer();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.File("backend.sqlite3").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM tickets", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // Eight for the first player, one for the other and eight for the platform account. The four
    // dropped tickets must be gone from the table, not merely refused.
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 8 + 1 + 8);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(Accounts, EachTicketActsOnlyOnItsOwnAccount) {
    const std::string alice = Login("IDALICE");
    const std::string bob = Login("IDBOB");
    // Both players write the same key with different values, so data shared or mixed up between
    // accounts would show in the reads below.
    ASSERT_EQ(Post("/v1/client/user-data", {{"data", {{"note", "alice's"}}}}, alice).status, 200);
    ASSERT_EQ(Post("/v1/client/user-data", {{"data", {{"note", "bob's"}}}}, bob).status, 200);
    ASSERT_EQ(Post("/v1/client/display-name", {{"display_name", "Bob@3"}}, bob).status, 200);
    ASSERT_EQ(PostStatistic(bob, "ScoreDistance", 500).status, 200);

    EXPECT_EQ(Get("/v1/client/user-data", alice).body["data"]["note"]["value"], "alice's");
    EXPECT_EQ(Get("/v1/client/user-data", bob).body["data"]["note"]["value"], "bob's");
    // Alice has no entry of her own, so "around me" is empty even though Bob has one.
    EXPECT_TRUE(Get("/v1/client/leaderboard-around-player?statistic=ScoreDistance", alice).body["entries"].empty());
}

TEST_F(Accounts, DisplayNameShowsOnTheLeaderboardAndIsValidated) {
    const std::string ticket = Login("IDNAMED");
    Reply set = Post("/v1/client/display-name", {{"display_name", "Дракон@0"}}, ticket);
    ASSERT_EQ(set.status, 200);
    ASSERT_EQ(PostStatistic(ticket, "ScoreDistance", 10).status, 200);
    // Each test starts with an empty database, so this player's score is the only one and must be
    // the first entry.
    Reply board = Get("/v1/client/leaderboard?statistic=ScoreDistance", ticket);
    EXPECT_EQ(board.body["entries"][0]["display_name"], "Дракон@0");

    // In turn: empty, 65 characters long, containing a control character, and not a string.
    for (const json& bad : {json(""), json(std::string(65, 'x')), json("tab\there"), json(5)}) {
        EXPECT_EQ(Post("/v1/client/display-name", {{"display_name", bad}}, ticket).status, 400) << bad.dump();
    }
    // The bytes ff fe are not valid UTF-8. They are sent with PostRaw because json's dump throws
    // on such text, so Post could not send them.
    EXPECT_EQ(PostRaw("/v1/client/display-name", "{\"display_name\":\"\xff\xfe\"}", ticket).status, 400);
}

} // namespace
} // namespace dlstest
