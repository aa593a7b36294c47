/*
 * Drives the SNTP client over real loopback sockets and checks the arithmetic behind it without a
 * network. In the network cases a UdpResponder plays the server on its own thread, and Loopback
 * points the client at its port. WatchedNet sits between client and system sockets, so the failure
 * cases can also show that nothing stays open. TimeSystem and OnlineManeger keep their settings in
 * static state, so a test that configures them has to clear them before its locals go away.
 */
#include "game/online/TimeSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/online/OnlineManeger.h"
#include "platform/net/SystemNet.h"
#include "tests/game/online/UdpResponder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono;
using dl::TimeSystem;
using testutil::SntpReply;
using testutil::UdpResponder;

// 1900-01-01 00:00 UTC on the system clock.
const dl::UtcDateTime kNtpEra = dl::UtcDateTime(milliseconds(-2208988800000LL));

// The real network, watched: counts sockets opened and closed.
class WatchedNet final : public eng::Net {
public:
    std::vector<eng::Ipv4Address> ResolveIpv4(const std::string& host) override { return real_.ResolveIpv4(host); }
    std::unique_ptr<eng::UdpSocket> OpenUdp() override {
        ++opened;
        // The socket gets a reference to the closed counter, so the WatchedNet must outlive every
        // socket it hands out.
        return std::make_unique<Socket>(real_.OpenUdp(), closed);
    }
    int opened = 0;
    int closed = 0;

private:
    struct Socket final : eng::UdpSocket {
        Socket(std::unique_ptr<eng::UdpSocket> s, int& c) : inner(std::move(s)), closes(c) {}
        void Connect(const eng::Ipv4Address& a, std::uint16_t p) override { inner->Connect(a, p); }
        void SetReceiveTimeout(milliseconds t) override { inner->SetReceiveTimeout(t); }
        void Send(std::span<const std::uint8_t> d) override { inner->Send(d); }
        std::size_t Receive(std::span<std::uint8_t> b) override { return inner->Receive(b); }
        void Close() override {
            // Only the first Close of a socket counts, so closing twice still gives 1. A socket
            // destroyed without Close is not counted: closed == 1 therefore proves an explicit
            // call.
            if (!done) ++closes;
            done = true;
            inner->Close();
        }
        std::unique_ptr<eng::UdpSocket> inner;
        int& closes;
        bool done = false;
    };
    plat::SystemNet real_;
};

// The default wait of three seconds stays below the five after which the responder's thread gives
// up, so the client is the first to stop waiting.
dl::TimeSettings Loopback(std::uint16_t port, milliseconds timeout = milliseconds(3000)) {
    return {.host = "localhost", .port = port, .receiveTimeout = timeout};
}

// Runs f and returns the kind of the NetError it throws. If nothing is thrown, the test is marked
// as failed and Socket is returned merely to have a value; other exceptions pass through to the
// test framework.
eng::NetError::Kind KindOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const eng::NetError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "no NetError";
    return eng::NetError::Kind::Socket;
}

TEST(TimeSystem, GoodAnswerGivesTheTransmitTimeInLocalTime) {
    const std::uint32_t s = 3912345678u; // in 2023
    UdpResponder server(SntpReply(s, 0x80000000u));
    WatchedNet net;
    const dl::LocalDateTime got = TimeSystem::GetNetworkTime(net, Loopback(server.port()));

    // The fraction 0x80000000 is half of 2^32, hence 500 ms. The seconds are widened first because
    // s * 1000 doesn't fit in 32 bits.
    const dl::UtcDateTime utc = kNtpEra + milliseconds(std::int64_t{s} * 1000 + 500);
    EXPECT_EQ(got, dl::ToLocal(utc));
    // request() joins the responder's thread first, so the bytes are complete before they are read
    // here.
    const auto& request = server.request();
    ASSERT_EQ(request.size(), 48u);
    // In SNTP's first byte this is version 3 in client mode, the counterpart of the responder's
    // 0x1C.
    EXPECT_EQ(request[0], 0x1B);
    for (std::size_t i = 1; i < 48; ++i) EXPECT_EQ(request[i], 0) << i;
    EXPECT_EQ(net.opened, 1);
    EXPECT_EQ(net.closed, 1);
}

TEST(TimeSystem, ConfiguredServerIsUsedByTheNoArgumentCall) {
    UdpResponder server(SntpReply(100, 0));
    plat::SystemNet net;
    TimeSystem::Configure(Loopback(server.port()), &net);
    EXPECT_EQ(TimeSystem::GetNetworkTime(), dl::ToLocal(kNtpEra + seconds(100)));
    // Configure was given the address of a local net, so the setting must be cleared before the
    // test returns. The call without arguments then has no network and throws.
    TimeSystem::Configure({}, nullptr);
    EXPECT_THROW(TimeSystem::GetNetworkTime(), std::logic_error);
}

