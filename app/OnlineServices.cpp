#include "app/OnlineServices.h"

#include "engine/core/Log.h"
#include "platform/backend/HttpBackend.h"
#include "platform/gameservices/PlatformGameServices.h"

namespace app {

OnlineServices::OnlineServices(const Config& config, const std::filesystem::path& dataDir, EmbeddedBackend& where,
                               eng::MainThreadQueue& mainThread) {
    if (where.url().empty()) return;
    plat::BackendConfig backend;
    backend.baseUrl = where.url();
    backend.titleId = where.titleId();
    backend_ = std::make_unique<plat::HttpBackend>(backend, mainThread);

    if (!config.gameServices.useCloud) return;
    plat::GameServicesConfig services;
    services.baseUrl = where.url();
    services.account = config.gameServices.account;
    services.secret = config.gameServices.secret;
    if (services.account.empty() && !where.OwnPlatformAccount(dataDir, services.account, services.secret)) {
        eng::Log::Info("game services: no platform account; the save stays on this device");
        return;
    }
    gameServices_ = std::make_unique<plat::PlatformGameServices>(services, mainThread);
}

OnlineServices::~OnlineServices() = default;

}  // namespace app
