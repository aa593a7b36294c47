#pragma once
// PlatformGameServices — eng::GameServices over the backend's platform calls.
//
//   plat::GameServicesConfig config{"http://127.0.0.1:8470", "phone-1", secretFromConfig};
//   plat::PlatformGameServices services(config, mainThread);
//   services.SignIn(onSignedIn, onError);
//
// Signs in with a configured platform account (its secret comes from the
// game's configuration, never from code) and then uses the platform ticket
// for saved games and achievements. Calls run on one worker thread with a
// keep-alive connection (connect 3 s, whole call 10 s); callbacks are posted
// to `mainThread`, in call order. Destroying it drops unanswered calls.
#include "engine/services/GameServices.h"
#include "engine/services/MainThreadQueue.h"
#include "platform/backend/JsonHttpWorker.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace plat {

struct GameServicesConfig {
    std::string baseUrl = "http://127.0.0.1:8470";
    std::string account;
    std::string secret;
    HttpTimeouts timeouts{};
};

class PlatformGameServices final : public eng::GameServices {
public:
    PlatformGameServices(GameServicesConfig config, eng::MainThreadQueue& mainThread);
    ~PlatformGameServices() override;

    void SignIn(eng::DoneCallback onSuccess, eng::ErrorCallback onError) override;
    bool IsSignedIn() const override { return signedIn_->load(); }
    void OpenSavedGame(const std::string& name, std::function<void(const eng::SavedGame&)> onSuccess,
                       eng::ErrorCallback onError) override;
    void CommitSavedGame(const std::string& name, const eng::SavedGameUpdate& update,
                         std::function<void(const eng::SavedGameCommitted&)> onSuccess,
                         eng::ErrorCallback onError) override;
    void ReportAchievementProgress(const std::string& achievementId, double percent,
                                   std::function<void(double)> onSuccess, eng::ErrorCallback onError) override;

private:
    // Runs on the worker: sends the call, maps the answer, posts the outcome.
    // `parse` gets the reply and may turn an error into a success (a saved
    // game that doesn't exist yet).
    template <class T>
    void Send(std::string method, std::string path, std::optional<nlohmann::json> body, bool authorized,
              std::function<std::optional<T>(const JsonReply&)> parse, std::function<void(const T&)> onSuccess,
              eng::ErrorCallback onError);

    GameServicesConfig config_;
    eng::MainThreadQueue& mainThread_;
    std::string ticket_; // worker thread only
    std::shared_ptr<std::atomic<bool>> signedIn_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    std::unique_ptr<JsonHttpWorker> worker_;
};

} // namespace plat
