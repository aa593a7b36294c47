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
// backend call), the service starts at the first url() instead.
#include "app/Config.h"

#include <filesystem>
#include <memory>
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

    const std::string& url() const;
    const std::string& titleId() const { return titleId_; }
    bool embedded() const { return server_ != nullptr; }

    // The data folder's own platform account on the embedded service: read
    // from <data-dir>/platform-account, or made at the first start and written
    // there (mode 0600). False when there is none and none can be made (a
    // remote backend, or the file can't be written); the reason is logged.
    bool OwnPlatformAccount(const std::filesystem::path& dataDir, std::string& account, std::string& secret);

private:
    void Start() const;

    std::filesystem::path dataDir_;
    mutable bool started_ = false;
    mutable std::unique_ptr<dls::Server> server_;
    mutable std::string url_;
    std::string titleId_;
};

}  // namespace app
