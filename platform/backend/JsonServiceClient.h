#pragma once
// JsonServiceClient — JSON calls to one service, answered on the main thread.
//
//   plat::JsonServiceClient client(
//       {plat::FixedAddress("http://127.0.0.1:8470"), {}, {"not_logged_in", "log in first", 0}}, mainThread);
//   client.Call<Login>("POST", "/v1/client/login-custom-id", body, plat::Bearer::None,
//       [&client](const nlohmann::json& r) {           // worker thread: JSON -> T
//           client.SetTicket(r.at("session_ticket").get<std::string>());
//           return Login{...};
//       },
//       onSuccess, onError);                            // main thread, in call order
//
// Every call runs on the one worker of a JsonHttpWorker, in the order made.
// `parse` runs on the worker too, so a ticket it sets is in place before the
// next call goes out; what it returns (or the error) is posted to
// `mainThread`, and dropped there if the client has been destroyed by then.
// A Bearer::Ticket call without a ticket fails with the configured
// `noSession` error without asking the service (nor looking up its
// address); a 401 answer to one drops the ticket. A call cut by the client's
// own shutdown reports nothing.
//
// A body may also be made on the worker as its call goes out
// (`CallMadeBody`): for what is only known, or only made, then. A maker that
// returns an error fails the call with it, unsent.
//
// Two forms of `parse`: one that takes the JSON body of a 2xx answer (every
// other answer is the error), and one that takes the whole JsonReply and may
// turn an error into a value (std::nullopt: report the reply's error). A parse
// that throws reports "bad_response".
#include "engine/services/Backend.h"
#include "engine/services/MainThreadQueue.h"
#include "platform/backend/JsonHttpWorker.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace plat {

enum class Bearer { None, Ticket };

struct JsonServiceConfig {
    AddressSource address = FixedAddress("http://127.0.0.1:8470");
    HttpTimeouts timeouts{};
    // What a Bearer::Ticket call before any ticket reports.
    eng::ServiceError noSession{"not_logged_in", "log in before this call", 0};
};

class JsonServiceClient {
public:
    JsonServiceClient(JsonServiceConfig config, eng::MainThreadQueue& mainThread);
    ~JsonServiceClient();
    JsonServiceClient(const JsonServiceClient&) = delete;
    JsonServiceClient& operator=(const JsonServiceClient&) = delete;

    // Worker thread only (from a parse): the ticket later Bearer::Ticket calls send.
    void SetTicket(std::string ticket);
    // Any thread: a ticket is held (set, and not dropped by a 401 since).
    bool HasSession() const { return session_->load(); }

    template <class T, class Parse>
    void Call(std::string method, std::string path, std::optional<nlohmann::json> body, Bearer bearer, Parse parse,
              std::function<void(const T&)> onSuccess, eng::ErrorCallback onError);

    using MadeBody = std::variant<nlohmann::json, eng::ServiceError>;
    template <class T, class Parse>
    void CallMadeBody(std::string method, std::string path, std::function<MadeBody()> makeBody, Bearer bearer,
                      Parse parse, std::function<void(const T&)> onSuccess, eng::ErrorCallback onError);

private:
    // Worker thread: hands the reply (nullopt: report nothing) to `parse` and
    // posts the outcome.
    template <class T, class Parse>
    void Answer(const std::optional<JsonReply>& reply, const Parse& parse,
                const std::function<void(const T&)>& onSuccess, const eng::ErrorCallback& onError);

    // Worker thread: sends one call on `worker` with the ticket when asked;
    // nullopt when the call must report nothing (shut down). Errors are
    // posted here. The job's own worker is used, never worker_: while the
    // destructor resets worker_ (and joins its thread) that pointer is null.
    std::optional<JsonReply> Send(JsonHttpWorker& worker, const std::string& method, const std::string& path,
                                  const std::optional<nlohmann::json>& body, Bearer bearer,
                                  const eng::ErrorCallback& onError);
    void PostError(eng::ErrorCallback onError, eng::ServiceError error);

    JsonServiceConfig config_;
    eng::MainThreadQueue& mainThread_;
    std::string ticket_; // worker thread only
    // Shared with posted tasks, which may run after this object is gone.
    std::shared_ptr<std::atomic<bool>> session_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    std::unique_ptr<JsonHttpWorker> worker_;
};

template <class T, class Parse>
void JsonServiceClient::Call(std::string method, std::string path, std::optional<nlohmann::json> body, Bearer bearer,
                             Parse parse, std::function<void(const T&)> onSuccess, eng::ErrorCallback onError) {
    worker_->Enqueue([this, method = std::move(method), path = std::move(path), body = std::move(body), bearer,
                      parse = std::move(parse), onSuccess = std::move(onSuccess),
                      onError = std::move(onError)](JsonHttpWorker& worker) {
        Answer<T>(Send(worker, method, path, body, bearer, onError), parse, onSuccess, onError);
    });
}

template <class T, class Parse>
void JsonServiceClient::CallMadeBody(std::string method, std::string path, std::function<MadeBody()> makeBody,
                                     Bearer bearer, Parse parse, std::function<void(const T&)> onSuccess,
                                     eng::ErrorCallback onError) {
    worker_->Enqueue([this, method = std::move(method), path = std::move(path), makeBody = std::move(makeBody), bearer,
                      parse = std::move(parse), onSuccess = std::move(onSuccess),
                      onError = std::move(onError)](JsonHttpWorker& worker) {
        MadeBody made = makeBody();
        if (auto* error = std::get_if<eng::ServiceError>(&made)) {
            PostError(onError, std::move(*error));
            return;
        }
        const std::optional<nlohmann::json> body = std::move(std::get<nlohmann::json>(made));
        Answer<T>(Send(worker, method, path, body, bearer, onError), parse, onSuccess, onError);
    });
}

template <class T, class Parse>
void JsonServiceClient::Answer(const std::optional<JsonReply>& reply, const Parse& parse,
                               const std::function<void(const T&)>& onSuccess, const eng::ErrorCallback& onError) {
    if (!reply) return;
    std::optional<T> value;
    try {
        if constexpr (std::is_invocable_v<const Parse&, const JsonReply&>) {
            value = parse(*reply);
        } else {
            if (reply->ok) value.emplace(parse(reply->body));
        }
    } catch (const std::exception& e) {
        PostError(onError, {"bad_response", std::string("unexpected answer: ") + e.what(),
                            reply->ok ? 200 : reply->error.httpStatus});
        return;
    }
    if (!value) {
        PostError(onError, reply->error);
        return;
    }
    mainThread_.Post([alive = alive_, onSuccess, value = std::move(*value)] {
        if (alive->load() && onSuccess) onSuccess(value);
    });
}

} // namespace plat
