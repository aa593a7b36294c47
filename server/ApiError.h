#pragma once
// ApiError — a failure the client is told about.
//
//   throw dls::ApiError(400, "invalid_argument", "statistic: must match [A-Za-z0-9_]{1,64}");
//
// Answered as {"error": {"code": ..., "message": ...}} with the status. The
// message says what was wrong with the request, never anything internal.
#include <stdexcept>
#include <string>

namespace dls {

struct ApiError : std::runtime_error {
    ApiError(int status, std::string code, const std::string& message)
        : std::runtime_error(message), status(status), code(std::move(code)) {}
    int status;
    std::string code;
    int retryAfterSeconds = 0; // sent as Retry-After when set (429)
};

inline ApiError BadRequest(const std::string& message) { return ApiError(400, "invalid_argument", message); }

} // namespace dls
