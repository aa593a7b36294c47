/*
 * Gives the engine host lookup and UDP sockets through blocking system calls, and reports failures
 * as NetError with a kind for the step that failed. A caller resolves a host, opens a socket,
 * connects it to one of the addresses and then sends and receives, since neither of those calls
 * names a peer. The descriptor is the socket's one piece of state; after Close, further use
 * throws.
 */
#include "platform/net/SystemNet.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace plat {
namespace {

using eng::NetError;

std::string SystemMessage(const char* step, int err) { return std::string(step) + ": " + std::strerror(err); }

class SystemUdpSocket final : public eng::UdpSocket {
public:
    SystemUdpSocket() {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
        // Throwing from the constructor skips the destructor, which is fine here because no
        // descriptor was obtained.
        if (fd_ < 0) throw NetError(NetError::Kind::Socket, SystemMessage("socket", errno));
    }
    ~SystemUdpSocket() override { Close(); }
    SystemUdpSocket(const SystemUdpSocket&) = delete;
    SystemUdpSocket& operator=(const SystemUdpSocket&) = delete;

    // Connecting a UDP socket sends nothing; it fixes the peer, so datagrams from other addresses
    // are not delivered. The address bytes are copied as they are because sin_addr is in network
    // order, while the port needs htons.
    void Connect(const eng::Ipv4Address& address, std::uint16_t port) override {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        std::memcpy(&sa.sin_addr, address.bytes.data(), 4);
        if (::connect(Fd(), reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0)
            throw NetError(NetError::Kind::Socket, SystemMessage("connect", errno));
    }

    void SetReceiveTimeout(std::chrono::milliseconds timeout) override {
        timeval tv{};
        auto ms = timeout.count() < 0 ? 0 : timeout.count();
        tv.tv_sec = static_cast<time_t>(ms / 1000);
        // 1500 ms becomes 1 s plus 500000 µs; tv_usec has to stay below one million.
        tv.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
        if (::setsockopt(Fd(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0)
            throw NetError(NetError::Kind::Socket, SystemMessage("setsockopt(SO_RCVTIMEO)", errno));
    }

    void Send(std::span<const std::uint8_t> datagram) override {
        ssize_t n;
        // EINTR means a signal came before anything was sent, so the same datagram can be tried
        // again.
        do n = ::send(Fd(), datagram.data(), datagram.size(), MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        if (n < 0) throw NetError(NetError::Kind::Send, SystemMessage("send", errno));
        if (static_cast<std::size_t>(n) != datagram.size())
            throw NetError(NetError::Kind::Send, "send: datagram went out incomplete");
    }

    std::size_t Receive(std::span<std::uint8_t> buffer) override {
        ssize_t n;
        // EINTR restarts the whole timeout; a signal storm could stretch the
        // wait, which the clock's only caller tolerates.
        do n = ::recv(Fd(), buffer.data(), buffer.size(), 0);
        while (n < 0 && errno == EINTR);
        if (n < 0) {
            // An expired SO_RCVTIMEO shows up as one of these codes. Its own kind lets callers
            // tell silence from a broken socket.
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                throw NetError(NetError::Kind::Timeout, "receive: no answer within the timeout");
            throw NetError(NetError::Kind::Receive, SystemMessage("recv", errno));
        }
        // Zero is a valid result, an empty datagram. One longer than the buffer is cut to fit and
        // its tail is lost.
        return static_cast<std::size_t>(n);
    }

    void Close() override {
        if (fd_ >= 0) ::close(fd_);
        // Forgetting the number makes a second Close harmless; otherwise the destructor could
        // close a descriptor the system has since reused.
        fd_ = -1;
    }

private:
    int Fd() const {
        if (fd_ < 0) throw NetError(NetError::Kind::Socket, "socket is closed");
        return fd_;
    }
    int fd_ = -1;
};

} // namespace

std::vector<eng::Ipv4Address> SystemNet::ResolveIpv4(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* list = nullptr;
    int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &list);
    if (rc != 0) {
        // EAI_SYSTEM means the real cause is in errno, so it is read before another call can
        // change it.
        std::string why = rc == EAI_SYSTEM ? std::strerror(errno) : ::gai_strerror(rc);
        throw NetError(NetError::Kind::Resolve, "can't resolve \"" + host + "\": " + why);
    }
    std::vector<eng::Ipv4Address> out;
    for (addrinfo* a = list; a != nullptr; a = a->ai_next) {
        if (a->ai_family != AF_INET || a->ai_addr == nullptr) continue;
        const auto* sa = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        eng::Ipv4Address ip;
        std::memcpy(ip.bytes.data(), &sa->sin_addr, 4);
        out.push_back(ip);
    }
    ::freeaddrinfo(list);
    if (out.empty()) throw NetError(NetError::Kind::Resolve, "can't resolve \"" + host + "\": no IPv4 address");
    return out;
}

std::unique_ptr<eng::UdpSocket> SystemNet::OpenUdp() { return std::make_unique<SystemUdpSocket>(); }

} // namespace plat
