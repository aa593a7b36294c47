// Limits every call shares: body size, JSON shape, the login rate limit,
// unknown calls, health and the schema version.
#include "ServerFixture.h"

#include <sqlite3.h>

namespace dlstest {
namespace {

using Safety = ServerFixture;

// The 413 must come from the byte count alone. The wrapper around the value is 17 bytes, 14 before
// it and 3 after, so 65536 - 17 letters make a body of exactly 64 KiB, and one letter more makes
// 65537 bytes, the smallest body that is too large.
TEST_F(Safety, BodiesOver64KiBAreRefusedWith413) {
    const std::string ticket = Login("IDBIGBODY");
    const std::string atLimit = "{\"data\":{\"k\":\"" + std::string(64 * 1024 - 17, 'v') + "\"}}";
    ASSERT_EQ(atLimit.size(), 64u * 1024);
    // Exactly 64 KiB is read (and refused for its value length, not its size).
    EXPECT_EQ(PostRaw("/v1/client/user-data", atLimit, ticket).status, 400);

    const std::string over = "{\"data\":{\"k\":\"" + std::string(64 * 1024 - 16, 'v') + "\"}}";
    Reply r = PostRaw("/v1/client/user-data", over, ticket);
    EXPECT_EQ(r.status, 413);
    EXPECT_EQ(r.Code(), "body_too_large");

    // Without a Content-Length (chunked) the limit holds as well.
    std::size_t sent = 0;
    // The provider is called again until it reports the end. It sends pieces of 4096 bytes, 20 in
    // all, so 80 KiB pass the limit without the size being announced. The bytes are not JSON
    // either, so a 413 rather than a 400 shows that size is judged before parsing.
    auto chunked = http->Post(
        "/v1/client/user-data", Auth(ticket),
        [&](std::size_t, httplib::DataSink& sink) {
            const std::string piece(4096, 'v');
            if (sent < 80 * 1024) {
                sink.write(piece.data(), piece.size());
                sent += piece.size();
            } else {
                sink.done();
            }
            return true;
        },
        "application/json");
    ASSERT_TRUE(chunked);
    EXPECT_EQ(chunked->status, 413);
}

TEST_F(Safety, MalformedJsonIsA400WithTheErrorShape) {
    const std::string ticket = Login("IDMALFORMED");
    // An array and a bare string are valid JSON, yet they get the same code as broken text,
    // because a request body has to be an object.
    for (const char* body : {"{", "", "[1,2]", "\"text\"", "{\"data\": {\"k\": \"v\"", "nul"}) {
        Reply r = PostRaw("/v1/client/user-data", body, ticket);
        EXPECT_EQ(r.status, 400) << body;
        EXPECT_EQ(r.Code(), "malformed_json") << body;
        EXPECT_TRUE(r.body["error"]["message"].is_string()) << body;
    }
    Reply login = PostRaw("/v1/client/login-custom-id", "{title_id: dragonlanes}");
    EXPECT_EQ(login.status, 400);
    EXPECT_EQ(login.Code(), "malformed_json");
}

TEST_F(Safety, UnknownCallsAnswerJson404) {
    // These calls carry no ticket, so an unknown path answers 404 and not 401. A wrong version
    // prefix counts as unknown too.
    for (const char* path : {"/", "/v1/client/nothing", "/v2/client/user-data"}) {
        Reply r = Get(path);
        EXPECT_EQ(r.status, 404) << path;
        EXPECT_EQ(r.Code(), "not_found") << path;
    }
}

TEST_F(Safety, HealthReportsTheDatabase) {
    Reply r = Get("/v1/health");
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.body["status"], "ok");
    EXPECT_EQ(r.body["database"], "ok");
    // A schema change has to raise this number together with the one in the fresh database case
    // below.
    EXPECT_EQ(r.body["schema_version"], 2);
}

class LoginFlood : public ServerFixture {
protected:
    dls::ServerOptions Configure(dls::ServerOptions o) override {
        o.loginLimit.burst = 5;
        o.loginLimit.perMinute = 6; // one more every 10 seconds
        return o;
    }
};

TEST_F(LoginFlood, AnAddressIsHeldToItsBurstThenItsRate) {
    // Each login uses another custom id, so only the shared address can use up the burst of 5. The
    // test clock stands still meanwhile, which keeps any allowance from coming back.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(LoginReply(Numbered("IDFLOOD", i)).status, 200) << i;
    Reply refused = LoginReply("IDFLOOD9");
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.Code(), "too_many_requests");
    // Stops the test here if the header is missing, since the next line dereferences the iterator.
    ASSERT_TRUE(refused.headers.count("Retry-After"));
    EXPECT_EQ(refused.headers.find("Retry-After")->second, "10");

    // Platform sign-ins draw on the same allowance (guessing secrets is a login flood too).
    EXPECT_EQ(Post("/v1/platform/sign-in", {{"account", "a"}, {"secret", "b"}}).status, 429);

    // Ten seconds at 6 a minute give back exactly one attempt, so one login passes and the next is
    // refused. The two refused calls above cost nothing, or this login would still have to wait.
    clock.Advance(std::chrono::seconds(10));
    EXPECT_EQ(LoginReply("IDFLOOD9").status, 200);
    EXPECT_EQ(LoginReply("IDFLOOD9").status, 429);
    // Other calls are not limited.
    EXPECT_EQ(Get("/v1/health").status, 200);
}

TEST(Schema, ADatabaseFromANewerServerIsRefused) {
    TempDir dir;
    const std::string path = dir.File("future.sqlite3");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // SQLite keeps user_version in the file itself, so the mark is still there when the server
    // opens the database. 99 only has to be above the current version.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    dls::ServerOptions options;
    options.port = 0;
    options.databasePath = path;
    dls::Server server(options);
    // The check belongs to Start: the constructor above has to succeed with the same options.
    EXPECT_THROW(server.Start(), dls::StoreError);
}

TEST(Schema, AFreshDatabaseIsCreatedAtTheCurrentVersionAndReopens) {
    TempDir dir;
    // The first run creates the file and the second opens it again. The store is destroyed at the
    // end of each run, while the directory outlives the loop.
    for (int run = 0; run < 2; ++run) {
        auto store = dls::OpenSqliteStore(dir.File("fresh.sqlite3"));
        const auto health = store->Health();
        EXPECT_TRUE(health.ok) << health.detail;
        EXPECT_EQ(health.schemaVersion, 2);
    }
}

} // namespace
} // namespace dlstest
