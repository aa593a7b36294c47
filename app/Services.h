#pragma once
// Services — the process-wide settings and stores the game reads, set up
// from the configuration for as long as the program runs.
//
//   app::Services services(config, dataDir, seed);   // before the first scene
//   ...                                              // the game runs
//   // the destructor takes the store and the network away again
//
// What it sets: the preferences store in <data-dir>/prefs.json (the save
// lives there; the app installs it in the service registry), the save cipher's three build settings, the seed of the
// save key generator when the run asked for one (--seed), and the
// network-time server with the system's resolver and sockets, and the game
// backend (the configured one, or the embedded service; see EmbeddedBackend).
#include "app/Config.h"
#include "app/EmbeddedBackend.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace eng {
class Prefs;
}
namespace plat {
class SystemNet;
}

namespace app {

class Services {
public:
    // startBackend false: an embedded backend starts only when first asked for.
    Services(const Config& config, const std::filesystem::path& dataDir, std::optional<std::uint64_t> seed,
             bool startBackend = true);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    eng::Prefs& prefs() { return *prefs_; }
    EmbeddedBackend& backend() { return *backend_; }

private:
    std::unique_ptr<eng::Prefs> prefs_;
    std::unique_ptr<plat::SystemNet> net_;
    std::unique_ptr<EmbeddedBackend> backend_;
};

}  // namespace app
