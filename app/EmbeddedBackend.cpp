#include "app/EmbeddedBackend.h"

#include "engine/core/Log.h"
#include "server/Admin.h"
#include "server/Crypto.h"
#include "server/Server.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <fstream>
#include <string_view>

namespace app {

namespace {
// The game makes a handful of calls at a time; each kept-alive connection
// holds one server thread.
constexpr int kEmbeddedThreads = 8;
// The secrets of the embedded service are its own 256-bit random tokens
// (the platform account's, kept beside the database in the player's own
// folder), never a person's password: stretching them guards nothing, while
// 600,000 rounds cost every first start about a second of CPU. Hashes stored
// with more rounds still verify (each hash keeps its count).
constexpr int kEmbeddedSecretIterations = 1000;

// Twelve letters and digits from the system's random source: the account is
// made on whichever thread signs in first, so it draws nothing from the
// game's own (seeded) generator.
std::string DeviceName() {
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name;
    for (const std::uint8_t byte : dls::RandomBytes(12)) name += kAlphabet[byte % kAlphabet.size()];
    return name;
}
}  // namespace

EmbeddedBackend::EmbeddedBackend(const BackendSettings& settings, const std::filesystem::path& dataDir, bool startNow)
    : dataDir_(dataDir), embedded_(settings.url.empty()), titleId_(settings.titleId) {
    if (!embedded_) {
        url_ = settings.url;
        eng::Log::Info("backend: " + url_);
        return;
    }
    if (startNow) url();
}

const std::string& EmbeddedBackend::url() const {
    if (embedded_) std::call_once(started_, [this] { Start(); });
    return url_;
}

void EmbeddedBackend::Start() const {
    dls::ServerOptions options;
    options.host = "127.0.0.1";
    options.port = 0;
    options.databasePath = (dataDir_ / "backend.sqlite3").string();
    options.titleId = titleId_;
    options.threads = kEmbeddedThreads;
    options.secretIterations = kEmbeddedSecretIterations;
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

bool EmbeddedBackend::OwnPlatformAccount(const std::filesystem::path& dataDir, std::string& account,
                                         std::string& secret) {
    const std::filesystem::path file = dataDir / "platform-account";
    {
        std::ifstream in(file);
        if (in && std::getline(in, account) && std::getline(in, secret) && !account.empty() && !secret.empty())
            return true;
    }
    if (!embedded_ || url().empty()) return false;
    try {
        dls::Admin admin(server_->GetStore(), server_->GetClock(), kEmbeddedSecretIterations);
        account = "device-" + DeviceName();
        secret = admin.AddPlatformAccount(account);
    } catch (const std::exception& error) {
        eng::Log::Warning(std::string("game services: can't make the platform account: ") + error.what());
        return false;
    }
    // The secret is a credential: only the owner may read the file.
    const std::string text = account + "\n" + secret + "\n";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                         ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!written) {
        eng::Log::Warning("game services: can't keep the platform account in " + file.string());
        return false;
    }
    ::chmod(file.c_str(), 0600);
    eng::Log::Info("game services: made the platform account " + account);
    return true;
}

EmbeddedBackend::~EmbeddedBackend() {
    if (server_) server_->Stop();
}

}  // namespace app
