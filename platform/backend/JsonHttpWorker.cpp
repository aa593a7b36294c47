/*
 * Runs HTTP calls with JSON bodies one at a time on a worker thread, while a second thread holds
 * each to a deadline. Enqueue adds jobs, Loop takes them out, and a job calls Request, which sets
 * up the client on first use and turns every outcome into a JsonReply. mutex_ guards the queue,
 * the flags, the deadline and the setting of client_, so that Watch and the destructor can stop a
 * call from their own threads.
 */
#include "platform/backend/JsonHttpWorker.h"

#include <httplib.h>

#include <utility>

namespace plat {
namespace {

// A call stopped by the watchdog fails with some other transport error, so timedOut is what makes
// it report "timeout".
eng::ServiceError TransportError(httplib::Error error, bool timedOut) {
    if (timedOut || error == httplib::Error::ConnectionTimeout)
        return {"timeout", "the backend did not answer in time", 0};
    return {"connection_failed", "no answer from the backend (" + httplib::to_string(error) + ")", 0};
}

eng::ServiceError ErrorFromAnswer(int status, const std::string& body) {
    // The false argument turns exceptions off: unparsable text gives a discarded value, which is
    // not an object and falls through to "bad_response". So does an error whose code is missing or
    // not a string, while a missing message just becomes empty.
    const auto parsed = nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_object() && parsed.contains("error") && parsed["error"].is_object()) {
        const auto& e = parsed["error"];
        if (e.contains("code") && e["code"].is_string()) {
            std::string message =
                e.contains("message") && e["message"].is_string() ? e["message"].get<std::string>() : std::string();
            return {e["code"].get<std::string>(), message, status};
        }
    }
    return {"bad_response", "HTTP " + std::to_string(status) + " without an error body", status};
}

} // namespace

std::string UrlEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The byte must be unsigned, or values above 127 could be negative and index outside kHex. A
    // space (0x20) becomes %20, and a two-byte UTF-8 character such as C3 A9 becomes %C3%A9.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

AddressSource FixedAddress(std::string url) {
    return [url = std::move(url)] { return url; };
}

JsonHttpWorker::JsonHttpWorker(AddressSource address, HttpTimeouts timeouts)
    : address_(std::move(address)), timeouts_(timeouts) {
    worker_ = std::thread([this] { Loop(); });
    watchdog_ = std::thread([this] { Watch(); });
}

JsonHttpWorker::~JsonHttpWorker() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that neither thread can miss it between testing its condition and
        // going to sleep.
        stopping_ = true;
        jobs_.clear();
        if (inFlight_) client_->stop(); // cut the call in flight
    }
    wake_.notify_all();
    watchWake_.notify_all();
    // Both threads use the members, so they must end before any member is destroyed.
    worker_.join();
    watchdog_.join();
}

void JsonHttpWorker::Enqueue(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void JsonHttpWorker::Loop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            // Tested before the queue, so stopping wins over waiting jobs.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the mutex released, because Request locks it again and other threads must be
        // able to enqueue during a call.
        job(*this);
    }
}

void JsonHttpWorker::Watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!inFlight_) {
            watchWake_.wait(lock);
            continue;
        }
        const auto deadline = deadline_;
        // The lock is released while waiting, so the call may have ended and another begun.
        // Comparing deadlines makes sure the call being cut is the one that was timed; otherwise
        // the loop starts over with the current state.
        if (watchWake_.wait_until(lock, deadline) == std::cv_status::timeout && inFlight_ && deadline_ == deadline) {
            cutByWatchdog_ = true;
            client_->stop();
            inFlight_ = false;
        }
    }
}

bool JsonHttpWorker::Connect() {
    if (address_) {
        // Clearing address_ makes this block run once. If the url was empty, client_ stays null
        // and every later request fails at once.
        const std::string url = std::exchange(address_, nullptr)();
        if (url.empty()) return false;
        auto client = std::make_unique<httplib::Client>(url);
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
        client->set_connection_timeout(timeouts_.connect);
        // The watchdog enforces the call timeout; the socket timeouts only back it up.
        client->set_read_timeout(timeouts_.call + std::chrono::seconds(1));
        client->set_write_timeout(timeouts_.call + std::chrono::seconds(1));
        std::lock_guard lock(mutex_);
        client_ = std::move(client);
    }
    return client_ != nullptr;
}

JsonReply JsonHttpWorker::Request(const std::string& method, const std::string& path, const nlohmann::json* body,
                                  const std::string& bearer) {
    if (!Connect()) return JsonReply{false, {}, {"connection_failed", "no backend to call (playing offline)", 0}};
    httplib::Headers headers = {{"Accept", "application/json"}};
    if (!bearer.empty()) headers.emplace("Authorization", "Bearer " + bearer);
    const std::string payload = body ? body->dump() : std::string();
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return JsonReply{false, {}, {"cancelled", "the backend client is shutting down", 0}};
        inFlight_ = true;
        cutByWatchdog_ = false;
        deadline_ = std::chrono::steady_clock::now() + timeouts_.call;
    }
    watchWake_.notify_all();

    httplib::Result result{nullptr, httplib::Error::Unknown};
    if (method == "GET")
        result = client_->Get(path.c_str(), headers);
    else if (method == "POST")
        result = client_->Post(path.c_str(), headers, payload, "application/json");
    else if (method == "PUT")
        result = client_->Put(path.c_str(), headers, payload, "application/json");

    bool timedOut = false;
    {
        std::lock_guard lock(mutex_);
        inFlight_ = false;
        // Used only when there is no result: an answer that did arrive is kept even if the
        // deadline has just passed.
        timedOut = cutByWatchdog_ || std::chrono::steady_clock::now() >= deadline_;
        if (stopping_) return JsonReply{false, {}, {"cancelled", "the backend client is shutting down", 0}};
    }
    watchWake_.notify_all();

    JsonReply reply;
    if (!result) {
        reply.error = TransportError(result.error(), timedOut);
        return reply;
    }
    const int status = result->status;
    if (status < 200 || status >= 300) {
        reply.error = ErrorFromAnswer(status, result->body);
        return reply;
    }
    reply.body = nlohmann::json::parse(result->body, nullptr, false);
    // Arrays, bare values and empty bodies are refused too, so parse functions can count on an
    // object.
    if (reply.body.is_discarded() || !reply.body.is_object()) {
        reply.error = {"bad_response", "the backend's answer is not a JSON object", status};
        return reply;
    }
    reply.ok = true;
    return reply;
}

} // namespace plat
