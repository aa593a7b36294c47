#pragma once
// SystemNet — eng::Net on the operating system's resolver and sockets.
//
//   plat::SystemNet net;
//   dl::TimeSystem::Configure({host, port}, &net);
//
// ResolveIpv4 asks getaddrinfo for IPv4 datagram addresses only (the clock's
// socket is IPv4, so an IPv6 first answer would be of no use). The socket is
// AF_INET/SOCK_DGRAM; the receive timeout is SO_RCVTIMEO.
#include "engine/services/Net.h"

namespace plat {

class SystemNet final : public eng::Net {
public:
    std::vector<eng::Ipv4Address> ResolveIpv4(const std::string& host) override;
    std::unique_ptr<eng::UdpSocket> OpenUdp() override;
};

} // namespace plat
