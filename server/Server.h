#pragma once
// Server — the dragonlanes game backend, embeddable in any process.
//
//   dls::ServerOptions options;
//   options.databasePath = dataDir + "/backend.sqlite3";
//   options.port = 0;                      // 0: an ephemeral port on options.host
//   dls::Server server(options);
//   server.Start();                        // opens + migrates the database, listens
//   std::string url = "http://127.0.0.1:" + std::to_string(server.Port());
//   ...
//   server.Stop();                         // drains requests in flight, closes the database
//
// The HTTP API (version 1) is documented in server/API.md. The game starts one
// of these in its own process unless it is pointed at a remote backend; the
// dragonlanes-server executable is the same class behind a command line.
//
// Threads: cpp-httplib serves each connection on one pool thread for as long
// as it is kept alive, so `threads` bounds the connections served at once;
// more wait for a free thread. The game needs a handful; a public server
// sizes it to its expected keep-alive connections.
#include "server/Clock.h"
#include "server/RateLimiter.h"
#include "server/Store.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace dls {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8470;
    std::string databasePath = "backend.sqlite3";
    // The title this server serves; logins naming another title are refused.
    std::string titleId = "dragonlanes";
    int threads = 128;
    // Session and platform tickets expire after this long without use.
    std::chrono::milliseconds ticketIdleLimit = std::chrono::hours(24);
    // How often a ticket's last use is written back. Expiry counts from the
    // last written use, so a ticket may expire up to this much early.
    std::chrono::milliseconds ticketTouchInterval = std::chrono::minutes(1);
    RateLimit loginLimit{};
    // PBKDF2 rounds for new platform secrets (stored per account).
    int secretIterations = 600000;
    // Null: the system clock. Not owned; must outlive the server.
    const Clock* clock = nullptr;
};

class Api;

class Server {
public:
    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Opens the store and starts listening; throws std::runtime_error when
    // the database can't be opened or the address can't be bound.
    void Start();
    // The bound port (the ephemeral one when options.port was 0).
    int Port() const { return port_; }
    // Stops accepting, lets requests in flight finish, closes the database.
    // Safe to call more than once and from any thread but a request's own.
    void Stop();
    // Blocks until Stop() has finished (for the executable's main thread).
    void Wait();

    // The open store, for in-process administration (see Admin.h).
    Store& GetStore();
    const Clock& GetClock() const { return *clock_; }
    const ServerOptions& Options() const { return options_; }

private:
    ServerOptions options_;
    SystemClock systemClock_;
    const Clock* clock_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Api> api_;
    int port_ = 0;
    struct Runtime;
    std::unique_ptr<Runtime> runtime_;
};

} // namespace dls
