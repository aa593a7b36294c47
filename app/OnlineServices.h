#pragma once
// OnlineServices — the game backend and the platform game services the game
// talks to, installed in the service registry for as long as the world runs.
//
//   app::OnlineServices online(config, dataDir, services.backend(), world.mainThread());
//   eng::ServiceScope in({.backend = online.backend(), .gameServices = online.gameServices()});
//
// Both speak HTTP to the backend's address (the embedded service or
// --backend URL), looked up as their first request goes out: a process that
// never signs in never starts the embedded service. Their answers come back
// through the world's main-thread queue. When the embedded service can't
// start, their calls fail as unreachable and the game plays offline.
// The platform account is the configured one, or else the data folder's own
// (EmbeddedBackend::OwnPlatformAccount), made on the embedded service at the
// first sign-in; with `use_cloud = false`, or a remote backend and no account,
// there are no game services.
#include "app/Config.h"
#include "app/EmbeddedBackend.h"

#include <filesystem>
#include <memory>

namespace eng {
class Backend;
class GameServices;
class MainThreadQueue;
}  // namespace eng

namespace app {

class OnlineServices {
public:
    OnlineServices(const Config& config, const std::filesystem::path& dataDir, EmbeddedBackend& where,
                   eng::MainThreadQueue& mainThread);
    ~OnlineServices();
    OnlineServices(const OnlineServices&) = delete;
    OnlineServices& operator=(const OnlineServices&) = delete;

    eng::Backend* backend() const { return backend_.get(); }
    eng::GameServices* gameServices() const { return gameServices_.get(); }

private:
    std::unique_ptr<eng::Backend> backend_;
    std::unique_ptr<eng::GameServices> gameServices_;
};

}  // namespace app
