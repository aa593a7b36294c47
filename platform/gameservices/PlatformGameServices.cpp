/*
 * Turns sign-in, saved-game and achievement calls into JSON requests on client_, each paired with
 * a function that builds the typed result from the reply. SignIn stores the ticket that the other
 * requests go out with, so it has to succeed first. The reply readers use at() and get(), which
 * throw on a missing or mistyped field.
 */
#include "platform/gameservices/PlatformGameServices.h"

#include "engine/codec/Base64.h"

#include <utility>

namespace plat {
namespace {

using json = nlohmann::json;

struct Nothing {};

std::vector<std::uint8_t> DecodeData(const json& r) {
    auto data = eng::base64::Decode(r.at("data_base64").get<std::string>());
    // Throws as the JSON accessors do, so undecodable bytes and a missing field leave the reply
    // reader the same way.
    if (!data) throw std::runtime_error("data_base64 is not Base64");
    return std::move(*data);
}

// Everything of a stored game the service sends back, but its bytes.
eng::SavedGame ParseSavedGameHeader(const std::string& name, const json& r) {
    // The data field is left to the caller, because a commit may already hold the bytes while an
    // open has to decode them.
    eng::SavedGame game;
    game.name = name;
    game.exists = true;
    game.playedTimeMs = r.at("played_time_ms").get<std::int64_t>();
    game.description = r.at("description").get<std::string>();
    game.modified = r.at("modified").get<std::string>();
    game.version = r.at("version").get<std::int64_t>();
    return game;
}

} // namespace

// client_ is built from config_, not from the moved-from parameter, so config_ must stay declared
// before client_.
PlatformGameServices::PlatformGameServices(GameServicesConfig config, eng::MainThreadQueue& mainThread)
    : config_(std::move(config)),
      client_({config_.address, config_.timeouts, {"not_signed_in", "sign in to the game services first", 0}},
              mainThread) {}

// Members go in reverse order: client_ is destroyed while config_, which the sign-in body function
// reads through this, still exists.
PlatformGameServices::~PlatformGameServices() = default;

void PlatformGameServices::SignIn(eng::DoneCallback onSuccess, eng::ErrorCallback onError) {
    // The body comes from a function, not a ready value, because the account may not be known
    // until makeAccount has filled it in.
    client_.CallMadeBody<Nothing>(
        "POST", "/v1/platform/sign-in",
        [this]() -> JsonServiceClient::MadeBody {
            // The exchange empties makeAccount before calling it, so a later sign-in reuses the
            // account it gave. When it returns false the account is cleared, even a configured
            // one, and later sign-ins end in "no_account" too.
            if (config_.makeAccount && !std::exchange(config_.makeAccount, nullptr)(config_.account, config_.secret))
                config_.account.clear();
            if (config_.account.empty())
                return eng::ServiceError{"no_account", "there is no platform account to sign in with", 0};
            return json{{"account", config_.account}, {"secret", config_.secret}};
        },
        Bearer::None,
        [this](const json& r) {
            // Runs before onSuccess, which needs this function's result, so a success callback can
            // go straight on to calls that need the ticket.
            client_.SetTicket(r.at("platform_ticket").get<std::string>());
            return Nothing{};
        },
        [onSuccess = std::move(onSuccess)](const Nothing&) {
            if (onSuccess) onSuccess();
        },
        std::move(onError));
}

void PlatformGameServices::OpenSavedGame(const std::string& name, std::function<void(const eng::SavedGame&)> onSuccess,
                                         eng::ErrorCallback onError) {
    // This reader takes the whole JsonReply, not just the body, because one kind of failed reply
    // has to become a successful result. Both status and code must match: a 404 with another code
    // stays a failure and doesn't pass for a fresh save.
    client_.Call<eng::SavedGame>(
        "GET", "/v1/platform/saved-games/" + UrlEncode(name), std::nullopt, Bearer::Ticket,
        [name](const JsonReply& r) -> std::optional<eng::SavedGame> {
            // A name never committed opens as an empty game, version 0.
            if (!r.ok && r.error.httpStatus == 404 && r.error.code == "not_found") {
                eng::SavedGame empty;
                empty.name = name;
                return empty;
            }
            if (!r.ok) return std::nullopt;
            eng::SavedGame game = ParseSavedGameHeader(name, r.body);
            game.data = DecodeData(r.body);
            return game;
        },
        std::move(onSuccess), std::move(onError));
}

void PlatformGameServices::CommitSavedGame(const std::string& name, const eng::SavedGameUpdate& update,
                                           std::function<void(const eng::SavedGameCommitted&)> onSuccess,
                                           eng::ErrorCallback onError) {
    // The body is built before the call returns, so the caller's update need not outlive it.
    // base_version names the version this save was built on.
    json body = {{"data_base64", eng::base64::Encode(update.data)},
                 {"played_time_ms", update.playedTimeMs},
                 {"description", update.description},
                 {"base_version", update.baseVersion}};
    client_.Call<eng::SavedGameCommitted>(
        "PUT", "/v1/platform/saved-games/" + UrlEncode(name), std::move(body), Bearer::Ticket,
        [name, data = update.data](const json& r) {
            eng::SavedGameCommitted c;
            c.conflict = r.at("conflict").get<bool>();
            c.keptIncoming = r.at("kept").get<std::string>() == "incoming";
            c.game = ParseSavedGameHeader(name, r);
            // When the service kept the incoming save, the bytes come from that copy and
            // data_base64 isn't read. Otherwise the reply must carry the bytes of the game that
            // was kept. Either way the other fields come from the reply.
            c.game.data = c.keptIncoming ? data : DecodeData(r);
            return c;
        },
        std::move(onSuccess), std::move(onError));
}

void PlatformGameServices::ReportAchievementProgress(const std::string& achievementId, double percent,
                                                     std::function<void(double)> onSuccess,
                                                     eng::ErrorCallback onError) {
    client_.Call<double>(
        "POST", "/v1/platform/achievements/" + UrlEncode(achievementId) + "/progress", json{{"percent", percent}}, Bearer::Ticket,
        [](const json& r) { return r.at("percent").get<double>(); },
        std::move(onSuccess), std::move(onError));
}

} // namespace plat
