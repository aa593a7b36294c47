// The studio console over real HTTP: its page, the session rules (cookie,
// CSRF token, expiry, a game ticket refused), the changes with their audit
// entries as the game's calls then see them, and the season arithmetic.
#include "ServerFixture.h"

#include "server/Console.h"

namespace dlstest {
namespace {

// Drives the console's HTTP calls and checks both their answers and what the game's own calls see
// afterwards. Most tests sign in through the fixture, keep the cookie and CSRF token in a Session,
// and send them back through ConsoleGet and ConsolePost. Game logins and uploads go to the same
// server, so a console change can be read back from the player's side. Expiry and throttling are
// tested by advancing the fixture's clock instead of waiting. The season test at the end works on
// plain functions and needs no server.
constexpr const char* kPassword = "correct horse battery";

class ConsoleTest : public ServerFixture {
protected:
    // Every test starts with the staff account alice, which SignedIn relies on; the base set-up
    // has to run before it is added.
    void SetUp() override {
        ServerFixture::SetUp();
        Admin().AddStaffUser("alice", kPassword);
    }

    // What a browser would hold after signing in. Tests also fill it by hand, with an empty token,
    // to present a forged cookie.
    struct Session {
        std::string cookie; // "dl_console=..."
        std::string csrf;
    };

    Reply SignIn(const std::string& name, const std::string& password) {
        return ToReply(http->Post("/admin/api/sign-in", {}, json{{"name", name}, {"password", password}}.dump(),
                                  "application/json"));
    }
    // Signs in as alice and must succeed; tests that expect a refusal use SignIn, which hands back
    // the reply unjudged.
    Session SignedIn() {
        const auto r = http->Post("/admin/api/sign-in", {},
                                  json{{"name", "alice"}, {"password", kPassword}}.dump(), "application/json");
        EXPECT_TRUE(r && r->status == 200);
        const std::string setCookie = r->get_header_value("Set-Cookie");
        // Cuts the header at the first semicolon, because a Cookie header carries only name=value:
        // "dl_console=abc; Path=/admin" becomes "dl_console=abc".
        return {setCookie.substr(0, setCookie.find(';')), json::parse(r->body).value("csrf_token", "")};
    }
    Reply ConsoleGet(const Session& s, const std::string& path) {
        return ToReply(http->Get(("/admin/api/" + path).c_str(), {{"Cookie", s.cookie}}));
    }
    // The default "-" stands for the session's own token, an empty string sends no token header at
    // all, and anything else is sent as given.
    Reply ConsolePost(const Session& s, const std::string& path, const json& body, std::string csrf = "-") {
        httplib::Headers headers{{"Cookie", s.cookie}};
        if (csrf == "-") csrf = s.csrf;
        if (!csrf.empty()) headers.emplace("X-CSRF-Token", csrf);
        return ToReply(http->Post(("/admin/api/" + path).c_str(), headers, body.dump(), "application/json"));
    }
};

TEST_F(ConsoleTest, PageIsBuiltInAndLocksItsSourcesToTheService) {
    const auto page = http->Get("/admin/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("/admin/console.js"), std::string::npos);
    EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'none'"), std::string::npos);
    EXPECT_EQ(page->get_header_value("X-Frame-Options"), "DENY");
    for (const char* asset : {"/admin/console.js", "/admin/console.css"}) {
        const auto r = http->Get(asset);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200) << asset;
        EXPECT_FALSE(r->body.empty()) << asset;
    }
    // A path that climbs out of /admin/ must not reach the health call, which would answer 200.
    EXPECT_EQ(http->Get("/admin/../v1/health")->status, 404);
    EXPECT_EQ(http->Get("/admin/nothing.js")->status, 404);
}

TEST_F(ConsoleTest, SignInSetsAStrictCookieAndOnlyASessionOpensTheCalls) {
    const auto r = http->Post("/admin/api/sign-in", {}, json{{"name", "alice"}, {"password", kPassword}}.dump(),
                              "application/json");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200);
    const std::string cookie = r->get_header_value("Set-Cookie");
    for (const char* part : {"dl_console=", "HttpOnly", "SameSite=Strict", "Path=/admin"})
        EXPECT_NE(cookie.find(part), std::string::npos) << cookie;
    EXPECT_EQ(cookie.find("Secure"), std::string::npos) << "plain HTTP on loopback";
    // The forwarded-protocol header alone turns the Secure attribute on; the sign-in before it
    // differs only in lacking that header.
    const auto overTls = http->Post("/admin/api/sign-in", {{"X-Forwarded-Proto", "https"}},
                                    json{{"name", "alice"}, {"password", kPassword}}.dump(), "application/json");
    EXPECT_NE(overTls->get_header_value("Set-Cookie").find("; Secure"), std::string::npos);

