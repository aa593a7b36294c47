#include "app/OnlineServices.h"

#include "engine/core/Log.h"
#include "platform/backend/HttpBackend.h"
#include "platform/gameservices/PlatformGameServices.h"

namespace app {

namespace {
constexpr const char* kNoAccount = "game services: no platform account; the save stays on this device";
}  // namespace

OnlineServices::OnlineServices(const Config& config, const std::filesystem::path& dataDir, EmbeddedBackend& where,
                               eng::MainThreadQueue& mainThread) {
    // Looked up by each client's worker as its first request goes out, so
    // the embedded service starts only when something talks to it.
    const plat::AddressSource address = [&where] { return where.url(); };
    plat::BackendConfig backend;
    backend.address = address;
    backend.titleId = where.titleId();
    backend_ = std::make_unique<plat::HttpBackend>(backend, mainThread);

    if (!config.gameServices.useCloud) return;
    plat::GameServicesConfig services;
    services.address = address;
    services.account = config.gameServices.account;
    services.secret = config.gameServices.secret;
    if (services.account.empty()) {
        if (where.embedded()) {
            // The data folder's own account is read, or made, at the first sign-in.
            services.makeAccount = [&where, dataDir](std::string& account, std::string& secret) {
                if (where.OwnPlatformAccount(dataDir, account, secret)) return true;
                eng::Log::Info(kNoAccount);
                return false;
            };
        } else if (!where.OwnPlatformAccount(dataDir, services.account, services.secret)) {
            eng::Log::Info(kNoAccount);
            return;
        }
    }
    gameServices_ = std::make_unique<plat::PlatformGameServices>(services, mainThread);
}

OnlineServices::~OnlineServices() = default;

}  // namespace app
