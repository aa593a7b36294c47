// Platform sign-in, saved games with the conflict rule, achievements.
#include "ServerFixture.h"

#include "server/Crypto.h"

#include <fstream>
#include <iterator>

namespace dlstest {
namespace {

using Platform = ServerFixture;

// The length is passed along with the pointer, so zero bytes inside the text are encoded too.
std::string B64(const std::string& text) {
    return dls::Base64Encode(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Builds a commit body. The base version is the stored version the device started from, with 0 for
// a first save; it decides whether the commit counts as a conflict.
json Commit(const std::string& data, std::int64_t playedMs, std::int64_t baseVersion) {
    return {{"data_base64", B64(data)},
            {"played_time_ms", playedMs},
            {"description", "Saved game at 14.11.2023 22:13"},
            {"base_version", baseVersion}};
}

TEST_F(Platform, SignInChecksTheSecretAndStoresOnlyItsHash) {
    const std::string secret = Admin().AddPlatformAccount("phone-1");
    // Adding the name again must throw, not replace the secret of the existing account.
    EXPECT_THROW(Admin().AddPlatformAccount("phone-1"), dls::AdminError);

    Reply ok = Post("/v1/platform/sign-in", {{"account", "phone-1"}, {"secret", secret}});
    ASSERT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body["platform_ticket"].get<std::string>().size(), 43u);

    // A wrong secret and an unknown account give the same status and code, so the answer doesn't
    // tell which account names exist.
    Reply wrong = Post("/v1/platform/sign-in", {{"account", "phone-1"}, {"secret", secret + "x"}});
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(wrong.Code(), "bad_credentials");
    Reply unknown = Post("/v1/platform/sign-in", {{"account", "phone-2"}, {"secret", secret}});
    EXPECT_EQ(unknown.status, 401);
    EXPECT_EQ(unknown.Code(), "bad_credentials");
    // The space makes the account name malformed, so this is a 400 and not a failed sign-in.
    EXPECT_EQ(Post("/v1/platform/sign-in", {{"account", "phone 1"}, {"secret", secret}}).status, 400);

    // A platform ticket is no session ticket.
    EXPECT_EQ(Get("/v1/client/user-data", ok.body["platform_ticket"]).status, 401);

    // The file is read after the server has stopped, because with a write-ahead log recent rows
    // may not be in the main file while the database is open.
    StopServer();
    std::ifstream file(dir.File("backend.sqlite3"), std::ios::binary);
    // Stream buffer iterators copy every byte, whitespace included, so the search covers the whole
    // file.
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(bytes.find(secret), std::string::npos);
}

TEST_F(Platform, SavedGameCommitAndRead) {
    const std::string ticket = PlatformTicket("phone-rw");
    Reply missing = Get("/v1/platform/saved-games/manifest", ticket);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.Code(), "not_found");

    // The explicit length keeps the zero byte and what follows; built from the pointer alone, the
    // string would end after 14 characters. The count is 14 + 1 + 1 + 7 = 23.
    const std::string bytes("KEY14CHARSKEY1\0\xff binary", 23);
    // Nothing is stored yet, so base version 0 matches and the save becomes version 1 without a
    // conflict.
    Reply first = Put("/v1/platform/saved-games/manifest", Commit(bytes, 30000, 0), ticket);
    ASSERT_EQ(first.status, 200) << first.body.dump();
    EXPECT_EQ(first.body["kept"], "incoming");
    EXPECT_EQ(first.body["conflict"], false);
    EXPECT_EQ(first.body["version"], 1);

    Reply read = Get("/v1/platform/saved-games/manifest", ticket);
    ASSERT_EQ(read.status, 200);
    EXPECT_EQ(read.body["data_base64"], B64(bytes));
    EXPECT_EQ(read.body["played_time_ms"], 30000);
    EXPECT_EQ(read.body["description"], "Saved game at 14.11.2023 22:13");
    // The commit carries no modified time; the server adds it.
    EXPECT_EQ(read.body["modified"], "2023-11-14T22:13:20.000Z");
    EXPECT_EQ(read.body["version"], 1);

    // The next commit made from version 1 simply follows it.
    Reply second = Put("/v1/platform/saved-games/manifest", Commit("later", 20000, 1), ticket);
    EXPECT_EQ(second.body["kept"], "incoming");
    EXPECT_EQ(second.body["conflict"], false);
    EXPECT_EQ(second.body["version"], 2);

    // Saved games belong to their platform account.
    EXPECT_EQ(Get("/v1/platform/saved-games/manifest", PlatformTicket("phone-other")).status, 404);
}

// After two commits the stored copy is version 2 with 5000 ms played, and every later commit from
// version 1 is a conflict. 4000 loses, 5000 ties and loses, and 9000 wins and becomes version 3. A
// lost commit doesn't raise the version.
TEST_F(Platform, ConflictingCommitKeepsTheLongestPlayedCopy) {
    const std::string ticket = PlatformTicket("phone-conflict");
    ASSERT_EQ(Put("/v1/platform/saved-games/manifest", Commit("v1", 1000, 0), ticket).status, 200);
    ASSERT_EQ(Put("/v1/platform/saved-games/manifest", Commit("device A", 5000, 1), ticket).status, 200); // v2

    // Device B also started from version 1 but played less: the stored copy stays.
    Reply shorter = Put("/v1/platform/saved-games/manifest", Commit("device B", 4000, 1), ticket);
    ASSERT_EQ(shorter.status, 200);
    EXPECT_EQ(shorter.body["kept"], "stored");
    EXPECT_EQ(shorter.body["conflict"], true);
    EXPECT_EQ(shorter.body["version"], 2);
    // The reply carries the winning data, so the losing device can take it over without a second
    // read.
    EXPECT_EQ(shorter.body["data_base64"], B64("device A"));

    // Equal played time keeps the stored copy too.
    EXPECT_EQ(Put("/v1/platform/saved-games/manifest", Commit("device B", 5000, 1), ticket).body["kept"], "stored");

    // Device B with more play wins, and becomes version 3.
    Reply longer = Put("/v1/platform/saved-games/manifest", Commit("device B", 9000, 1), ticket);
    EXPECT_EQ(longer.body["kept"], "incoming");
    EXPECT_EQ(longer.body["conflict"], true);
    EXPECT_EQ(longer.body["version"], 3);
    EXPECT_EQ(Get("/v1/platform/saved-games/manifest", ticket).body["data_base64"], B64("device B"));

    // A base version never handed out is refused.
    EXPECT_EQ(Put("/v1/platform/saved-games/manifest", Commit("future", 1, 7), ticket).status, 400);
}

TEST_F(Platform, SavedGameInputIsValidated) {
    const std::string ticket = PlatformTicket("phone-bad");
    // Each body starts as a valid commit and gets one fault, so a 400 can be put down to that
    // fault.
    json noData = Commit("x", 1, 0);
    noData.erase("data_base64");
    json badBase64 = Commit("x", 1, 0);
    badBase64["data_base64"] = "not base64!";
    json negativeTime = Commit("x", -1, 0);
    json floatTime = Commit("x", 1, 0);
    floatTime["played_time_ms"] = 1.5;
    json longDescription = Commit("x", 1, 0);
    longDescription["description"] = std::string(513, 'd');
    // One byte over the limit of 48128. Both sizes encode to 64172 base64 characters, so only a
    // check on the decoded length can tell this save from the largest allowed one.
    json tooBig = Commit(std::string(47 * 1024 + 1, 'z'), 1, 0);
    for (const json& body : {noData, badBase64, negativeTime, floatTime, longDescription}) {
        EXPECT_EQ(Put("/v1/platform/saved-games/manifest", body, ticket).status, 400) << body.dump().substr(0, 80);
    }
    // The data limit sits below the body limit, so a save just too big gets a
    // clear 400 while the largest allowed one still fits in a body.
    EXPECT_EQ(Put("/v1/platform/saved-games/manifest", tooBig, ticket).status, 400);
    EXPECT_EQ(Put("/v1/platform/saved-games/manifest", Commit(std::string(47 * 1024, 'z'), 1, 0), ticket).status, 200);
    // The %20 decodes to a space, which a save name can't contain.
    EXPECT_EQ(Put("/v1/platform/saved-games/bad%20name", Commit("x", 1, 0), ticket).status, 400);
    EXPECT_EQ(Get("/v1/platform/saved-games/manifest").status, 401);
}

TEST_F(Platform, AchievementProgressKeepsTheMaximum) {
    const std::string ticket = PlatformTicket("phone-ach");
    struct Step {
        double reported;
        double kept;
        bool unlocked;
    };
    // The lower report of 25 after 50 changes nothing, and the achievement unlocks once the kept
    // value reaches 100.
    for (const Step s : {Step{25, 25, false}, Step{50, 50, false}, Step{25, 50, false}, Step{100, 100, true}}) {
        Reply r = Post("/v1/platform/achievements/ach_rich_dragon/progress", {{"percent", s.reported}}, ticket);
        ASSERT_EQ(r.status, 200);
        // Comparing doubles exactly works because these whole numbers have exact representations.
        EXPECT_EQ(r.body["percent"].get<double>(), s.kept);
        EXPECT_EQ(r.body["unlocked"].get<bool>(), s.unlocked);
    }
    // The percentage has to be a number from 0 to 100: the first two are just outside that range,
    // and a string or null is refused even where the text looks like a number.
    for (const json& bad : {json(-1), json(100.5), json("50"), json(nullptr)}) {
        EXPECT_EQ(Post("/v1/platform/achievements/ach/progress", {{"percent", bad}}, ticket).status, 400) << bad;
    }
    EXPECT_EQ(Post("/v1/platform/achievements/ach/progress", {{"percent", 10}}).status, 401);
}

} // namespace
} // namespace dlstest
