/*
 * Gives request handlers a common way to write JSON answers and read checked input. The readers
 * throw instead of answering: ParseObject turns a body into an object, Field and the helpers
 * beside it check single values, and QueryInteger does the same for the query. RunGuarded is where
 * those throws end up as responses, so the readers belong inside the callable passed to it.
 */
#pragma once
// JsonAnswer — filling an HttpResponse with JSON, and turning a handler's
// failures into error answers, for every family of calls (Api, Console).
//
//   RunGuarded([&] { ...; Answer(res, 200, {{"ok", true}}); }, res);
#include "server/ApiError.h"
#include "server/HttpServer.h"
#include "server/Log.h"
#include "server/Store.h"

#include <nlohmann/json.hpp>

#include "server/Validation.h"

#include <cstdint>
#include <string>

namespace dls {

inline void Answer(HttpResponse& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.contentType = "application/json";
    // With the replace handler, invalid UTF-8 in a string becomes U+FFFD; the default handler
    // would throw here.
    res.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

inline void AnswerError(HttpResponse& res, int status, const std::string& code, const std::string& message) {
    Answer(res, status, nlohmann::json{{"error", {{"code", code}, {"message", message}}}});
}

// Runs a handler: an ApiError becomes its answer (with Retry-After when set),
// anything else a logged 500 that tells the caller nothing internal.
template <class F>
void RunGuarded(F handler, HttpResponse& res) {
    try {
        handler();
    } catch (const ApiError& e) {
        AnswerError(res, e.status, e.code, e.what());
        // Added after AnswerError, which sets status, type and body but leaves the header list
        // alone.
        if (e.retryAfterSeconds > 0) res.headers.emplace_back("Retry-After", std::to_string(e.retryAfterSeconds));
    } catch (const StoreError& e) {
        Log::Error(std::string("store: ") + e.what());
        AnswerError(res, 500, "internal", "the service could not complete the call");
    } catch (const std::exception& e) {
        Log::Error(std::string("handler: ") + e.what());
        AnswerError(res, 500, "internal", "the service could not complete the call");
    }
}

// --- reading a request ------------------------------------------------------

inline nlohmann::json ParseObject(const std::string& text) {
    // The false turns off parse exceptions, so bad text comes back as a discarded value and gets
    // the 400 below.
    nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
    if (body.is_discarded()) throw ApiError(400, "malformed_json", "the body is not valid JSON");
    if (!body.is_object()) throw ApiError(400, "malformed_json", "the body must be a JSON object");
    return body;
}

// An explicit null counts as missing. The reference points into body, so body must outlive it.
inline const nlohmann::json& Field(const nlohmann::json& body, const char* name) {
    const auto it = body.find(name);
    if (it == body.end() || it->is_null()) throw BadRequest(std::string(name) + ": required");
    return *it;
}

inline std::string StringField(const nlohmann::json& body, const char* name) {
    const nlohmann::json& v = Field(body, name);
    if (!v.is_string()) throw BadRequest(std::string(name) + ": must be a string");
    return v.get<std::string>();
}

inline std::int64_t IntegerField(const nlohmann::json& v, const std::string& name, std::int64_t min, std::int64_t max) {
    if (!v.is_number_integer()) throw BadRequest(name + ": must be an integer");
    // The parser stores non-negative integers as unsigned. Without this check 18446744073709551615
    // would convert to -1 and be judged as that.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(max))
        throw BadRequest(name + ": out of range");
    const std::int64_t value = v.get<std::int64_t>();
    if (value < min || value > max)
        throw BadRequest(name + ": must be between " + std::to_string(min) + " and " + std::to_string(max));
    return value;
}

inline std::int64_t QueryInteger(const HttpRequest& req, const char* name, std::int64_t fallback, std::int64_t min,
                                 std::int64_t max) {
    // The fallback is returned as it is, without a check against min and max.
    if (!req.HasParam(name)) return fallback;
    const auto value = ParseInteger(req.Param(name), min, max);
    if (!value)
        throw BadRequest(std::string(name) + ": must be an integer from " + std::to_string(min) + " to " +
                         std::to_string(max));
    return *value;
}

} // namespace dls
