#include "server/Server.h"

#include "server/Api.h"
#include "server/Log.h"
#include "server/Validation.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace dls {

struct Server::Runtime {
    httplib::Server http;
    std::thread listener;
    std::mutex stopMutex;
    std::condition_variable stoppedSignal;
    bool stopped = false;
};

Server::Server(ServerOptions options)
    : options_(std::move(options)), clock_(options_.clock ? options_.clock : &systemClock_) {}

Server::~Server() { Stop(); }

Store& Server::GetStore() {
    if (!store_) throw std::logic_error("the server has not been started");
    return *store_;
}

void Server::Start() {
    if (runtime_) throw std::logic_error("the server is already started");
    store_ = OpenSqliteStore(options_.databasePath);
    api_ = std::make_unique<Api>(*store_, *clock_, options_);
    runtime_ = std::make_unique<Runtime>();
    auto& http = runtime_->http;

    const int threads = std::max(1, options_.threads);
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    http.set_payload_max_length(limits::kBodyBytes);
    http.set_keep_alive_max_count(100000);
    http.set_keep_alive_timeout(5);
    http.set_read_timeout(10);
    http.set_write_timeout(10);
    http.set_tcp_nodelay(true);
    // Method, path and status only: no headers (tickets) and no bodies.
    http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        if (Log::Enabled(LogLevel::Debug)) Log::Debug(req.method + " " + req.path + " " + std::to_string(res.status));
    });
    api_->Register(http);

    if (options_.port == 0) {
        port_ = http.bind_to_any_port(options_.host);
        if (port_ <= 0) port_ = 0;
    } else if (http.bind_to_port(options_.host, options_.port)) {
        port_ = options_.port;
    }
    if (port_ == 0) {
        runtime_.reset();
        api_.reset();
        store_->Close();
        store_.reset();
        throw std::runtime_error("cannot listen on " + options_.host + ":" + std::to_string(options_.port));
    }
    runtime_->listener = std::thread([this] { runtime_->http.listen_after_bind(); });
    // cpp-httplib ignores stop() until its loop runs, so Start returns only
    // once it does: a Stop() right after Start() must not be lost.
    while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Log::Info("dragonlanes-server listening on " + options_.host + ":" + std::to_string(port_) + " (database " +
              options_.databasePath + ")");
}

void Server::Stop() {
    if (!runtime_) return;
    std::unique_lock lock(runtime_->stopMutex);
    if (runtime_->stopped) return;
    // stop() closes the listening socket; listen_after_bind then shuts the
    // thread pool down, which lets every queued and running request finish.
    runtime_->http.stop();
    if (runtime_->listener.joinable()) runtime_->listener.join();
    store_->Close();
    runtime_->stopped = true;
    runtime_->stoppedSignal.notify_all();
    Log::Info("dragonlanes-server stopped; database closed");
}

void Server::Wait() {
    if (!runtime_) return;
    std::unique_lock lock(runtime_->stopMutex);
    runtime_->stoppedSignal.wait(lock, [&] { return runtime_->stopped; });
}

} // namespace dls
