/*
 * Applies the configuration to the static SaveLib and TimeSystem and owns the preferences, network
 * and embedded backend. TimeSystem gets a raw pointer to net_, so it must not outlive this
 * object's hold on it.
 */
#include "app/Services.h"

#include "engine/prefs/Prefs.h"
#include "game/online/TimeSystem.h"
#include "game/persistence/SaveLib.h"
#include "platform/net/SystemNet.h"

namespace app {

Services::Services(const Config& config, const std::filesystem::path& dataDir, std::optional<std::uint64_t> seed,
                   bool startBackend)
    : prefs_(std::make_unique<eng::Prefs>(dataDir)), net_(std::make_unique<plat::SystemNet>()) {
    dl::SaveSettings cipher;
    cipher.salt = config.cipher._salt;
    cipher.vector = config.cipher._vector;
    cipher.keyPassword = config.cipher.json_random_hash;
    dl::SaveLib::Configure(cipher);  // the configuration has checked the vector already
    if (seed) dl::SaveLib::Seed(*seed);

    dl::TimeSettings time;
    time.host = config.timeServer.host;
    time.port = static_cast<std::uint16_t>(config.timeServer.port);
    dl::TimeSystem::Configure(time, net_.get());

    backend_ = std::make_unique<EmbeddedBackend>(config.backend, dataDir, startBackend);
}

Services::~Services() {
    // The destructor body runs before the members are destroyed, so TimeSystem drops its pointer
    // while net_ still exists.
    dl::TimeSystem::Configure({}, nullptr);
}

}  // namespace app
