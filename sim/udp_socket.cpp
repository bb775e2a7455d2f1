#include "sim/udp_socket.h"

#include <algorithm>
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

// Any family but AF_INET is read as IPv6, so an empty UdpAddress, all zeros, comes out as
// "[::]:0". The brackets keep the port's colon apart from those of the address.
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

// Non-blocking lets receive come back at once when no datagram waits; close-on-exec keeps the
// descriptor out of programs this process starts.
int openNonBlocking(int family) {
    return socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// An IPv4 address mapped into IPv6 (::ffff:a.b.c.d) as the IPv4 address itself.
sockaddr_storage plain(const sockaddr_storage& address) {
    if (address.ss_family != AF_INET6) {
        return address;
    }
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    if (!IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) {
        return address;
    }
    sockaddr_storage result{};
    auto& v4 = reinterpret_cast<sockaddr_in&>(result);
    v4.sin_family = AF_INET;
    v4.sin_port = v6.sin6_port;
    std::memcpy(&v4.sin_addr, v6.sin6_addr.s6_addr + 12, 4);
    return result;
}

} // namespace

std::string UdpAddress::text() const {
    sockaddr_storage address = plain(storage);
    return describe(reinterpret_cast<const sockaddr*>(&address));
}

bool UdpAddress::sameHost(const UdpAddress& other) const {
    sockaddr_storage a = plain(storage);
    sockaddr_storage b = plain(other.storage);
    if (a.ss_family != b.ss_family) {
        return false;
    }
    if (a.ss_family == AF_INET) {
        return reinterpret_cast<const sockaddr_in&>(a).sin_addr.s_addr ==
               reinterpret_cast<const sockaddr_in&>(b).sin_addr.s_addr;
    }
    // Two addresses of neither family are not the same host, so an empty UdpAddress does not even
    // equal itself.
    return a.ss_family == AF_INET6 &&
           std::memcmp(&reinterpret_cast<const sockaddr_in6&>(a).sin6_addr,
                       &reinterpret_cast<const sockaddr_in6&>(b).sin6_addr, 16) == 0;
}

bool UdpAddress::operator==(const UdpAddress& other) const {
    sockaddr_storage a = plain(storage);
    sockaddr_storage b = plain(other.storage);
    // Both ports sit where sockaddr_in and sockaddr_in6 keep them.
    return sameHost(other) && reinterpret_cast<const sockaddr_in&>(a).sin_port ==
                                  reinterpret_cast<const sockaddr_in&>(b).sin_port;
}

bool UdpAddress::isLoopback() const {
    sockaddr_storage address = plain(storage);
    if (address.ss_family == AF_INET) {
        return (ntohl(reinterpret_cast<const sockaddr_in&>(address).sin_addr.s_addr) >> 24) == 127;
    }
    return address.ss_family == AF_INET6 &&
           IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6&>(address).sin6_addr);
}

bool resolveHost(const std::string& host, std::vector<UdpAddress>& addresses, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type, getaddrinfo would list the same address once for each type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (int status = getaddrinfo(host.c_str(), "0", &hints, &found); status != 0) {
        error = "cannot find " + host + ": " + gai_strerror(status);
        return false;
    }
    for (addrinfo* address = found; address; address = address->ai_next) {
        UdpAddress resolved;
        std::memcpy(&resolved.storage, address->ai_addr,
                    std::min<size_t>(address->ai_addrlen, sizeof resolved.storage));
        // Added to what the caller's vector already holds; a failed lookup leaves it as it was.
        addresses.push_back(resolved);
    }
    freeaddrinfo(found);
    return true;
}

UdpSocket::~UdpSocket() {
    if (fd >= 0) {
        close(fd);
    }
}

namespace {

// A non-blocking socket on the first of the host's addresses that `attach` (connect or bind)
// takes, and that address's name; -1 with the reason otherwise ("cannot reach 10.0.0.1:49000:
// ...", the failure's words first).
int openOnAddress(const std::string& host, int port, bool passive,
                  int (*attach)(int, const sockaddr*, socklen_t), const std::string& failure,
                  std::string& name, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = passive ? AI_PASSIVE : 0;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (int status = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); status != 0) {
        error = "cannot find " + host + ": " + gai_strerror(status);
        return -1;
    }
    // Each failed attempt overwrites this, so the last failure is the one reported. Some text is
    // left here on success too: go by the returned descriptor, not by whether error is empty.
    error = "no address for " + host;
    int fd = -1;
    for (addrinfo* address = found; address && fd < 0; address = address->ai_next) {
        int candidate = openNonBlocking(address->ai_family);
        if (candidate < 0) {
            error = std::string("cannot open a UDP socket: ") + std::strerror(errno);
        } else if (attach(candidate, address->ai_addr, address->ai_addrlen) != 0) {
            // Built before close, which could change errno.
            error = failure + describe(address->ai_addr) + ": " + std::strerror(errno);
            close(candidate);
        } else {
            fd = candidate;
            name = describe(address->ai_addr);
        }
    }
    freeaddrinfo(found);
    return fd;
}

} // namespace

// Connecting a UDP socket sends nothing, it only fixes the peer, so success does not show that
// anyone listens there. A refusal turns up later, in send or receive.
bool UdpSocket::connectTo(const std::string& host, int port, std::string& error) {
    fd = openOnAddress(host, port, false, ::connect, "cannot reach ", peerName, error);
    return fd >= 0;
}

bool UdpSocket::listenOn(const std::string& host, int port, std::string& error) {
    std::string local;
    fd = openOnAddress(host, port, true, ::bind, "cannot listen on UDP ", local, error);
    return fd >= 0;
}

// No destination is given, so this needs a socket from connectTo. An empty datagram counts as sent
// (0 == 0), while an error's -1 matches no size. False may also be the refusal of an earlier
// datagram, reported on this call.
bool UdpSocket::send(std::span<const uint8_t> datagram) {
    return fd >= 0 && ::send(fd, datagram.data(), datagram.size(), MSG_NOSIGNAL) ==
                          static_cast<ssize_t>(datagram.size());
}

std::optional<size_t> UdpSocket::receive(std::span<uint8_t> buffer, UdpAddress* sender) {
    while (fd >= 0) {
        UdpAddress from;
        socklen_t length = sizeof from.storage;
        // MSG_TRUNC returns the datagram's real length: 1500 bytes into a buffer of 1024 give
        // 1500, with 1024 stored. Callers must compare the result with the buffer's size before
        // reading that far.
        ssize_t size = recvfrom(fd, buffer.data(), buffer.size(), MSG_TRUNC,
                                reinterpret_cast<sockaddr*>(&from.storage), &length);
        if (size >= 0 && sender) {
            *sender = from;
        }
        if (size >= 0) {
            // An empty datagram gives 0, which is not the same as nothing waiting.
            return static_cast<size_t>(size);
        }
        // A refused datagram (nobody on the peer's port) reports here; nothing was received.
        if (errno != EINTR && errno != ECONNREFUSED) {
            // Nothing waiting and a real socket error look alike to the caller. The two errors
            // retried above are used up by being reported, so the loop moves on to the next
            // datagram.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

int UdpSocket::port() const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // The system is asked because, after a request for port 0, only it knows which port was
    // chosen.
    if (fd < 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return 0;
    }
    if (address.ss_family == AF_INET) {
        return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
    }
    return ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
}

} // namespace sim
