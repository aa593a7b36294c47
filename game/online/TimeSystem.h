#pragma once
// TimeSystem — the network clock (one SNTP request) and the time spent away.
//
//   plat::SystemNet net;                                  // app wiring, once
//   dl::TimeSystem::Configure({.host = "pool.ntp.org"}, &net);
//   try { dl::LocalDateTime now = dl::TimeSystem::GetNetworkTime(); }
//   catch (const eng::NetError& e) { /* offline: carry on without a season */ }
//   double away = dl::TimeSystem::CheckOffline(lastSession);   // seconds
//
// The season asks through AskNetworkTime, which runs the same on a worker
// thread: a lost DNS packet or a silent server would otherwise freeze the
// game's frames for seconds.
//
// GetNetworkTime sends one 48-byte request (byte 0 = 0x1B: version 3, client
// mode) to the configured host's first IPv4 address, waits up to the receive
// timeout for one datagram into the same buffer, and reads the transmit
// timestamp from bytes 40-47 (seconds since 1900-01-01 UTC, fraction in units
// of 2^-32, both big-endian). A short reply leaves the unfilled bytes at the
// request's values, so a missing timestamp reads as 0 (1 January 1900). It
// blocks the calling thread for the lookup and up to the timeout. Every
// failure (unknown host, no answer in time, send or receive error) is an
// eng::NetError raised to the caller after the socket is closed.
#include "game/record/DataPlayerTime.h"

#include "engine/services/Net.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <future>
#include <string>

namespace dl {

struct TimeSettings {
    std::string host = "pool.ntp.org";
    std::uint16_t port = 123;
    std::chrono::milliseconds receiveTimeout{3000};
};

class TimeSystem {
public:
    using Packet = std::array<std::uint8_t, 48>;

    // The server and the network implementation used by GetNetworkTime().
    static void Configure(const TimeSettings& settings, eng::Net* net);

    // Throws eng::NetError; std::logic_error when Configure gave no network.
    // While the clock is simulated (SimulateClock) the simulated clock stands
    // for the network's too: LocalNow(), asking nothing.
    static LocalDateTime GetNetworkTime();
    // GetNetworkTime on a worker thread, so the frames go on while the lookup
    // and the wait for the answer last; ready at once when the clock is
    // simulated. get() rethrows what GetNetworkTime threw. A caller that
    // stops waiting (a routine ended with its scene) does not wait for the
    // worker: the next Configure does, before the network may go. While a
    // lookup is under way, a second ask shares it (its answer is the time
    // when the answer came, later than either ask) rather than start another.
    static std::shared_future<LocalDateTime> AskNetworkTime();
    static LocalDateTime GetNetworkTime(eng::Net& net, const TimeSettings& settings);

    // Seconds from lastSessicon to now (negative when it lies ahead).
    static double CheckOffline(LocalDateTime lastSessicon);
    static double CheckOffline(LocalDateTime lastSessicon, LocalDateTime now);

    static std::uint32_t SwapEndianness(std::uint32_t x);

    // The pieces of GetNetworkTime, for tests and tools.
    static Packet MakeRequest();
    // The reply's transmit timestamp as UTC: 1900-01-01 plus
    // s * 1000 + (f * 1000) / 2^32 milliseconds (fraction truncated).
    static UtcDateTime TransmitTime(const Packet& reply);
};

} // namespace dl
