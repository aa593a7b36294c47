#pragma once
// Net — host-name resolution and a UDP socket with a receive timeout, the two
// network services the game's clock needs. The game sees only this interface;
// platform/net implements it with getaddrinfo and a BSD socket.
//
//   eng::Net& net = ...;                                   // plat::SystemNet in the app
//   std::vector<eng::Ipv4Address> a = net.ResolveIpv4("pool.ntp.org");   // throws NetError
//   std::unique_ptr<eng::UdpSocket> s = net.OpenUdp();     // IPv4, throws NetError
//   s->Connect(a.front(), 123);
//   s->SetReceiveTimeout(std::chrono::milliseconds(3000));
//   s->Send(request);                                       // whole datagram
//   std::size_t n = s->Receive(buffer);                     // one datagram, may be shorter
//   s->Close();                                             // also done by the destructor
//
// Every failure is an eng::NetError whose kind says which step failed and whose
// what() carries the system's own message; callers let it propagate.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

class NetError : public std::runtime_error {
public:
    enum class Kind {
        Resolve, // the host name has no IPv4 address (or the lookup itself failed)
        Socket,  // the socket could not be opened, configured or connected
        Send,
        Receive,
        Timeout, // no datagram arrived within the receive timeout
    };
    NetError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// An IPv4 address, bytes in network order (127.0.0.1 is {127, 0, 0, 1}).
struct Ipv4Address {
    std::array<std::uint8_t, 4> bytes{};
    std::string ToString() const {
        return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." + std::to_string(bytes[2]) + "." +
               std::to_string(bytes[3]);
    }
    bool operator==(const Ipv4Address&) const = default;
};

class UdpSocket {
public:
    virtual ~UdpSocket() = default;
    // Fixes the peer: Send goes there and Receive takes datagrams only from it.
    virtual void Connect(const Ipv4Address& address, std::uint16_t port) = 0;
    // A Receive that waits longer than this throws NetError::Kind::Timeout.
    virtual void SetReceiveTimeout(std::chrono::milliseconds timeout) = 0;
    // Sends one datagram; throws unless it went out whole.
    virtual void Send(std::span<const std::uint8_t> datagram) = 0;
    // Receives one datagram into the buffer and returns its length (at most
    // the buffer's size; the rest of a longer datagram is dropped).
    virtual std::size_t Receive(std::span<std::uint8_t> buffer) = 0;
    virtual void Close() = 0;
};

class Net {
public:
    virtual ~Net() = default;
    // The host's IPv4 addresses in the resolver's order; never empty (an
    // unknown host throws NetError::Kind::Resolve).
    virtual std::vector<Ipv4Address> ResolveIpv4(const std::string& host) = 0;
    virtual std::unique_ptr<UdpSocket> OpenUdp() = 0;
};

} // namespace eng
