#pragma once
// ServerFixture — a real dls::Server on a loopback port with a fresh SQLite
// file in a temporary directory, a manual clock and a small JSON client.
//
//   TEST_F(ServerFixture, Something) {
//       std::string ticket = Login("IDPLAYER1");
//       Reply r = Post("/v1/client/statistics", {{"statistics", ...}}, ticket);
//       EXPECT_EQ(r.status, 200);
//   }
#include "server/Admin.h"
#include "server/Server.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace dlstest {

using json = nlohmann::json;

struct Reply {
    int status = 0;
    json body;
    httplib::Headers headers;
    std::string Code() const { return body.contains("error") ? body["error"].value("code", "") : ""; }
};

// A directory under the system's temp dir, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dls-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// prefix followed by n in decimal. (Appending sidesteps a false -Wrestrict
// of GCC 12 on "literal" + std::string at -O3.)
inline std::string Numbered(std::string prefix, long long n) {
    prefix += std::to_string(n);
    return prefix;
}

inline constexpr std::int64_t kStartMs = 1'700'000'000'000; // 2023-11-14T22:13:20Z

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override { StartServer(Configure(DefaultOptions())); }
    void TearDown() override { StopServer(); }

    // Tests that need other options override this.
    virtual dls::ServerOptions Configure(dls::ServerOptions options) { return options; }

    dls::ServerOptions DefaultOptions() {
        dls::ServerOptions o;
        o.port = 0;
        o.databasePath = dir.File("backend.sqlite3");
        o.threads = 16;
        o.clock = &clock;
        o.secretIterations = 1000; // keeps the tests quick; the default is 600000
        o.loginLimit.burst = 1000; // the flood test sets its own
        return o;
    }

    void StartServer(dls::ServerOptions options) {
        server = std::make_unique<dls::Server>(options);
        server->Start();
        http = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        http->set_read_timeout(30);
    }
    void StopServer() {
        http.reset();
        if (server) server->Stop();
        server.reset();
    }

    dls::Admin Admin() { return dls::Admin(server->GetStore(), clock, 1000); }

    static Reply ToReply(const httplib::Result& r) {
        Reply out;
        if (!r) return out;
        out.status = r->status;
        out.headers = r->headers;
        out.body = json::parse(r->body, nullptr, false);
        return out;
    }
    static httplib::Headers Auth(const std::string& ticket) {
        if (ticket.empty()) return {};
        return {{"Authorization", "Bearer " + ticket}};
    }

    Reply Get(const std::string& path, const std::string& ticket = "") {
        return ToReply(http->Get(path.c_str(), Auth(ticket)));
    }
    Reply Post(const std::string& path, const json& body, const std::string& ticket = "") {
        return ToReply(http->Post(path.c_str(), Auth(ticket), body.dump(), "application/json"));
    }
    Reply PostRaw(const std::string& path, const std::string& body, const std::string& ticket = "") {
        return ToReply(http->Post(path.c_str(), Auth(ticket), body, "application/json"));
    }
    Reply Put(const std::string& path, const json& body, const std::string& ticket = "") {
        return ToReply(http->Put(path.c_str(), Auth(ticket), body.dump(), "application/json"));
    }

    Reply LoginReply(const std::string& customId, bool create = true) {
        return Post("/v1/client/login-custom-id",
                    {{"title_id", "dragonlanes"}, {"custom_id", customId}, {"create_account", create}});
    }
    std::string Login(const std::string& customId) {
        Reply r = LoginReply(customId);
        EXPECT_EQ(r.status, 200) << r.body.dump();
        return r.body.value("session_ticket", "");
    }
    Reply PostStatistic(const std::string& ticket, const std::string& name, std::int64_t value) {
        return Post("/v1/client/statistics", {{"statistics", {{{"name", name}, {"value", value}}}}}, ticket);
    }
    // Creates a platform account and signs it in; returns the platform ticket.
    std::string PlatformTicket(const std::string& account) {
        const std::string secret = Admin().AddPlatformAccount(account);
        Reply r = Post("/v1/platform/sign-in", {{"account", account}, {"secret", secret}});
        EXPECT_EQ(r.status, 200) << r.body.dump();
        return r.body.value("platform_ticket", "");
    }

    TempDir dir;
    dls::ManualClock clock{kStartMs};
    std::unique_ptr<dls::Server> server;
    std::unique_ptr<httplib::Client> http;
};

} // namespace dlstest