    // A wrong password and an unknown name get the same code, so the answer does not tell which
    // staff names exist.
    EXPECT_EQ(SignIn("alice", "wrong password!").Code(), "bad_credentials");
    EXPECT_EQ(SignIn("nobody", kPassword).Code(), "bad_credentials");

    // Nothing opens without the console's own session: no cookie, a made-up
    // one, a game ticket as a bearer or as the cookie.
    const std::string game = Login("IDPLAYER1");
    EXPECT_EQ(Get("/admin/api/overview").status, 401);
    EXPECT_EQ(Get("/admin/api/overview", game).status, 401);
    EXPECT_EQ(ConsoleGet({"dl_console=" + game, ""}, "overview").status, 401);
    EXPECT_EQ(ConsoleGet({"dl_console=AAAA", ""}, "overview").status, 401);
    // This body is also unconfirmed and no token is sent, so the 401 shows that the session is
    // judged before either of those.
    EXPECT_EQ(ConsolePost({"dl_console=" + game, ""}, "title-data/Version", {{"value", "9"}}).status, 401);

    const Session s = SignedIn();
    const auto overview = ConsoleGet(s, "overview");
    EXPECT_EQ(overview.status, 200);
    // The one player is the IDPLAYER1 login above; the staff account is not counted.
    EXPECT_EQ(overview.body["players"], 1);
    // The session call returns the same token as the sign-in did, so a page that kept only its
    // cookie can get it back.
    EXPECT_EQ(ConsoleGet(s, "session").body["csrf_token"], s.csrf);

