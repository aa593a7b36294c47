#pragma once
// Console — the studio's web console under /admin/: its page (built into the
// binary, ConsoleAssets.h) and its JSON calls under /admin/api/.
//
//   dls::Console console(store, clock, options);
//   if (dls::Console::Serves(req.path)) console.Handle(req, res);
//
// Staff sign in with a name and password made by `dragonlanes-server
// admin-user add NAME` (PBKDF2 hashes, Admin.h). A sign-in answers a session
// cookie (HttpOnly, SameSite=Strict, Path=/admin, Secure when the request
// came over TLS through the balancer) and a CSRF token; the cookie is a
// random ticket of its own kind (TicketKind::Staff), so neither a player's
// game ticket nor a platform ticket ever opens the console. Every call but
// the page and the sign-in needs the session; every change also needs the
// CSRF token in X-CSRF-Token. Sessions end after kSessionIdle without use or
// kSessionLifetime after the sign-in, whichever is first. Sign-ins are
// rate-limited per address and per staff name, in the database when the
// store shares limits between instances. Every change is written to the
// audit log with the staff name and the values before and after.
#include "server/Clock.h"
#include "server/HttpServer.h"
#include "server/RateLimiter.h"
#include "server/Server.h"
#include "server/Store.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace dls {

// The leaderboard season of a moment (UTC): season 1 ends on 31 October
// 2021 00:00, each later one 14 days after the one before; a moment on a
// boundary belongs to the season that ends there.
struct Season {
    int number = 1;
    std::int64_t endsMs = 0;
};
Season SeasonAt(std::int64_t nowMs);
// "ScoreDistance" for season 1, "ScoreDistance<n>" for the later ones.
std::string SeasonStatistic(int season);
// The season a statistic name belongs to; 0 when it is no season's.
int StatisticSeason(std::string_view statistic);

class Console {
public:
    static constexpr std::chrono::minutes kSessionIdle{30};
    static constexpr std::chrono::hours kSessionLifetime{12};
    static constexpr const char* kCookie = "dl_console";

    Console(Store& store, const Clock& clock, const ServerOptions& options);

    static bool Serves(std::string_view path) { return path == "/admin" || path.starts_with("/admin/"); }
    // Answers a request under /admin; never throws.
    void Handle(const HttpRequest& req, HttpResponse& res);

private:
    struct Session {
        std::string hash; // of the cookie's ticket
        std::int64_t staff = 0;
        std::string name;
        std::string csrf;
    };

    void ServePage(const HttpRequest& req, HttpResponse& res);
    void SignIn(const HttpRequest& req, HttpResponse& res);
    void SignOut(const HttpRequest& req, const Session& s, HttpResponse& res);
    void SessionInfo(const Session& s, HttpResponse& res);
    void Overview(HttpResponse& res);
    void Search(const HttpRequest& req, HttpResponse& res);
    void Player(const Account& account, HttpResponse& res);
    void Ban(const HttpRequest& req, const Session& s, const Account& account, bool banned, HttpResponse& res);
    void ScoreAdd(const HttpRequest& req, const Session& s, const Account& account, HttpResponse& res);
    void Board(const HttpRequest& req, HttpResponse& res);
    void TitleData(HttpResponse& res);
    void SetTitleData(const HttpRequest& req, const Session& s, const std::string& key, HttpResponse& res);
    void Audit(const HttpRequest& req, HttpResponse& res);
    void CloudSave(const std::string& platformAccount, HttpResponse& res);

    // The caller's session; throws 401 without a live one.
    Session Authenticate(const HttpRequest& req);
    // Throws 403 unless the request carries the session's CSRF token.
    static void CheckCsrf(const HttpRequest& req, const Session& s);
    void LimitSignIn(const std::string& bucket, RateLimiter& local, double burst, double perMinute);
    Account FindPlayer(const std::string& id);
    void Record(const Session& s, const std::string& action, const std::string& target, const std::string& before,
                const std::string& after);

    Store& store_;
    const Clock& clock_;
    const ServerOptions& options_;
    RateLimiter byAddress_;
    RateLimiter byName_;
    PasswordHash dummyPassword_; // verified against for unknown names, so timing tells nothing
};

} // namespace dls
