// A non-blocking UDP socket for the live modes: polled once a frame, it never holds the window up.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace sim {

class UdpSocket {
public:
    UdpSocket() = default;
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;
    ~UdpSocket();

    // Talks with one peer: datagrams from anyone else are not received. False with the reason.
    bool connectTo(const std::string& host, int port, std::string& error);
    // Receives from anyone on this port of every address (0: a free port; see port()).
    bool listenOn(int port, std::string& error);

    // To the peer; false when it could not go (a lost datagram is not an error in UDP).
    bool send(std::span<const uint8_t> datagram);
    // The next waiting datagram's whole size (more than the buffer: the rest was cut off);
    // nothing when none is waiting.
    std::optional<size_t> receive(std::span<uint8_t> buffer);

    int port() const;                                    // the local port
    const std::string& peer() const { return peerName; } // "127.0.0.1:49000"

private:
    int fd = -1;
    std::string peerName;
};

} // namespace sim
