#pragma once
// RateLimiter — a token bucket per client address, for the login calls.
//
//   dls::RateLimiter logins(clock, {.burst = 10, .perMinute = 10});
//   if (!logins.Allow(req.remote_addr)) -> 429 with Retry-After
//
// Each address may make `burst` attempts at once and earns `perMinute` more
// a minute. A real player logs in once per game start, so the defaults never
// touch them, while a script guessing custom ids or platform secrets is held
// to a crawl. The table of addresses is bounded: when it grows past
// `maxAddresses`, buckets that have refilled completely are forgotten (they
// hold no information), and if that is not enough the oldest are.
#include "server/Clock.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace dls {

struct RateLimit {
    double burst = 10;
    double perMinute = 10;
    std::size_t maxAddresses = 100000;
};

class RateLimiter {
public:
    RateLimiter(const Clock& clock, RateLimit limit) : clock_(clock), limit_(limit) {}

    // Takes one token for `address`; false when none is left.
    bool Allow(const std::string& address);
    // Seconds until `address` has a token again (0 when it has one).
    int RetryAfterSeconds(const std::string& address);

private:
    struct Bucket {
        double tokens;
        std::int64_t updatedMs;
    };
    Bucket& Refill(const std::string& address, std::int64_t nowMs);
    void Prune(std::int64_t nowMs);

    const Clock& clock_;
    RateLimit limit_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

} // namespace dls
