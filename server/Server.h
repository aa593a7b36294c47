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
// Threads: a few event threads hold every connection (HttpServer.h), so an
// idle or slow connection costs no thread; `threads` handler threads do the
// database work of complete requests. Connections are bounded in all and
// per remote address, and every request has short absolute deadlines for
// its head and its body (server/API.md, "Limits of the connection").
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
    // A SQLite file, or a postgresql://… URL (Store.h, OpenStore).
    std::string databasePath = "backend.sqlite3";
    // Connections to PostgreSQL this instance keeps open at most.
    std::size_t databasePool = 16;
    // The title this server serves; logins naming another title are refused.
    std::string titleId = "dragonlanes";
    // Handler threads for reads (database work); 0: one per core.
    int threads = 0;
    // Handler threads for writes, which mostly wait for their group commit
    // to reach the disk; more of them let a commit carry more writes.
    // 0: four per read thread.
    int writeThreads = 0;
    // Connections at once, in all and from one remote address; a connection
    // over either is answered 503 and closed.
    std::size_t maxConnections = 20000;
    std::size_t maxConnectionsPerAddress = 256;
    // The request head must arrive within headerTimeout of its first byte,
    // the body within bodyTimeout of the head's end; a kept-alive connection
    // may wait idleTimeout for its next request.
    std::chrono::milliseconds headerTimeout = std::chrono::seconds(5);
    std::chrono::milliseconds bodyTimeout = std::chrono::seconds(10);
    std::chrono::milliseconds idleTimeout = std::chrono::seconds(5);
    // Session and platform tickets expire after this long without use.
    std::chrono::milliseconds ticketIdleLimit = std::chrono::hours(24);
    // How often a ticket's last use is written back. Expiry counts from the
    // last written use, so a ticket may expire up to this much early.
    std::chrono::milliseconds ticketTouchInterval = std::chrono::minutes(1);
    RateLimit loginLimit{};
    // How soon the top of the boards and the tickets kept in memory notice a
    // write by another process on the same database (SqliteOptions).
    std::chrono::milliseconds foreignWriteCheck = std::chrono::seconds(1);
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
