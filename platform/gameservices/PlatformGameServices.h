#pragma once
// PlatformGameServices — eng::GameServices over the backend's platform calls.
//
//   plat::GameServicesConfig config{plat::FixedAddress("http://127.0.0.1:8470"), "phone-1", secretFromConfig};
//   plat::PlatformGameServices services(config, mainThread);
//   services.SignIn(onSignedIn, onError);
//
// Signs in with a configured platform account (its secret comes from the
// game's configuration, never from code) and then uses the platform ticket
// for saved games and achievements. Calls run on one worker thread with a
// keep-alive connection (connect 3 s, whole call 10 s); callbacks are posted
// to `mainThread`, in call order. Destroying it drops unanswered calls.
// The account may instead come from `makeAccount`, asked on the worker as
// the first sign-in goes out (the data folder's own, made on the embedded
// service); with none, signing in fails with "no_account", unsent.
#include "engine/services/GameServices.h"
#include "engine/services/MainThreadQueue.h"
#include "platform/backend/JsonServiceClient.h"

#include <functional>
#include <string>

namespace plat {

struct GameServicesConfig {
    AddressSource address = FixedAddress("http://127.0.0.1:8470");
    std::string account;
    std::string secret;
    HttpTimeouts timeouts{};
    // When set, asked once (on the worker) for the account and secret;
    // false: there is none.
    std::function<bool(std::string& account, std::string& secret)> makeAccount;
};

class PlatformGameServices final : public eng::GameServices {
public:
    PlatformGameServices(GameServicesConfig config, eng::MainThreadQueue& mainThread);
    ~PlatformGameServices() override;

    void SignIn(eng::DoneCallback onSuccess, eng::ErrorCallback onError) override;
    bool IsSignedIn() const override { return client_.HasSession(); }
    void OpenSavedGame(const std::string& name, std::function<void(const eng::SavedGame&)> onSuccess,
                       eng::ErrorCallback onError) override;
    void CommitSavedGame(const std::string& name, const eng::SavedGameUpdate& update,
                         std::function<void(const eng::SavedGameCommitted&)> onSuccess,
                         eng::ErrorCallback onError) override;
    void ReportAchievementProgress(const std::string& achievementId, double percent,
                                   std::function<void(double)> onSuccess, eng::ErrorCallback onError) override;

private:
    GameServicesConfig config_; // account, secret and makeAccount: worker thread only
    JsonServiceClient client_;
};

} // namespace plat
