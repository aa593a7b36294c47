#pragma once
// A one-shot SNTP stand-in on 127.0.0.1: binds an ephemeral UDP port, takes
// one datagram, and answers with the bytes it was given (or stays silent).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace testutil {

class UdpResponder {
public:
    // reply == nullopt: receive but never answer.
    explicit UdpResponder(std::optional<std::vector<std::uint8_t>> reply) : reply_(std::move(reply)) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        if (fd_ < 0) throw std::runtime_error("socket");
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sa.sin_port = 0;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) throw std::runtime_error("bind");
        socklen_t len = sizeof sa;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len);
        port_ = ntohs(sa.sin_port);
        // The thread gives up after a while so a failing test can't hang.
        timeval tv{5, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        thread_ = std::thread([this] { Serve(); });
    }
    ~UdpResponder() {
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }
    UdpResponder(const UdpResponder&) = delete;
    UdpResponder& operator=(const UdpResponder&) = delete;

    std::uint16_t port() const { return port_; }
    // The request as received; valid after the client call returned.
    const std::vector<std::uint8_t>& request() {
        if (thread_.joinable()) thread_.join();
        return request_;
    }

private:
    void Serve() {
        std::uint8_t buf[512];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        ssize_t n = ::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0) return;
        request_.assign(buf, buf + n);
        if (reply_) ::sendto(fd_, reply_->data(), reply_->size(), 0, reinterpret_cast<sockaddr*>(&from), len);
    }

    std::optional<std::vector<std::uint8_t>> reply_;
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::vector<std::uint8_t> request_;
    std::thread thread_;
};

// An SNTP reply whose transmit timestamp is (seconds, fraction).
inline std::vector<std::uint8_t> SntpReply(std::uint32_t seconds, std::uint32_t fraction, std::size_t size = 48) {
    std::vector<std::uint8_t> r(48, 0);
    r[0] = 0x1C; // version 3, server mode
    r[1] = 2;    // stratum
    for (int i = 0; i < 4; ++i) {
        r[40 + i] = static_cast<std::uint8_t>(seconds >> (24 - 8 * i));
        r[44 + i] = static_cast<std::uint8_t>(fraction >> (24 - 8 * i));
    }
    r.resize(size);
    return r;
}

} // namespace testutil
