#include "platform/gameservices/PlatformGameServices.h"

#include "engine/codec/Base64.h"

namespace plat {
namespace {

using json = nlohmann::json;

struct Nothing {};

eng::SavedGame ParseSavedGame(const std::string& name, const json& r) {
    eng::SavedGame game;
    game.name = name;
    game.exists = true;
    auto data = eng::base64::Decode(r.at("data_base64").get<std::string>());
    if (!data) throw std::runtime_error("data_base64 is not Base64");
    game.data = std::move(*data);
    game.playedTimeMs = r.at("played_time_ms").get<std::int64_t>();
    game.description = r.at("description").get<std::string>();
    game.modified = r.at("modified").get<std::string>();
    game.version = r.at("version").get<std::int64_t>();
    return game;
}

} // namespace

PlatformGameServices::PlatformGameServices(GameServicesConfig config, eng::MainThreadQueue& mainThread)
    : config_(std::move(config)),
      mainThread_(mainThread),
      worker_(std::make_unique<JsonHttpWorker>(config_.baseUrl, config_.timeouts)) {}

PlatformGameServices::~PlatformGameServices() {
    alive_->store(false);
    worker_.reset();
}

template <class T>
void PlatformGameServices::Send(std::string method, std::string path, std::optional<json> body, bool authorized,
                                std::function<std::optional<T>(const JsonReply&)> parse,
                                std::function<void(const T&)> onSuccess, eng::ErrorCallback onError) {
    worker_->Enqueue([this, method = std::move(method), path = std::move(path), body = std::move(body), authorized,
                      parse = std::move(parse), onSuccess = std::move(onSuccess),
                      onError = std::move(onError)](JsonHttpWorker& w) {
        auto alive = alive_;
        auto fail = [&](eng::ServiceError error) {
            mainThread_.Post([alive, onError, error] {
                if (alive->load() && onError) onError(error);
            });
        };
        if (authorized && ticket_.empty()) {
            fail({"not_signed_in", "sign in to the game services first", 0});
            return;
        }
        const JsonReply reply = w.Request(method, path, body ? &*body : nullptr, authorized ? ticket_ : std::string());
        if (!reply.ok && reply.error.code == "cancelled") return;
        if (!reply.ok && reply.error.httpStatus == 401 && authorized) {
            ticket_.clear();
            signedIn_->store(false);
        }
        std::optional<T> value;
        try {
            value = parse(reply);
        } catch (const std::exception& e) {
            fail({"bad_response", std::string("unexpected answer: ") + e.what(), reply.error.httpStatus});
            return;
        }
        if (!value) {
            fail(reply.error);
            return;
        }
        mainThread_.Post([alive, onSuccess, value = std::move(*value)] {
            if (alive->load() && onSuccess) onSuccess(value);
        });
    });
}

void PlatformGameServices::SignIn(eng::DoneCallback onSuccess, eng::ErrorCallback onError) {
    auto signedIn = signedIn_;
    Send<Nothing>(
        "POST", "/v1/platform/sign-in", json{{"account", config_.account}, {"secret", config_.secret}}, false,
        [this, signedIn](const JsonReply& r) -> std::optional<Nothing> {
            if (!r.ok) return std::nullopt;
            ticket_ = r.body.at("platform_ticket").get<std::string>();
            signedIn->store(true);
            return Nothing{};
        },
        [onSuccess = std::move(onSuccess)](const Nothing&) {
            if (onSuccess) onSuccess();
        },
        std::move(onError));
}

void PlatformGameServices::OpenSavedGame(const std::string& name, std::function<void(const eng::SavedGame&)> onSuccess,
                                         eng::ErrorCallback onError) {
    Send<eng::SavedGame>(
        "GET", "/v1/platform/saved-games/" + UrlEncode(name), std::nullopt, true,
        [name](const JsonReply& r) -> std::optional<eng::SavedGame> {
            // A name never committed opens as an empty game, version 0.
            if (!r.ok && r.error.httpStatus == 404 && r.error.code == "not_found") {
                eng::SavedGame empty;
                empty.name = name;
                return empty;
            }
            if (!r.ok) return std::nullopt;
            return ParseSavedGame(name, r.body);
        },
        std::move(onSuccess), std::move(onError));
}

void PlatformGameServices::CommitSavedGame(const std::string& name, const eng::SavedGameUpdate& update,
                                           std::function<void(const eng::SavedGameCommitted&)> onSuccess,
                                           eng::ErrorCallback onError) {
    json body = {{"data_base64", eng::base64::Encode(update.data)},
                 {"played_time_ms", update.playedTimeMs},
                 {"description", update.description},
                 {"base_version", update.baseVersion}};
    Send<eng::SavedGameCommitted>(
        "PUT", "/v1/platform/saved-games/" + UrlEncode(name), std::move(body), true,
        [name, data = update.data](const JsonReply& r) -> std::optional<eng::SavedGameCommitted> {
            if (!r.ok) return std::nullopt;
            eng::SavedGameCommitted c;
            c.conflict = r.body.at("conflict").get<bool>();
            c.keptIncoming = r.body.at("kept").get<std::string>() == "incoming";
            c.game.name = name;
            c.game.exists = true;
            c.game.playedTimeMs = r.body.at("played_time_ms").get<std::int64_t>();
            c.game.description = r.body.at("description").get<std::string>();
            c.game.modified = r.body.at("modified").get<std::string>();
            c.game.version = r.body.at("version").get<std::int64_t>();
            if (c.keptIncoming) {
                c.game.data = data;
            } else {
                auto kept = eng::base64::Decode(r.body.at("data_base64").get<std::string>());
                if (!kept) throw std::runtime_error("data_base64 is not Base64");
                c.game.data = std::move(*kept);
            }
            return c;
        },
        std::move(onSuccess), std::move(onError));
}

void PlatformGameServices::ReportAchievementProgress(const std::string& achievementId, double percent,
                                                     std::function<void(double)> onSuccess,
                                                     eng::ErrorCallback onError) {
    Send<double>(
        "POST", "/v1/platform/achievements/" + UrlEncode(achievementId) + "/progress", json{{"percent", percent}}, true,
        [](const JsonReply& r) -> std::optional<double> {
            if (!r.ok) return std::nullopt;
            return r.body.at("percent").get<double>();
        },
        std::move(onSuccess), std::move(onError));
}

} // namespace plat