TEST(TimeSystem, ShortReplyReadsTheMissingTimestampAsZero) {
    // Cutting the reply to 20 bytes drops the timestamp at bytes 40 to 47. The nonzero seconds
    // passed in must therefore leave no trace, and the result is the 1900 epoch itself.
    UdpResponder server(SntpReply(3912345678u, 0xFFFFFFFFu, 20));
    plat::SystemNet net;
    EXPECT_EQ(TimeSystem::GetNetworkTime(net, Loopback(server.port())), dl::ToLocal(kNtpEra));
}

TEST(TimeSystem, NoAnswerWithinTheTimeoutRaisesAndClosesTheSocket) {
    UdpResponder silent(std::nullopt);
    WatchedNet net;
    EXPECT_EQ(KindOf([&] { TimeSystem::GetNetworkTime(net, Loopback(silent.port(), milliseconds(200))); }),
              eng::NetError::Kind::Timeout);
    EXPECT_EQ(silent.request().size(), 48u); // the request did go out
    EXPECT_EQ(net.opened, 1);
    EXPECT_EQ(net.closed, 1);
}

// A port nobody listens on answers with an ICMP "port unreachable", which the
// connected socket reports on receive.
TEST(TimeSystem, NobodyListeningRaisesAReceiveError) {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    ::close(fd); // the port is free again and closed
    WatchedNet net;
    // The wait is a full second so that the refusal arrives first: the error has to be Receive,
    // not Timeout.
    EXPECT_EQ(KindOf([&] { TimeSystem::GetNetworkTime(net, Loopback(ntohs(sa.sin_port), milliseconds(1000))); }),
              eng::NetError::Kind::Receive);
    EXPECT_EQ(net.opened, 1);
    EXPECT_EQ(net.closed, 1);
}

// The name is refused by the resolver itself (a DNS label is at most 63
// characters), so the test sends nothing beyond this machine.
TEST(TimeSystem, UnresolvableHostRaisesBeforeAnySocketIsOpened) {
    WatchedNet net;
    dl::TimeSettings settings{.host = std::string(70, 'x') + ".invalid", .port = 123};
    EXPECT_EQ(KindOf([&] { TimeSystem::GetNetworkTime(net, settings); }), eng::NetError::Kind::Resolve);
    EXPECT_EQ(net.opened, 0);
}

