#pragma once
// EmbeddedBackend — where the game's backend is: the configured remote
// dragonlanes-server, or one started inside this process.
//
//   app::EmbeddedBackend backend(config.backend, dataDir);
//   backend.url();        // "http://127.0.0.1:40213" or the configured address
//
// With no backend address configured the service starts on 127.0.0.1 with an
// ephemeral port and its database in <data-dir>/backend.sqlite3, and the game
// talks to it over HTTP exactly as it would to a remote one. When it can't
// start (the database can't be opened) the game carries on offline: url() is
// empty and the reason is logged.
//
// Started on demand (startNow false: the bot's headless runs, which make no
// backend call), the service starts at the first url() instead, on whichever
// thread asks first (the game's HTTP workers look the address up as their
// first request goes out).
#include "app/Config.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace dls {
class Server;
}

namespace app {

class EmbeddedBackend {
public:
    EmbeddedBackend(const BackendSettings& settings, const std::filesystem::path& dataDir, bool startNow = true);
    ~EmbeddedBackend();
    EmbeddedBackend(const EmbeddedBackend&) = delete;
    EmbeddedBackend& operator=(const EmbeddedBackend&) = delete;

    // Any thread; starts the embedded service at the first call.
    const std::string& url() const;
    const std::string& titleId() const { return titleId_; }
    // The service runs (or is to run) in this process.
    bool embedded() const { return embedded_; }

    // The data folder's own platform account on the embedded service: read
    // from <data-dir>/platform-account, or else made on the service (started
    // now if it isn't yet) and written there (mode 0600). False when there is
    // none and none can be made (a remote backend, a service that did not
    // start, or the file can't be written); the reason is logged. Any thread,
    // one at a time.
    bool OwnPlatformAccount(const std::filesystem::path& dataDir, std::string& account, std::string& secret);

private:
    void Start() const;

    std::filesystem::path dataDir_;
    bool embedded_ = false;
    mutable std::once_flag started_;
    mutable std::unique_ptr<dls::Server> server_;
    mutable std::string url_;
    std::string titleId_;
};

}  // namespace app
