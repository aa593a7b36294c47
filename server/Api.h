#pragma once
// Api — the HTTP calls of version 1.
//
//   dls::Api api(store, clock, options);
//   api.Handle(request, response);     // on an HttpServer worker thread
//
// Each handler validates its input, checks the caller's ticket, calls the
// store and answers JSON; every failure becomes {"error": {"code", "message"}}
// with the fitting status (see server/API.md for each call).
#include "server/Clock.h"
#include "server/HttpServer.h"
#include "server/RateLimiter.h"
#include "server/Server.h"
#include "server/Store.h"

#include <atomic>
#include <cstdint>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace dls {

class Console;

class Api {
public:
    Api(Store& store, const Clock& clock, const ServerOptions& options);
    ~Api();
    // Routes a request to its call and fills the answer; never throws.
    void Handle(HttpRequest& req, HttpResponse& res);
    // The event thread's try: a top-of-board read whose ticket and page are
    // held in memory is answered here, byte for byte as Handle would; false
    // (nothing filled) for everything else.
    bool AnswerFromMemory(const HttpRequest& req, HttpResponse& res);
    // Writes the statistic posts counted since the last write (the console's
    // overview sums them over every instance); the server calls it before
    // closing the store.
    void FlushPostCount();

private:
    using Req = HttpRequest;
    using Res = HttpResponse;
    using Body = std::string;
    // One call: the request, its body (empty for GET) and the answer to fill.
    using Call = void (Api::*)(const Req&, const Body&, Res&);
    struct Route;

    void LoginCustomId(const Req& req, const Body& body, Res& res);
    void SetDisplayName(const Req& req, const Body& body, Res& res);
    void GetUserData(const Req& req, const Body& body, Res& res);
    void SetUserData(const Req& req, const Body& body, Res& res);
    void PostStatistics(const Req& req, const Body& body, Res& res);
    void GetLeaderboard(const Req& req, const Body& body, Res& res);
    void GetLeaderboardAround(const Req& req, const Body& body, Res& res);
    void GetTitleData(const Req& req, const Body& body, Res& res);
    void PlatformSignIn(const Req& req, const Body& body, Res& res);
    void GetSavedGame(const Req& req, const Body& body, Res& res);
    void CommitSavedGame(const Req& req, const Body& body, Res& res);
    void ReportAchievement(const Req& req, const Body& body, Res& res);
    void Health(const Req& req, const Body& body, Res& res);

    // The subject (account or platform account) of the request's ticket.
    std::int64_t Authenticate(const HttpRequest& req, TicketKind kind);
    void LimitLogins(const HttpRequest& req);
    void PruneTicketsNow(std::int64_t nowMs);
    // Counts an answered post; writes the count at most every few seconds.
    void CountPost(std::int64_t nowMs);

    // The ticket's hash when the header has the form of one.
    static std::optional<std::string> TicketHash(const HttpRequest& req);
    // Top pages as sent, by statistic, start and max, with the board version
    // they were rendered from (Store::TopVersion).
    struct RenderedPage {
        std::uint64_t version;
        std::shared_ptr<const std::string> body;
    };
    static std::string PageKey(const std::string& statistic, std::int64_t start, int max);

    Store& store_;
    std::mutex pagesMutex_;
    std::unordered_map<std::string, RenderedPage> pages_;
    const Clock& clock_;
    const ServerOptions& options_;
    RateLimiter logins_;
    std::atomic<std::int64_t> lastPruneMs_{0};
    PasswordHash dummySecret_; // verified against for unknown accounts, so timing tells nothing
    std::atomic<std::int64_t> postsCounted_{0};
    std::atomic<std::int64_t> postsWrittenMs_{0};
    std::unique_ptr<Console> console_;
};

} // namespace dls
