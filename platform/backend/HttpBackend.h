#pragma once
// HttpBackend — eng::Backend over the dragonlanes-server HTTP API.
//
//   eng::MainThreadQueue& mainThread = ...;      // drained once per frame
//   plat::HttpBackend backend({plat::FixedAddress("http://127.0.0.1:8470"), "dragonlanes"}, mainThread);
//   backend.LoginWithCustomId("ID4XK7QW2M9PA12345", true, onLogin, onError);
//
// Calls go out on one worker thread with a keep-alive connection (connect
// timeout 3 s, whole call 10 s); every callback is posted to `mainThread`.
// The address is looked up as the first call goes out to the service; a call
// that needs a session before any login fails with "not_logged_in" without
// asking (so it starts no embedded service).
// The session ticket of the last login is kept in memory only and is dropped
// when the service says it is no longer valid. Destroying the backend drops
// unanswered calls without running their callbacks.
#include "engine/services/Backend.h"
#include "engine/services/MainThreadQueue.h"
#include "platform/backend/JsonServiceClient.h"

#include <string>

namespace plat {

struct BackendConfig {
    AddressSource address = FixedAddress("http://127.0.0.1:8470");
    std::string titleId = "dragonlanes";
    HttpTimeouts timeouts{};
};

class HttpBackend final : public eng::Backend {
public:
    HttpBackend(BackendConfig config, eng::MainThreadQueue& mainThread);
    ~HttpBackend() override;

    void LoginWithCustomId(const std::string& customId, bool createAccount,
                           std::function<void(const eng::BackendLogin&)> onSuccess,
                           eng::ErrorCallback onError) override;
    void UpdateDisplayName(const std::string& displayName, eng::DoneCallback onSuccess,
                           eng::ErrorCallback onError) override;
    void GetUserData(std::function<void(const std::map<std::string, eng::UserDataRecord>&)> onSuccess,
                     eng::ErrorCallback onError) override;
    void UpdateUserData(const std::map<std::string, std::string>& data, eng::DoneCallback onSuccess,
                        eng::ErrorCallback onError) override;
    void UpdateStatistics(const std::vector<eng::StatisticUpdate>& statistics,
                          std::function<void(const std::vector<eng::StatisticUpdate>&)> onSuccess,
                          eng::ErrorCallback onError) override;
    void GetLeaderboard(const std::string& statistic, int start, int max,
                        std::function<void(const std::vector<eng::LeaderboardRow>&)> onSuccess,
                        eng::ErrorCallback onError) override;
    void GetLeaderboardAroundPlayer(const std::string& statistic, int max,
                                    std::function<void(const std::vector<eng::LeaderboardRow>&)> onSuccess,
                                    eng::ErrorCallback onError) override;
    void GetTitleData(const std::vector<std::string>& keys,
                      std::function<void(const std::map<std::string, std::string>&)> onSuccess,
                      eng::ErrorCallback onError) override;
    bool IsLoggedIn() const override { return client_.HasSession(); }

private:
    BackendConfig config_;
    JsonServiceClient client_;
};

} // namespace plat
