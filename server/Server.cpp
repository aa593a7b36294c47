/*
 * Runs the backend's life cycle: Start opens the store, builds the Api on it and puts an HTTP
 * server in front, whose callbacks lead into the Api. Stop shuts down from the HTTP side inwards
 * and wakes threads blocked in Wait. runtime_ marks the server as started and stays set after
 * Stop, so a stopped instance can't be started again.
 */
#include "server/Server.h"

#include "server/Api.h"
#include "server/HttpServer.h"
#include "server/Log.h"
#include "server/PgStore.h"
#include "server/Validation.h"

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace dls {

struct Server::Runtime {
    std::unique_ptr<HttpServer> http;
    std::mutex stopMutex;
    std::condition_variable stoppedSignal;
    bool stopped = false;
};

// Relies on options_ being declared before clock_ in the class, since clock_ is picked from the
// options already moved in.
Server::Server(ServerOptions options)
    : options_(std::move(options)), clock_(options_.clock ? options_.clock : &systemClock_) {}

Server::~Server() { Stop(); }

Store& Server::GetStore() {
    if (!store_) throw std::logic_error("the server has not been started");
    return *store_;
}

void Server::Start() {
    if (runtime_) throw std::logic_error("the server is already started");
    SqliteOptions storeOptions;
    storeOptions.foreignWriteCheck = options_.foreignWriteCheck;
    store_ = OpenStore(options_.databasePath, storeOptions, options_.databasePool);
    api_ = std::make_unique<Api>(*store_, *clock_, options_);

    HttpOptions http;
    http.host = options_.host;
    http.port = options_.port;
    // hardware_concurrency may return 0, hence the floor of 2; with both options at 0, 8 cores
    // give 8 workers and 32 write workers.
    http.workers = options_.threads > 0 ? options_.threads
                                        : std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
    http.writeWorkers = options_.writeThreads > 0 ? options_.writeThreads : 4 * http.workers;
    http.maxConnections = options_.maxConnections;
    http.maxConnectionsPerAddress = options_.maxConnectionsPerAddress;
    http.maxBodyBytes = limits::kBodyBytes;
    http.headerTimeout = options_.headerTimeout;
    http.bodyTimeout = options_.bodyTimeout;
    http.idleTimeout = options_.idleTimeout;
    auto runtime = std::make_unique<Runtime>();
    runtime->http = std::make_unique<HttpServer>(
        http, [this](HttpRequest& req, HttpResponse& res) { api_->Handle(req, res); },
        [this](const HttpRequest& req, HttpResponse& res) { return api_->AnswerFromMemory(req, res); });
    try {
        port_ = runtime->http->Listen();
    } catch (const std::exception& e) {
        // runtime_ is still null here, so Stop would do nothing and the store must be closed now.
        // The Api goes first because it was built on that store.
        api_.reset();
        store_->Close();
        store_.reset();
        throw std::runtime_error(std::string(e.what()));
    }
    runtime->http->Start();
    runtime_ = std::move(runtime);
    Log::Info("dragonlanes-server listening on " + options_.host + ":" + std::to_string(port_) + " (database " +
              DatabaseForLog(options_.databasePath) + ")");
}

void Server::Stop() {
    if (!runtime_) return;
    // Held through the whole shutdown, so a second caller waits for the first to finish and then
    // finds stopped set.
    std::unique_lock lock(runtime_->stopMutex);
    if (runtime_->stopped) return;
    // Stops accepting, lets every request in flight be answered, closes the
    // connections; then the store finishes its queued writes.
    runtime_->http->Stop();
    api_->FlushPostCount();
    store_->Close();
    runtime_->stopped = true;
    runtime_->stoppedSignal.notify_all();
    Log::Info("dragonlanes-server stopped; database closed");
}

void Server::Wait() {
    if (!runtime_) return;
    std::unique_lock lock(runtime_->stopMutex);
    // Waiting releases the mutex so Stop can take it; the predicate returns at once if Stop has
    // already finished.
    runtime_->stoppedSignal.wait(lock, [&] { return runtime_->stopped; });
}

} // namespace dls