    EXPECT_EQ(ConsolePost(s, "sign-out", json::object()).status, 200);
    // The old cookie is sent again here, so the session itself must have ended on the server.
    EXPECT_EQ(ConsoleGet(s, "overview").status, 401) << "signed out";
}

TEST_F(ConsoleTest, AWrongPasswordFloodIsHeldOff) {
    // Five wrong guesses are each still answered 401; they use up the allowance, and the sixth
    // attempt meets the 429.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(SignIn("alice", Numbered("guess", i)).status, 401) << i;
    const Reply held = SignIn("alice", kPassword);
    EXPECT_EQ(held.status, 429) << "even the right password waits";
    EXPECT_FALSE(held.headers.find("Retry-After") == held.headers.end());
    // Thirteen seconds must be enough to earn back one attempt; a slower refill makes the next
    // check fail.
    clock.Advance(std::chrono::seconds(13));
    EXPECT_EQ(SignIn("alice", kPassword).status, 200) << "a token earned back";
}

TEST_F(ConsoleTest, SessionsEndWhenIdleAndAfterTheirLifetime) {
    Session s = SignedIn();
    clock.Advance(std::chrono::minutes(29));
    EXPECT_EQ(ConsoleGet(s, "overview").status, 200);
    // 58 minutes have now passed since the sign-in, but only 29 since the last use, so the session
    // still holds.
    clock.Advance(std::chrono::minutes(29));
    EXPECT_EQ(ConsoleGet(s, "overview").status, 200) << "each use restarts the idle time";
    clock.Advance(std::chrono::minutes(31));
    EXPECT_EQ(ConsoleGet(s, "overview").Code(), "session_expired");

    s = SignedIn();
    // Steps of 20 minutes never reach the idle limit, so only the total lifetime can end this
    // session. The loop stops at 35 * 20 = 700 minutes, and the step after it makes 720, which is
    // 12 hours.
    for (int i = 1; i < 12 * 3; ++i) {
        clock.Advance(std::chrono::minutes(20));
        ASSERT_EQ(ConsoleGet(s, "overview").status, 200) << i * 20 << " min after the sign-in";
    }
    clock.Advance(std::chrono::minutes(20));
    EXPECT_EQ(ConsoleGet(s, "overview").Code(), "session_expired") << "12 h after the sign-in, however busy";
    // The expired answer is given once: that call drops the session, and the same cookie is then
    // simply unknown.
    EXPECT_EQ(ConsoleGet(s, "overview").Code(), "not_signed_in") << "and gone";
}

TEST_F(ConsoleTest, ChangesNeedTheCsrfTokenReachTheGameAndAreAudited) {
    const std::string game = Login("IDPLAYER1");
    ASSERT_EQ(Post("/v1/client/user-data", {{"data", {{"DataClass", R"({"Ban":0,"Level":3,"Score":50})"}}}}, game).status,
              200);
    // Skips the heading line of the player list and takes the first 16 characters of the next line
    // as the player's id. This works because only one player exists.
    const std::string id = Admin().Players(10).substr(Admin().Players(10).find('\n') + 1, 16);
    const Session s = SignedIn();

    // No token, a short one, and one of the right length with wrong content, so comparing lengths
    // alone would not pass.
    for (const std::string& bad : std::vector<std::string>{"", "0000", std::string(s.csrf.size(), 'a')}) {
        const auto r = ConsolePost(s, "players/" + id + "/ban", {{"reason", "cheating"}}, bad);
        EXPECT_EQ(r.status, 403) << "token '" << bad << "'";
        EXPECT_EQ(r.Code(), "bad_csrf_token");
    }
    // Looks in the store directly, so the check does not depend on the console's own report.
    EXPECT_FALSE(server->GetStore().FindAccountByAnyId(id)->banned) << "a refused change changes nothing";
    EXPECT_EQ(ConsolePost(s, "players/" + id + "/ban", json::object()).status, 400) << "a ban needs a reason";

    const auto banned = ConsolePost(s, "players/" + id + "/ban", {{"reason", "cheating"}});
    ASSERT_EQ(banned.status, 200) << banned.body.dump();
    EXPECT_TRUE(banned.body["banned"]);
    EXPECT_EQ(ConsolePost(s, "players/IDPLAYER1/score-add", {{"value", 700}}).status, 200) << "by custom id too";
    // The game's next read of its record sees both.
    const auto record = json::parse(Get("/v1/client/user-data", Login("IDPLAYER1")).body["data"]["DataClass"]["value"]
                                        .get<std::string>());
    // The ban arrives in the game's record as the number 1. The read follows a fresh login, which
    // a banned player can still make.
    EXPECT_EQ(record["Ban"], 1);
    EXPECT_EQ(record["scoreAdd"], 700);
    // Level is as uploaded: the changes are worked into the record and do not replace it.
    EXPECT_EQ(record["Level"], 3);

    const auto player = ConsoleGet(s, "players/" + id);
    EXPECT_EQ(json::parse(player.body["online_record"].get<std::string>())["Ban"], 1);
    const auto audit = ConsoleGet(s, "audit").body["entries"];
    // Only the two accepted changes are listed, newest first; the three bad tokens and the ban
    // without a reason left no entry.
    ASSERT_EQ(audit.size(), 2u);
    EXPECT_EQ(audit[1]["staff"], "alice");
    EXPECT_EQ(audit[1]["action"], "ban");
    EXPECT_EQ(audit[1]["target"], id);
    EXPECT_EQ(json::parse(audit[1]["before"].get<std::string>())["banned"], false);
    EXPECT_EQ(json::parse(audit[1]["after"].get<std::string>())["reason"], "cheating");
    // Compared as text, so the spacing of the stored JSON matters here.
    EXPECT_EQ(audit[0]["after"], R"({"score_add":700})");
    // The score change named the player by custom id, yet it counts in the same history as the
    // ban.
    EXPECT_EQ(player.body["history"].size(), 2u);
}

TEST_F(ConsoleTest, VersionIsSetOnlyConfirmedAndFromTheValueShown) {
    const Session s = SignedIn();
    struct Case {
        json body;
        int status;
    };
    // The order matters, since each case meets the value left by those before it: unset, then 1.1
    // after the fourth, then 1.2 after the last. A null "before" means that no value was shown;
    // leaving the key out is a bad request.
    const Case cases[] = {
        {{{"value", "1.1"}, {"before", nullptr}}, 400},                      // not confirmed
        {{{"value", "1.1"}, {"confirm", true}}, 400},                        // without the value shown
        {{{"value", "1.1"}, {"before", "0.9"}, {"confirm", true}}, 409},     // shown a value it never had
        {{{"value", "1.1"}, {"before", nullptr}, {"confirm", true}}, 200},   // first set
        {{{"value", "1.2"}, {"before", nullptr}, {"confirm", true}}, 409},   // someone set it meanwhile
        {{{"value", "1.2"}, {"before", "1.1"}, {"confirm", true}}, 200},
    };
    for (const auto& c : cases) EXPECT_EQ(ConsolePost(s, "title-data/Version", c.body).status, c.status) << c.body.dump();
    // Confirmed and with a fitting "before", so only the space in the key can be the reason for
    // the refusal.
    EXPECT_EQ(ConsolePost(s, "title-data/bad%20key", {{"value", "x"}, {"before", nullptr}, {"confirm", true}}).status, 400);
    EXPECT_EQ(Get("/v1/client/title-data?keys=Version", Login("IDP")).body["data"]["Version"], "1.2");
    const auto audit = ConsoleGet(s, "audit").body["entries"];
    ASSERT_EQ(audit.size(), 2u);
    // The audit keeps values as JSON text: a string keeps its quotes, and an unset value is the
    // word null.
    EXPECT_EQ(audit[0]["before"], "\"1.1\"");
    EXPECT_EQ(audit[1]["before"], "null");
}

TEST_F(ConsoleTest, BoardsPageAndJumpToAPlayer) {
    const dls::Season season = dls::SeasonAt(kStartMs);
    const std::string statistic = dls::SeasonStatistic(season.number);
    Admin().BulkLoad(statistic, 120, "bulk", 3);
    const std::string me = Login("IDME");
    // A score of 1 puts this player behind the 120 loaded ones.
    PostStatistic(me, statistic, 1);
    const Session s = SignedIn();
    const auto second = ConsoleGet(s, "leaderboard?start=50&max=50").body;
    EXPECT_EQ(second["season"], season.number);
    ASSERT_EQ(second["entries"].size(), 50u);
    // Positions count from zero, so the entry at start=50 has position 50.
    EXPECT_EQ(second["entries"][0]["position"], 50);
    const auto jump = ConsoleGet(s, "leaderboard?player=IDME&max=50").body;
    // Position 120 with pages of 50 gives 120 / 50 * 50 = 100, the start of a whole page.
    EXPECT_EQ(jump["start"], 100) << "the page that holds place 121";
    EXPECT_EQ(jump["entries"].back()["player_id"], jump["highlight"]);
    EXPECT_EQ(ConsoleGet(s, "leaderboard?player=IDME&season=1").Code(), "not_on_board");
    // A page size over the limit is refused, not cut down.
    EXPECT_EQ(ConsoleGet(s, "leaderboard?max=1000").status, 400);
}

TEST_F(ConsoleTest, ACloudSavesPlayedTimeByItsPlatformAccount) {
    const std::string platform = PlatformTicket("device-1");
    const Session s = SignedIn();
    EXPECT_TRUE(ConsoleGet(s, "platform-accounts/device-1").body["saved_game"].is_null()) << "nothing saved yet";
    ASSERT_EQ(Put("/v1/platform/saved-games/manifest",
                  {{"data_base64", "AAEC"}, {"played_time_ms", 5400000}, {"description", "Saved game at noon"}}, platform)
                  .status,
              200);
    const auto saved = ConsoleGet(s, "platform-accounts/device-1").body["saved_game"];
    EXPECT_EQ(saved["played_time_ms"], 5400000);
    EXPECT_EQ(saved["version"], 1);
    // The size is that of the decoded data: four base64 characters without padding carry three
    // bytes.
    EXPECT_EQ(saved["bytes"], 3);
    // An unknown account is an error, while a known one with nothing saved answers null, as above.
    EXPECT_EQ(ConsoleGet(s, "platform-accounts/device-2").Code(), "account_not_found");
    EXPECT_EQ(ToReply(http->Get("/admin/api/platform-accounts/device-1")).status, 401);
}

TEST(Seasons, BoundariesAndNames) {
    struct Case {
        std::int64_t nowMs;
        int season;
        const char* ends;
    };
    // A season's last instant still belongs to it, and one millisecond later the next begins.
    // Season 2 ends 14 * 86400000 ms after season 1.
    const Case cases[] = {
        {1635638400000 - 1, 1, "2021-10-31T00:00:00.000Z"},
        {1635638400000, 1, "2021-10-31T00:00:00.000Z"}, // on the boundary: the season that ends there
        {1635638400000 + 1, 2, "2021-11-14T00:00:00.000Z"},
        {1635768000000, 2, "2021-11-14T00:00:00.000Z"}, // 1 November 2021 12:00
        {1635638400000 + 14LL * 86400000, 2, "2021-11-14T00:00:00.000Z"},
    };
    for (const auto& c : cases) {
        const dls::Season s = dls::SeasonAt(c.nowMs);
        EXPECT_EQ(s.number, c.season) << c.nowMs;
        EXPECT_EQ(dls::FormatIso8601(s.endsMs), c.ends) << c.nowMs;
    }
    EXPECT_EQ(dls::SeasonStatistic(1), "ScoreDistance");
    EXPECT_EQ(dls::SeasonStatistic(7), "ScoreDistance7");
    // The way back from name to season gives 0 for anything that is not a board's exact name.
    // "ScoreDistance1" and "ScoreDistance07" are refused, so each season has a single spelling.
    for (const auto& [name, season] : std::vector<std::pair<std::string, int>>{
             {"ScoreDistance", 1}, {"ScoreDistance7", 7}, {"ScoreDistance07", 0}, {"ScoreDistance1", 0}, {"Other", 0}})
        EXPECT_EQ(dls::StatisticSeason(name), season) << name;
}

} // namespace
} // namespace dlstest