TEST(TimeSystem, TransmitTimestampArithmetic) {
    struct Case {
        const char* what;
        std::uint32_t s, f;
        std::int64_t msAfter1900;
    };
    // The milliseconds are fraction * 1000 / 2^32, rounded down: 0xFFFFFFFF gives 999.99..., so
    // 999, and 1 gives 0.
    const Case cases[] = {
        {"half a second", 1000, 0x80000000u, 1000 * 1000 + 500},
        {"largest fraction truncates to 999 ms", 7, 0xFFFFFFFFu, 7999},
        {"smallest fraction is no millisecond", 7, 1, 7000},
        {"zero is 1900", 0, 0, 0},
        {"last second before the wrap: 2036-02-07 06:28:15", 0xFFFFFFFFu, 0, 4294967295000LL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TimeSystem::Packet p{};
        auto reply = SntpReply(c.s, c.f);
        std::copy(reply.begin(), reply.end(), p.begin());
        EXPECT_EQ(TimeSystem::TransmitTime(p), kNtpEra + milliseconds(c.msAfter1900));
    }
    // The wrap lands exactly on the Unix-epoch-relative date the field can't hold.
    TimeSystem::Packet p{};
    auto reply = SntpReply(0xFFFFFFFFu, 0);
    std::copy(reply.begin(), reply.end(), p.begin());
    EXPECT_EQ(TimeSystem::TransmitTime(p) + seconds(1), dl::UtcDateTime(sys_days(year(2036) / February / 7) + hours(6) + minutes(28) + seconds(16)));
}

TEST(TimeSystem, SwapEndiannessReversesTheFourBytes) {
    struct Case {
        std::uint32_t in, out;
    };
    // The values with the top bit set would show a sign bit smeared across the result by a signed
    // shift. Swapping twice has to give back the input.
    for (Case c : {Case{0x11223344u, 0x44332211u}, Case{0, 0}, Case{0xFF000000u, 0x000000FFu},
                   Case{0x80000001u, 0x01000080u}}) {
        EXPECT_EQ(TimeSystem::SwapEndianness(c.in), c.out);
        EXPECT_EQ(TimeSystem::SwapEndianness(TimeSystem::SwapEndianness(c.in)), c.in);
    }
}

TEST(TimeSystem, CheckOfflineCountsSecondsSinceTheLastSession) {
    const dl::LocalDateTime now = dl::LocalNow();
    // The result is now minus the last session: positive after an absence, negative when that
    // session lies ahead. Milliseconds are kept as a fraction, as the 1.5 below shows.
    EXPECT_EQ(TimeSystem::CheckOffline(now - hours(1), now), 3600.0);
    EXPECT_EQ(TimeSystem::CheckOffline(now + hours(1), now), -3600.0);
    EXPECT_EQ(TimeSystem::CheckOffline(now - milliseconds(1500), now), 1.5);
    // Against the phone's own clock: about an hour either way.
    EXPECT_NEAR(TimeSystem::CheckOffline(dl::LocalNow() - hours(1)), 3600.0, 60.0);
    EXPECT_NEAR(TimeSystem::CheckOffline(dl::LocalNow() + hours(1)), -3600.0, 60.0);
}

// The season's routine asks the network clock off the frames: with a server
// that never answers, frames go on while the answer is awaited (a second ask
// meanwhile waits for the same lookup); when the wait ends the season is left
// as it was and the board is shown unavailable.
// Under a simulated clock nothing is asked and the season is the simulated
// date's.
struct SeasonHost : eng::Component {};

TEST(SeasonClock, TheSeasonAsksTheNetworkClockOffTheFrames) {
    UdpResponder silent(std::nullopt);
    WatchedNet net;
    TimeSystem::Configure(Loopback(silent.port(), milliseconds(1500)), &net);
    dl::OnlineManeger::Reset();
    // A marker no calculation would produce by chance; finding it unchanged at the end proves that
    // the failed lookup didn't touch the season's time.
    dl::OnlineManeger::timeToEndSession = 42.0;
    int unavailable = 0;
    dl::OnlineManeger::onBoardState = [&](bool available) { unavailable += available ? 0 : 1; };

    eng::World world;
    auto* host = world.CreateObject("Host")->AddComponent<SeasonHost>();
    const eng::RoutineHandle season = host->StartCoroutine(dl::OnlineManeger::IESESON());
    const eng::RoutineHandle again = host->StartCoroutine(dl::OnlineManeger::IESESON());  // asked while the first waits
    // Three frames without sleeping take far less than the 1.5-second timeout, so both routines
    // must still be waiting here.
    for (int i = 0; i < 3; ++i) world.Advance(1.0 / 60.0);
    EXPECT_TRUE(world.routines().IsRunning(season)) << "the frames waited for the network";
    EXPECT_EQ(unavailable, 0);
    const auto waiting = [&] { return world.routines().IsRunning(season) || world.routines().IsRunning(again); };
    // Sleeping lets real time pass for the lookup, while Advance lets the routines notice its end.
    // 500 rounds of 20 ms allow at least ten seconds before the test stops waiting.
    for (int i = 0; i < 500 && waiting(); ++i) {
        std::this_thread::sleep_for(milliseconds(20));
        world.Advance(1.0 / 60.0);
    }
    EXPECT_FALSE(waiting());
    // Each routine reports the unavailable board itself, although both shared one lookup.
    EXPECT_EQ(unavailable, 2);
    EXPECT_EQ(net.opened, 1) << "the second ask shares the lookup under way";
    EXPECT_EQ(dl::OnlineManeger::CurrentSeson, 1);
    EXPECT_EQ(dl::OnlineManeger::timeToEndSession, 42.0);

    // 1 November 2021 lies in season 2, which ends on 14 November.
    dl::SimulateClock(dl::LocalDateTime{std::chrono::local_days{std::chrono::year{2021} / 11 / 1}}, [] { return 0.0; });
    const eng::RoutineHandle simulated = host->StartCoroutine(dl::OnlineManeger::IESESON());
    world.Advance(1.0 / 60.0);
    world.Advance(1.0 / 60.0);
    EXPECT_FALSE(world.routines().IsRunning(simulated));
    EXPECT_EQ(dl::OnlineManeger::CurrentSeson, 2);
    // From midnight on 1 November to midnight on 14 November are 13 days, or 1123200 seconds.
    EXPECT_EQ(dl::OnlineManeger::timeToEndSession, 13.0 * 86400.0);
    // All of these are static and outlive the test. The callback refers to the local counter and
    // the configuration to the local net, so both would dangle if left in place.
    dl::SimulateClock({}, {});
    dl::OnlineManeger::onBoardState = nullptr;
    dl::OnlineManeger::Reset();
    TimeSystem::Configure({}, nullptr);
}

} // namespace
