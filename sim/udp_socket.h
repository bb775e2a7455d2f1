// A non-blocking UDP socket for the live modes: polled once a frame, it never holds the window up.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <sys/socket.h>
#include <vector>

namespace sim {

// Where a datagram came from: an address and a port, IPv4 or IPv6 (an IPv4 address mapped into
// IPv6 counts as the IPv4 one).
struct UdpAddress {
    sockaddr_storage storage{};
    std::string text() const;               // "192.168.1.20:5501", "[::1]:5501"
    bool sameHost(const UdpAddress&) const; // the address, whatever the port
    bool operator==(const UdpAddress&) const;
    bool isLoopback() const;
};

// The addresses a host name or a numeric address stands for (port 0); false with the reason.
bool resolveHost(const std::string& host, std::vector<UdpAddress>& addresses, std::string& error);

class UdpSocket {
public:
    UdpSocket() = default;
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;
    ~UdpSocket();

    // Talks with one peer: datagrams from anyone else are not received. False with the reason.
    bool connectTo(const std::string& host, int port, std::string& error);
    // Receives from anyone on this port of the host's address (127.0.0.1: this computer only;
    // 0.0.0.0: every address). Port 0 takes a free port (see port()).
    bool listenOn(const std::string& host, int port, std::string& error);

    // To the peer; false when it could not go (a lost datagram is not an error in UDP).
    bool send(std::span<const uint8_t> datagram);
    // The next waiting datagram's whole size (more than the buffer: the rest was cut off), and
    // who sent it; nothing when none is waiting.
    std::optional<size_t> receive(std::span<uint8_t> buffer, UdpAddress* sender = nullptr);

    int port() const;                                    // the local port
    int descriptor() const { return fd; }                // -1 while closed
    const std::string& peer() const { return peerName; } // "127.0.0.1:49000"

private:
    int fd = -1;
    std::string peerName;
};

} // namespace sim
