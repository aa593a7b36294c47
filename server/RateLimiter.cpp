/*
 * Keeps a token bucket per address and decides whether a call may go ahead. Both public calls take
 * the mutex and go through Refill, which credits the time since the bucket was last seen; Prune
 * runs from there when a new address meets a full table.
 */
#include "server/RateLimiter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace dls {

// The caller must hold the mutex for as long as it uses the returned reference. Pruning comes
// before the insert, so it can't erase the new bucket.
RateLimiter::Bucket& RateLimiter::Refill(const std::string& address, std::int64_t nowMs) {
    auto it = buckets_.find(address);
    if (it == buckets_.end()) {
        if (buckets_.size() >= limit_.maxAddresses) Prune(nowMs);
        it = buckets_.emplace(address, Bucket{limit_.burst, nowMs}).first;
    }
    Bucket& b = it->second;
    // A clock set back counts as no time passed, rather than taking tokens away.
    const double elapsedMinutes = static_cast<double>(std::max<std::int64_t>(0, nowMs - b.updatedMs)) / 60000.0;
    b.tokens = std::min(limit_.burst, b.tokens + elapsedMinutes * limit_.perMinute);
    b.updatedMs = nowMs;
    return b;
}

bool RateLimiter::Allow(const std::string& address) {
    std::lock_guard lock(mutex_);
    Bucket& b = Refill(address, clock_.NowMs());
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

int RateLimiter::RetryAfterSeconds(const std::string& address) {
    std::lock_guard lock(mutex_);
    const Bucket& b = Refill(address, clock_.NowMs());
    if (b.tokens >= 1.0 || limit_.perMinute <= 0) return 0;
    // Rounded up so the wait is long enough: 0.4 tokens at 10 a minute need 0.6 * 60 / 10 = 3.6,
    // so 4 seconds.
    return static_cast<int>(std::ceil((1.0 - b.tokens) * 60.0 / limit_.perMinute));
}

void RateLimiter::Prune(std::int64_t nowMs) {
    const double fullAfterMs = limit_.perMinute > 0 ? limit_.burst / limit_.perMinute * 60000.0 : 0;
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        if (static_cast<double>(nowMs - it->second.updatedMs) >= fullAfterMs)
            it = buckets_.erase(it);
        else
            ++it;
    }
    if (buckets_.size() < limit_.maxAddresses) return;
    // Still full of active addresses: drop the oldest half.
    std::vector<std::int64_t> stamps;
    stamps.reserve(buckets_.size());
    for (const auto& [address, b] : buckets_) stamps.push_back(b.updatedMs);
    auto mid = stamps.begin() + static_cast<std::ptrdiff_t>(stamps.size() / 2);
    std::nth_element(stamps.begin(), mid, stamps.end());
    // Stamps equal to the cutoff go too: of 10, 20, 30 and 40 the cutoff is 30 and only 40 stays.
    const std::int64_t cutoff = *mid;
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        if (it->second.updatedMs <= cutoff)
            it = buckets_.erase(it);
        else
            ++it;
    }
}

} // namespace dls
