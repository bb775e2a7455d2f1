#include "sim/udp_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sim {

namespace {

std::string describe(const sockaddr* address) {
    char host[INET6_ADDRSTRLEN] = "?";
    int port = 0;
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        inet_ntop(AF_INET, &v4->sin_addr, host, sizeof host);
        port = ntohs(v4->sin_port);
        return std::string(host) + ":" + std::to_string(port);
    }
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    inet_ntop(AF_INET6, &v6->sin6_addr, host, sizeof host);
    port = ntohs(v6->sin6_port);
    return "[" + std::string(host) + "]:" + std::to_string(port);
}

int openNonBlocking(int family) {
    return socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

} // namespace

UdpSocket::~UdpSocket() {
    if (fd >= 0) {
        close(fd);
    }
}

bool UdpSocket::connectTo(const std::string& host, int port, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (int status = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); status != 0) {
        error = "cannot find " + host + ": " + gai_strerror(status);
        return false;
    }
    error = "no address for " + host;
    for (addrinfo* address = found; address; address = address->ai_next) {
        int candidate = openNonBlocking(address->ai_family);
        if (candidate < 0) {
            error = std::string("cannot open a UDP socket: ") + std::strerror(errno);
            continue;
        }
        if (connect(candidate, address->ai_addr, address->ai_addrlen) != 0) {
            error = "cannot reach " + describe(address->ai_addr) + ": " + std::strerror(errno);
            close(candidate);
            continue;
        }
        fd = candidate;
        peerName = describe(address->ai_addr);
        break;
    }
    freeaddrinfo(found);
    return fd >= 0;
}

bool UdpSocket::listenOn(int port, std::string& error) {
    int candidate = openNonBlocking(AF_INET);
    if (candidate < 0) {
        error = std::string("cannot open a UDP socket: ") + std::strerror(errno);
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(candidate, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = "cannot listen on UDP port " + std::to_string(port) + ": " + std::strerror(errno);
        close(candidate);
        return false;
    }
    fd = candidate;
    return true;
}

bool UdpSocket::send(std::span<const uint8_t> datagram) {
    return fd >= 0 && ::send(fd, datagram.data(), datagram.size(), MSG_NOSIGNAL) ==
                          static_cast<ssize_t>(datagram.size());
}

std::optional<size_t> UdpSocket::receive(std::span<uint8_t> buffer) {
    while (fd >= 0) {
        ssize_t size = recv(fd, buffer.data(), buffer.size(), MSG_TRUNC);
        if (size >= 0) {
            return static_cast<size_t>(size);
        }
        // A refused datagram (nobody on the peer's port) reports here; nothing was received.
        if (errno != EINTR && errno != ECONNREFUSED) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

int UdpSocket::port() const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (fd < 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return 0;
    }
    if (address.ss_family == AF_INET) {
        return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
    }
    return ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
}

} // namespace sim
