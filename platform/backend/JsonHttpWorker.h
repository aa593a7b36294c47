#pragma once
// JsonHttpWorker — one worker thread making JSON calls to the game backend.
//
//   plat::JsonHttpWorker worker(plat::FixedAddress("http://127.0.0.1:8470"), {});
//   worker.Enqueue([](plat::JsonHttpWorker& w) {
//       plat::JsonReply r = w.Request("GET", "/v1/health", nullptr, "");
//       ...                                   // runs on the worker thread
//   });
//
// Jobs run one at a time in the order queued, on one keep-alive connection
// (reopened by itself when the server closed it). Each request gets the
// connect timeout and, for the whole exchange, the call timeout: a watchdog
// cuts the connection when a call runs past it, so no call hangs however the
// server behaves. Destroying the worker drops queued jobs and cuts the one in
// flight; it never waits for a slow server.
//
// JsonServiceClient builds on this and hands results to the game's main
// thread; the backend and game-services adapters use that.
//
// The address is asked for once, on the worker, as the first request goes
// out (the embedded service starts only when something talks to it); an
// empty address makes every request fail as unreachable.
#include "engine/services/Backend.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Client;
}

namespace plat {

struct HttpTimeouts {
    std::chrono::milliseconds connect{3000};
    std::chrono::milliseconds call{10000};
};

// Where the service is, as scheme://host:port (e.g. "http://127.0.0.1:8470");
// empty when there is none. Called once, on the worker thread.
using AddressSource = std::function<std::string()>;
AddressSource FixedAddress(std::string url);

// A call's outcome: the JSON body of a 2xx answer, or the error.
struct JsonReply {
    bool ok = false;
    nlohmann::json body;
    eng::ServiceError error;
};

class JsonHttpWorker {
public:
    using Job = std::function<void(JsonHttpWorker&)>;

    JsonHttpWorker(AddressSource address, HttpTimeouts timeouts);
    ~JsonHttpWorker();
    JsonHttpWorker(const JsonHttpWorker&) = delete;
    JsonHttpWorker& operator=(const JsonHttpWorker&) = delete;

    void Enqueue(Job job);

    // Worker thread only. `body` null: no body. `bearer` empty: no Authorization.
    JsonReply Request(const std::string& method, const std::string& path, const nlohmann::json* body,
                      const std::string& bearer);

private:
    void Loop();
    // Worker thread: makes the connection's client at the first request;
    // false when there is no address.
    bool Connect();
    void Watch();

    AddressSource address_; // worker thread only; cleared once asked
    HttpTimeouts timeouts_;
    std::unique_ptr<httplib::Client> client_; // made by the worker (under mutex_) at the first request

    std::mutex mutex_;
    std::condition_variable wake_;      // jobs queued, or stopping
    std::condition_variable watchWake_; // a call started or ended, or stopping
    std::deque<Job> jobs_;
    bool stopping_ = false;
    bool inFlight_ = false;
    bool cutByWatchdog_ = false;
    std::chrono::steady_clock::time_point deadline_{};

    std::thread worker_;
    std::thread watchdog_;
};

// Percent-encodes a query value or path segment (RFC 3986 unreserved kept).
// Hand-written: cpp-httplib's encoder lives in httplib::detail, outside its
// API, and keeps ! * ' ( ) unencoded.
std::string UrlEncode(const std::string& text);

} // namespace plat
