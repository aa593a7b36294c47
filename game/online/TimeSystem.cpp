#include "game/online/TimeSystem.h"

#include <cstring>
#include <stdexcept>
#include <vector>

namespace dl {
namespace {

struct Config {
    TimeSettings settings;
    eng::Net* net = nullptr;
    // The lookups on worker threads, until Configure waits for them.
    std::vector<std::shared_future<LocalDateTime>> inFlight;
};

Config& Current() {
    static Config config;
    return config;
}

// Seconds from 1900-01-01 (the NTP era) to 1970-01-01 (the Unix epoch).
constexpr std::int64_t kNtpToUnixSeconds = 2208988800LL;

std::uint32_t ReadLittleEndian(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

// Closes the socket on every way out, so an error leaves nothing open.
struct SocketCloser {
    eng::UdpSocket& socket;
    ~SocketCloser() { socket.Close(); }
};

} // namespace

void TimeSystem::Configure(const TimeSettings& settings, eng::Net* net) {
    for (const auto& lookup : Current().inFlight) lookup.wait();
    Current().inFlight.clear();
    Current().settings = settings;
    Current().net = net;
}

std::uint32_t TimeSystem::SwapEndianness(std::uint32_t x) {
    return ((x & 0x000000FFu) << 24) | ((x & 0x0000FF00u) << 8) | ((x & 0x00FF0000u) >> 8) | ((x & 0xFF000000u) >> 24);
}

TimeSystem::Packet TimeSystem::MakeRequest() {
    Packet p{};
    p[0] = 0x1B; // leap indicator 0, version 3, mode 3 (client)
    return p;
}

UtcDateTime TimeSystem::TransmitTime(const Packet& reply) {
    // The words are big-endian on the wire: read little-endian, then swap.
    const std::uint64_t s = SwapEndianness(ReadLittleEndian(reply.data() + 40));
    const std::uint64_t f = SwapEndianness(ReadLittleEndian(reply.data() + 44));
    const std::uint64_t ms = s * 1000 + (f * 1000) / 0x100000000ull;
    const auto sinceUnix = std::chrono::milliseconds(static_cast<std::int64_t>(ms) - kNtpToUnixSeconds * 1000);
    return UtcDateTime(sinceUnix);
}

LocalDateTime TimeSystem::GetNetworkTime() {
    if (ClockSimulated()) return LocalNow();
    Config& c = Current();
    if (c.net == nullptr) throw std::logic_error("TimeSystem: no network configured");
    return GetNetworkTime(*c.net, c.settings) + ClockShift();
}

std::shared_future<LocalDateTime> TimeSystem::AskNetworkTime() {
    if (ClockSimulated()) {
        std::promise<LocalDateTime> now;
        now.set_value(LocalNow());
        return now.get_future().share();
    }
    Config& c = Current();
    if (c.net == nullptr) {
        std::promise<LocalDateTime> none;
        none.set_exception(std::make_exception_ptr(std::logic_error("TimeSystem: no network configured")));
        return none.get_future().share();
    }
    std::erase_if(c.inFlight, [](const auto& lookup) {
        return lookup.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    if (!c.inFlight.empty()) return c.inFlight.back();
    // The worker keeps its own copy of the settings; the network stays until
    // the next Configure, which waits for the workers first.
    std::shared_future<LocalDateTime> lookup =
        std::async(std::launch::async, [net = c.net, settings = c.settings, shift = ClockShift()] {
            return GetNetworkTime(*net, settings) + shift;
        }).share();
    c.inFlight.push_back(lookup);
    return lookup;
}

LocalDateTime TimeSystem::GetNetworkTime(eng::Net& net, const TimeSettings& settings) {
    Packet buffer = MakeRequest();
    // The lookup comes first: an unknown host fails before any socket exists.
    const std::vector<eng::Ipv4Address> addresses = net.ResolveIpv4(settings.host);
    if (addresses.empty()) throw eng::NetError(eng::NetError::Kind::Resolve, "no address for " + settings.host);
    const eng::Ipv4Address address = addresses.front();
    std::unique_ptr<eng::UdpSocket> socket = net.OpenUdp();
    {
        SocketCloser closer{*socket};
        socket->Connect(address, settings.port);
        socket->SetReceiveTimeout(settings.receiveTimeout);
        socket->Send(buffer);
        socket->Receive(buffer); // a short reply leaves the rest of the request in place
    }
    return ToLocal(TransmitTime(buffer));
}

double TimeSystem::CheckOffline(LocalDateTime lastSessicon) { return CheckOffline(lastSessicon, LocalNow()); }

double TimeSystem::CheckOffline(LocalDateTime lastSessicon, LocalDateTime now) {
    return std::chrono::duration<double>(now - lastSessicon).count();
}

} // namespace dl
