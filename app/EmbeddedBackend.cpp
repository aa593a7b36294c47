#include "app/EmbeddedBackend.h"

#include "engine/core/Log.h"
#include "server/Server.h"

#include <exception>

namespace app {

namespace {
// The game makes a handful of calls at a time; each kept-alive connection
// holds one server thread.
constexpr int kEmbeddedThreads = 8;
}  // namespace

EmbeddedBackend::EmbeddedBackend(const BackendSettings& settings, const std::filesystem::path& dataDir, bool startNow)
    : dataDir_(dataDir), titleId_(settings.titleId) {
    if (!settings.url.empty()) {
        started_ = true;
        url_ = settings.url;
        eng::Log::Info("backend: " + url_);
        return;
    }
    if (startNow) Start();
}

const std::string& EmbeddedBackend::url() const {
    if (!started_) Start();
    return url_;
}

void EmbeddedBackend::Start() const {
    started_ = true;
    dls::ServerOptions options;
    options.host = "127.0.0.1";
    options.port = 0;
    options.databasePath = (dataDir_ / "backend.sqlite3").string();
    options.titleId = titleId_;
    options.threads = kEmbeddedThreads;
    auto server = std::make_unique<dls::Server>(options);
    try {
        server->Start();
    } catch (const std::exception& error) {
        eng::Log::Error(std::string("backend: the embedded service did not start, playing offline: ") + error.what());
        return;
    }
    url_ = "http://127.0.0.1:" + std::to_string(server->Port());
    server_ = std::move(server);
    eng::Log::Info("backend: embedded service on " + url_);
}

EmbeddedBackend::~EmbeddedBackend() {
    if (server_) server_->Stop();
}

}  // namespace app
