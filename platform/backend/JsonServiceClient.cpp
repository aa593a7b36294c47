/*
 * Sends calls with the session ticket on the worker thread and posts errors to the main thread.
 * ticket_ is touched on the worker alone, while session_ mirrors whether it is set, for other
 * threads to read.
 */
#include "platform/backend/JsonServiceClient.h"

namespace plat {

JsonServiceClient::JsonServiceClient(JsonServiceConfig config, eng::MainThreadQueue& mainThread)
    : config_(std::move(config)),
      mainThread_(mainThread),
      worker_(std::make_unique<JsonHttpWorker>(config_.address, config_.timeouts)) {}

JsonServiceClient::~JsonServiceClient() {
    // Outcomes already posted check this flag and do nothing.
    alive_->store(false);
    // Joins the worker thread here, while the members a running job still uses exist.
    worker_.reset();
}

void JsonServiceClient::SetTicket(std::string ticket) {
    ticket_ = std::move(ticket);
    session_->store(!ticket_.empty());
}

void JsonServiceClient::PostError(eng::ErrorCallback onError, eng::ServiceError error) {
    // Captures the flag and not this, since the task may run after the client is gone.
    mainThread_.Post([alive = alive_, onError = std::move(onError), error = std::move(error)] {
        if (alive->load() && onError) onError(error);
    });
}

std::optional<JsonReply> JsonServiceClient::Send(JsonHttpWorker& worker, const std::string& method,
                                                 const std::string& path, const std::optional<nlohmann::json>& body,
                                                 Bearer bearer, const eng::ErrorCallback& onError) {
    const bool authorized = bearer == Bearer::Ticket;
    if (authorized && ticket_.empty()) {
        PostError(onError, config_.noSession);
        return std::nullopt;
    }
    JsonReply reply = worker.Request(method, path, body ? &*body : nullptr, authorized ? ticket_ : std::string());
    if (!reply.ok && reply.error.code == "cancelled") return std::nullopt; // shutting down: nobody is listening
    // A 401 to a call sent without the ticket says nothing about it, so the ticket stays. The
    // error itself is still returned for reporting.
    if (!reply.ok && reply.error.httpStatus == 401 && authorized) SetTicket({});
    return reply;
}

} // namespace plat
