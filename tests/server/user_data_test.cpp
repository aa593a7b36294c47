// User data, the server-owned fields of "DataClass", and title data.
#include "ServerFixture.h"

namespace dlstest {
namespace {

using UserData = ServerFixture;

// The record travels as a string that itself holds JSON, so it is parsed a second time here. Call
// this only on a reply that contains "DataClass": the const lookup has no defined result for a
// missing key.
json Record(const Reply& r) { return json::parse(r.body["data"]["DataClass"]["value"].get<std::string>()); }

TEST_F(UserData, RoundTripKeepsUnwrittenKeysAndStampsUpdates) {
    const std::string ticket = Login("IDUSERDATA");
    // A player without data gets an empty object, not null or an error.
    EXPECT_EQ(Get("/v1/client/user-data", ticket).body["data"], json::object());

    ASSERT_EQ(Post("/v1/client/user-data", {{"data", {{"a", "1"}, {"b", "два"}}}}, ticket).status, 200);
    // 90 seconds separate the two writes, from 22:13:20 to 22:14:50. Only "b" is written again, so
    // "a" has to keep both its value and its first stamp.
    clock.Advance(std::chrono::seconds(90));
    ASSERT_EQ(Post("/v1/client/user-data", {{"data", {{"b", "3"}}}}, ticket).status, 200);

    Reply r = Get("/v1/client/user-data", ticket);
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.body["data"]["a"]["value"], "1");
    EXPECT_EQ(r.body["data"]["a"]["updated"], "2023-11-14T22:13:20.000Z");
    EXPECT_EQ(r.body["data"]["b"]["value"], "3");
    EXPECT_EQ(r.body["data"]["b"]["updated"], "2023-11-14T22:14:50.000Z");
}

TEST_F(UserData, WritesAreValidated) {
    const std::string ticket = Login("IDBADDATA");
    json tooMany = json::object();
    for (int i = 0; i < 51; ++i) tooMany[Numbered("k", i)] = "v";
    // Every body here is well-formed JSON and breaks a rule about its content, which is why the
    // code is invalid_argument and not malformed_json.
    const json cases[] = {
        json::object(),                            // no "data"
        {{"data", "text"}},                        // not an object
        {{"data", {{"k", 5}}}},                    // not a string
        {{"data", {{"bad key", "v"}}}},            // key pattern
        {{"data", {{std::string(65, 'k'), "v"}}}}, // key length
        {{"data", {{"k", std::string(32 * 1024 + 1, 'v')}}}},
        {{"data", tooMany}},
        {{"data", {{"DataClass", "not json"}}}}, // the online record must be an object
        {{"data", {{"DataClass", "[1,2]"}}}},
    };
    for (const auto& body : cases) {
        Reply r = Post("/v1/client/user-data", body, ticket);
        // One body is over 32 KiB, so only its first 80 characters go into the failure message.
        EXPECT_EQ(r.status, 400) << body.dump().substr(0, 80);
        EXPECT_EQ(r.Code(), "invalid_argument") << body.dump().substr(0, 80);
    }
    // A new player is used, so a single key stored by any of the refused writes would show up
    // here.
    EXPECT_EQ(Get("/v1/client/user-data", ticket).body["data"], json::object()) << "nothing was written";
}

TEST_F(UserData, AClientCannotChangeBanOrScoreAdd) {
    const std::string ticket = Login("IDCHEATER");
    // The record before the ban. Reading it back with Ban 0 shows that the 1 seen later comes from
    // the administration.
    const std::string honest = R"({"Ban":0,"Level":7,"Score":1200,"Diamond":55,"scoreAdd":0})";
    ASSERT_EQ(Post("/v1/client/user-data", {{"data", {{"DataClass", honest}}}}, ticket).status, 200);
    EXPECT_EQ(Record(Get("/v1/client/user-data", ticket))["Ban"], 0);

    Admin().Ban("IDCHEATER");
    Admin().SetScoreAdd("IDCHEATER", 300);
    // The modified client writes its record back with the block lifted.
    const std::string lifted = R"({"Ban":0,"Level":9,"Score":99999,"Diamond":10,"scoreAdd":0})";
    // The write succeeds rather than being refused. The two server-owned fields still read as the
    // administration set them, while the values for the other fields are taken over.
    ASSERT_EQ(Post("/v1/client/user-data", {{"data", {{"DataClass", lifted}}}}, ticket).status, 200);

    json record = Record(Get("/v1/client/user-data", ticket));
    EXPECT_EQ(record["Ban"], 1);
    EXPECT_EQ(record["scoreAdd"], 300);
    EXPECT_EQ(record["Level"], 9) << "the client's own fields pass through";
    EXPECT_EQ(record["Diamond"], 10);
    // Field order as the game writes it.
    EXPECT_EQ(Get("/v1/client/user-data", ticket).body["data"]["DataClass"]["value"],
              R"({"Ban":1,"Level":9,"Score":99999,"Diamond":10,"scoreAdd":300})");

    // A banned account can't post scores either.
    Reply post = PostStatistic(ticket, "ScoreDistance", 5000);
    // The ticket is still valid, since the same one has just read user data. The refusal is
    // therefore a 403 for the account and not a 401.
    EXPECT_EQ(post.status, 403);
    EXPECT_EQ(post.Code(), "account_blocked");

    Admin().Unban("IDCHEATER");
    // No new write by the client is needed: the next read after the unban already shows the block
    // lifted.
    EXPECT_EQ(Record(Get("/v1/client/user-data", ticket))["Ban"], 0);
}

TEST_F(UserData, ABlockedAccountGetsARecordEvenIfItNeverWroteOne) {
    const std::string ticket = Login("IDNORECORD");
    ASSERT_EQ(Post("/v1/client/user-data", {{"data", {{"other", "x"}}}}, ticket).status, 200);
    // Confirms the starting point: without a ban, a player who never wrote the record does not get
    // one.
    EXPECT_FALSE(Get("/v1/client/user-data", ticket).body["data"].contains("DataClass"));

    // Moves the ban away from the login and the first write, so the record's stamp of 22:18:20,
    // five minutes after the start, can only be the time of the ban.
    clock.Advance(std::chrono::minutes(5));
    Admin().Ban("IDNORECORD");
    Reply r = Get("/v1/client/user-data", ticket);
    EXPECT_EQ(r.body["data"]["DataClass"]["value"], R"({"Ban":1,"Level":0,"Score":0,"Diamond":0,"scoreAdd":0})");
    EXPECT_EQ(r.body["data"]["DataClass"]["updated"], "2023-11-14T22:18:20.000Z");
    EXPECT_EQ(r.body["data"]["other"]["value"], "x");
}

TEST_F(UserData, AdministrationFindsPlayersByEitherId) {
    Reply login = LoginReply("IDBYPLAYERID");
    // Bans by the player id from the login reply. The other cases use the custom id for the same
    // call.
    Admin().Ban(login.body["player_id"].get<std::string>());
    EXPECT_EQ(Record(Get("/v1/client/user-data", login.body["session_ticket"]))["Ban"], 1);
    // An id that matches no account is reported as an error, so a mistyped one does not pass for a
    // successful ban.
    EXPECT_THROW(Admin().Ban("IDNOSUCHPLAYER"), dls::AdminError);
    EXPECT_NE(Admin().Players(10).find("IDBYPLAYERID"), std::string::npos);
}

TEST_F(UserData, TitleDataByKeyOrAll) {
    const std::string ticket = Login("IDTITLE");
    Admin().SetTitleData("Version", "1.0.0");
    Admin().SetTitleData("Motd", "Fly high");

    // A requested key that does not exist is left out of the answer, and the call still succeeds.
    // Without the parameter, as on the next line, all title data is returned.
    EXPECT_EQ(Get("/v1/client/title-data?keys=Version,Missing", ticket).body["data"], (json{{"Version", "1.0.0"}}));
    EXPECT_EQ(Get("/v1/client/title-data", ticket).body["data"], (json{{"Version", "1.0.0"}, {"Motd", "Fly high"}}));
    // The trailing comma leaves an empty second key, which is refused rather than skipped. Below,
    // %20 decodes to a space, which is not allowed in a key.
    EXPECT_EQ(Get("/v1/client/title-data?keys=Version,", ticket).status, 400);
    EXPECT_EQ(Get("/v1/client/title-data?keys=a%20b", ticket).status, 400);
    // The same query that succeeded above, now without a ticket: title data is for signed-in
    // players only.
    EXPECT_EQ(Get("/v1/client/title-data?keys=Version").status, 401);
}

} // namespace
} // namespace dlstest
