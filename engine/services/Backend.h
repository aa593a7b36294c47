#pragma once
// Backend — the game backend as the game sees it: accounts, user data,
// statistics and leaderboards, title data.
//
//   eng::Backend& backend = ...;                 // platform/backend makes one
//   backend.LoginWithCustomId(id, /*createAccount=*/true,
//       [](const eng::BackendLogin& login) { /* main thread */ },
//       [](const eng::ServiceError& e) { eng::Log::Warning(e.code + ": " + e.message); });
//   backend.GetLeaderboard("ScoreDistance", 0, 50, onRows, onError);
//
// Every call is asynchronous: it returns at once, and exactly one of its two
// callbacks runs later, on the game's main thread (through the main-thread
// queue the implementation was given), never inside the call itself. Calls
// are answered in the order they were made. Calls other than the login act on
// the account of the last successful login; made before any, they fail with
// code "not_logged_in".
//
// Error codes: the service's own ("invalid_ticket", "expired_ticket",
// "account_blocked", "invalid_argument", ...; see server/API.md), or the
// transport's: "connection_failed" (no answer: server down, refused, DNS),
// "timeout" (no complete answer in time), "bad_response" (an answer that
// isn't the API's JSON).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

struct ServiceError {
    std::string code;
    std::string message;
    int httpStatus = 0; // 0 when no answer arrived
};

using ErrorCallback = std::function<void(const ServiceError&)>;
using DoneCallback = std::function<void()>;

struct BackendLogin {
    std::string playerId;
    bool newlyCreated = false;
};

struct UserDataRecord {
    std::string value;
    std::string updated; // ISO-8601, UTC
};

struct StatisticUpdate {
    std::string name; // [A-Za-z0-9_]{1,64}
    std::int32_t value = 0;
};

struct LeaderboardRow {
    std::int64_t position = 0; // from 0
    std::string playerId;
    std::string displayName;
    std::int32_t value = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Logs in with the account of `customId`, creating it when asked.
    virtual void LoginWithCustomId(const std::string& customId, bool createAccount,
                                   std::function<void(const BackendLogin&)> onSuccess, ErrorCallback onError) = 0;
    virtual void UpdateDisplayName(const std::string& displayName, DoneCallback onSuccess, ErrorCallback onError) = 0;
    // All of the account's user data, by key.
    virtual void GetUserData(std::function<void(const std::map<std::string, UserDataRecord>&)> onSuccess,
                             ErrorCallback onError) = 0;
    // Writes the given keys (others keep their values).
    virtual void UpdateUserData(const std::map<std::string, std::string>& data, DoneCallback onSuccess,
                                ErrorCallback onError) = 0;
    // Posts statistic values; the backend keeps the highest ever posted and
    // answers with the kept values.
    virtual void UpdateStatistics(const std::vector<StatisticUpdate>& statistics,
                                  std::function<void(const std::vector<StatisticUpdate>&)> onSuccess,
                                  ErrorCallback onError) = 0;
    // Entries from position `start`, highest value first, at most `max` (1 to 100).
    virtual void GetLeaderboard(const std::string& statistic, int start, int max,
                                std::function<void(const std::vector<LeaderboardRow>&)> onSuccess,
                                ErrorCallback onError) = 0;
    // Up to `max` entries around the player's own (empty when it has none).
    virtual void GetLeaderboardAroundPlayer(const std::string& statistic, int max,
                                            std::function<void(const std::vector<LeaderboardRow>&)> onSuccess,
                                            ErrorCallback onError) = 0;
    // Title data values by key; all title data when `keys` is empty.
    virtual void GetTitleData(const std::vector<std::string>& keys,
                              std::function<void(const std::map<std::string, std::string>&)> onSuccess,
                              ErrorCallback onError) = 0;

    // True after a successful login (until a call reports the ticket expired).
    virtual bool IsLoggedIn() const = 0;
};

} // namespace eng
