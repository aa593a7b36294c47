#pragma once
// Clock — where "now" comes from, in seconds of real (monotonic) time.
//
//   eng::RealClock real;                  // steady_clock, for windowed play
//   eng::ManualClock manual;              // tests and headless runs
//   manual.Advance(0.5); manual.Now();    // 0.5
//
// A World reads its clock only in World::Frame() without an argument (to
// measure the frame's real duration) and World::Advance() moves a ManualClock
// along with the simulated frames. Calendar time (dates, "last session") is a
// separate concern of the game and is not read from here.
#include <chrono>

namespace eng {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary, fixed origin; never goes backwards.
    virtual double Now() const = 0;
};

class RealClock final : public Clock {
public:
    RealClock() : origin_(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
    }

private:
    std::chrono::steady_clock::time_point origin_;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 0.0) : now_(start) {}
    double Now() const override { return now_; }
    // Moves time forward by seconds (negative values are ignored: the clock never goes back).
    void Advance(double seconds) {
        if (seconds > 0.0) now_ += seconds;
    }
    // Sets the time; a value earlier than now is ignored for the same reason.
    void Set(double seconds) {
        if (seconds > now_) now_ = seconds;
    }

private:
    double now_;
};

} // namespace eng
