#pragma once
// Clock — where the service gets "now" from.
//
//   dls::SystemClock clock;                 // production: the wall clock
//   dls::ManualClock test(1'700'000'000'000);
//   test.Advance(std::chrono::hours(25));   // a ticket idle for 25 hours
//
// Every time the service reasons about (ticket expiry, "updated" stamps, the
// login rate limit) comes from one Clock, so tests move time instead of
// waiting for it. Times are milliseconds since the Unix epoch, UTC.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

namespace dls {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t NowMs() const = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t NowMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
};

// A clock that moves only when told to; safe to read from the server's
// worker threads while a test advances it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t startMs) : now_(startMs) {}
    std::int64_t NowMs() const override { return now_.load(); }
    void Set(std::int64_t ms) { now_.store(ms); }
    template <class Rep, class Period>
    void Advance(std::chrono::duration<Rep, Period> by) {
        now_ += std::chrono::duration_cast<std::chrono::milliseconds>(by).count();
    }

private:
    std::atomic<std::int64_t> now_;
};

// "2024-05-01T12:34:56.789Z" for milliseconds since the epoch.
inline std::string FormatIso8601(std::int64_t ms) {
    const std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(ms % 1000));
    return text;
}

} // namespace dls
