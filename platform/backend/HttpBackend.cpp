/*
 * Turns the game's backend calls into JSON requests and the JSON answers back into engine types.
 * Each method builds a path or body and passes it to client_ with a parse function, which runs on
 * the worker thread; the result or the error then reaches the caller's callback on the main
 * thread. Login is the one call sent without a ticket, and its parse stores the ticket that the
 * others send.
 */
#include "platform/backend/HttpBackend.h"

namespace plat {
namespace {

using json = nlohmann::json;

// Shared by both leaderboard calls. at() throws on a missing field and get on a wrong type, and
// JsonServiceClient::Answer turns that into a "bad_response" error, so one malformed row fails the
// whole call instead of giving a partial list. An empty "entries" gives an empty list.
std::vector<eng::LeaderboardRow> ParseEntries(const json& body) {
    std::vector<eng::LeaderboardRow> rows;
    for (const auto& e : body.at("entries")) {
        eng::LeaderboardRow row;
        row.position = e.at("position").get<std::int64_t>();
        row.playerId = e.at("player_id").get<std::string>();
        row.displayName = e.at("display_name").get<std::string>();
        row.value = e.at("value").get<std::int32_t>();
        rows.push_back(std::move(row));
    }
    return rows;
}

// Result type for calls whose answer carries nothing the caller needs, since Call must have some T
// to pass from parse to onSuccess.
struct Nothing {};

} // namespace

// client_ is built from config_, not from the parameter, which has already been moved from. This
// depends on config_ being declared before client_ in the class, because members are initialised
// in that order.
HttpBackend::HttpBackend(BackendConfig config, eng::MainThreadQueue& mainThread)
    : config_(std::move(config)),
      client_({config_.address, config_.timeouts, {"not_logged_in", "log in before this call", 0}}, mainThread) {}

HttpBackend::~HttpBackend() = default;

void HttpBackend::LoginWithCustomId(const std::string& customId, bool createAccount,
                                    std::function<void(const eng::BackendLogin&)> onSuccess,
                                    eng::ErrorCallback onError) {
    json body = {{"title_id", config_.titleId}, {"custom_id", customId}, {"create_account", createAccount}};
    client_.Call<eng::BackendLogin>(
        "POST", "/v1/client/login-custom-id", std::move(body), Bearer::None,
        [this](const json& r) {
            // All fields are read before the ticket is set, so an answer lacking one of them
            // throws first and leaves the ticket held until then unchanged.
            eng::BackendLogin login{r.at("player_id").get<std::string>(), r.at("newly_created").get<bool>()};
            // Parsing runs on the worker, so the ticket is in place before
            // any call queued after this one goes out.
            client_.SetTicket(r.at("session_ticket").get<std::string>());
            return login;
        },
        std::move(onSuccess), std::move(onError));
}

void HttpBackend::UpdateDisplayName(const std::string& displayName, eng::DoneCallback onSuccess,
                                    eng::ErrorCallback onError) {
    // The answer's fields are ignored, but the worker still demands a 2xx status and a JSON object
    // before this counts as success.
    client_.Call<Nothing>(
        "POST", "/v1/client/display-name", json{{"display_name", displayName}}, Bearer::Ticket,
        [](const json&) { return Nothing{}; },
        [onSuccess = std::move(onSuccess)](const Nothing&) {
            // The wrapping lambda is never an empty function, so Answer's own check can't catch an
            // empty onSuccess; it has to be tested here.
            if (onSuccess) onSuccess();
        },
        std::move(onError));
}

void HttpBackend::GetUserData(std::function<void(const std::map<std::string, eng::UserDataRecord>&)> onSuccess,
                              eng::ErrorCallback onError) {
    using Data = std::map<std::string, eng::UserDataRecord>;
    client_.Call<Data>(
        "GET", "/v1/client/user-data", std::nullopt, Bearer::Ticket,
        [](const json& r) {
            // A record without "value" or "updated" throws and fails the whole call. An empty
            // "data" object is a success with an empty map.
            Data data;
            for (const auto& [key, v] : r.at("data").items())
                data[key] = eng::UserDataRecord{v.at("value").get<std::string>(), v.at("updated").get<std::string>()};
            return data;
        },
        std::move(onSuccess), std::move(onError));
}

void HttpBackend::UpdateUserData(const std::map<std::string, std::string>& data, eng::DoneCallback onSuccess,
                                 eng::ErrorCallback onError) {
    // Starting from an explicit object makes an empty map go out as {"data": {}}; a
    // default-constructed json would be sent as null.
    json values = json::object();
    for (const auto& [key, value] : data) values[key] = value;
    client_.Call<Nothing>(
        "POST", "/v1/client/user-data", json{{"data", values}}, Bearer::Ticket, [](const json&) { return Nothing{}; },
        [onSuccess = std::move(onSuccess)](const Nothing&) {
            if (onSuccess) onSuccess();
        },
        std::move(onError));
}

void HttpBackend::UpdateStatistics(const std::vector<eng::StatisticUpdate>& statistics,
                                   std::function<void(const std::vector<eng::StatisticUpdate>&)> onSuccess,
                                   eng::ErrorCallback onError) {
    // An explicit array, so that no statistics are sent as [] and not null. Entries keep the
    // caller's order, and a name given twice is sent twice.
    json list = json::array();
    for (const auto& s : statistics) list.push_back({{"name", s.name}, {"value", s.value}});
    using Kept = std::vector<eng::StatisticUpdate>;
    client_.Call<Kept>(
        "POST", "/v1/client/statistics", json{{"statistics", list}}, Bearer::Ticket,
        [](const json& r) {
            // The list handed to onSuccess is read from the answer, not copied from the request,
            // so callers see the values the service reports.
            Kept kept;
            for (const auto& s : r.at("statistics"))
                kept.push_back({s.at("name").get<std::string>(), s.at("value").get<std::int32_t>()});
            return kept;
        },
        std::move(onSuccess), std::move(onError));
}

void HttpBackend::GetLeaderboard(const std::string& statistic, int start, int max,
                                 std::function<void(const std::vector<eng::LeaderboardRow>&)> onSuccess,
                                 eng::ErrorCallback onError) {
    // Only the statistic name needs encoding, as the numbers are plain digits. "High Score", 0 and
    // 10 give "?statistic=High%20Score&start=0&max=10". start and max go out as given, with no
    // range check here.
    const std::string path = "/v1/client/leaderboard?statistic=" + UrlEncode(statistic) +
                             "&start=" + std::to_string(start) + "&max=" + std::to_string(max);
    client_.Call<std::vector<eng::LeaderboardRow>>("GET", path, std::nullopt, Bearer::Ticket, ParseEntries, std::move(onSuccess),
                                           std::move(onError));
}

void HttpBackend::GetLeaderboardAroundPlayer(const std::string& statistic, int max,
                                             std::function<void(const std::vector<eng::LeaderboardRow>&)> onSuccess,
                                             eng::ErrorCallback onError) {
    const std::string path =
        "/v1/client/leaderboard-around-player?statistic=" + UrlEncode(statistic) + "&max=" + std::to_string(max);
    client_.Call<std::vector<eng::LeaderboardRow>>("GET", path, std::nullopt, Bearer::Ticket, ParseEntries, std::move(onSuccess),
                                           std::move(onError));
}

void HttpBackend::GetTitleData(const std::vector<std::string>& keys,
                               std::function<void(const std::map<std::string, std::string>&)> onSuccess,
                               eng::ErrorCallback onError) {
    std::string path = "/v1/client/title-data";
    // With no keys the query is left off entirely, not sent as an empty "keys=".
    if (!keys.empty()) {
        path += "?keys=";
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i > 0) path += ',';
            // Each key is encoded by itself and the separating commas are not, so a comma within a
            // key becomes %2C and stays distinct from a separator: "a b" and "c,d" give
            // "?keys=a%20b,c%2Cd".
            path += UrlEncode(keys[i]);
        }
    }
    using Data = std::map<std::string, std::string>;
    client_.Call<Data>(
        "GET", path, std::nullopt, Bearer::Ticket,
        [](const json& r) {
            Data data;
            // Values must be JSON strings; a number or nested object throws here and the call
            // reports "bad_response".
            for (const auto& [key, v] : r.at("data").items()) data[key] = v.get<std::string>();
            return data;
        },
        std::move(onSuccess), std::move(onError));
}

} // namespace plat
