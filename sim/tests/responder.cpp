/*
 * A UDP socket on the loopback address plays the peer of a program under test. The constructor
 * binds it and notes its port; receive() waits for a datagram and remembers the sender's port,
 * which send() then answers, so a receive() must succeed first. sendTo() needs no such exchange,
 * and rrefAnswer() builds a binary reply to pass to either.
 */
#include "sim/tests/responder.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sim::test {

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// Shifting makes the order independent of the host: 0x01020304 goes out as 04 03 02 01.
void putLittleEndian(std::vector<uint8_t>& out, uint32_t bits) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
}

} // namespace

Responder::Responder() {
    fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel pick a free port, so getsockname() must follow bind() to learn it.
    sockaddr_in address = loopback(0);
    bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    localPort = ntohs(address.sin_port);
}

Responder::~Responder() {
    close(fd);
}

// Nothing comes back on a timeout or a socket error; an empty datagram is still a datagram and
// yields an empty vector.
std::optional<std::vector<uint8_t>> Responder::receive(int timeoutMs) {
    pollfd waiting{fd, POLLIN, 0};
    if (poll(&waiting, 1, timeoutMs) <= 0) {
        return std::nullopt;
    }
    // Larger than any UDP payload over IPv4, so nothing is cut off.
    std::vector<uint8_t> datagram(65536);
    sockaddr_in from{};
    socklen_t length = sizeof from;
    ssize_t size = recvfrom(fd, datagram.data(), datagram.size(), 0,
                            reinterpret_cast<sockaddr*>(&from), &length);
    if (size < 0) {
        return std::nullopt;
    }
    peerPort = ntohs(from.sin_port);
    datagram.resize(static_cast<size_t>(size));
    return datagram;
}

void Responder::send(const std::vector<uint8_t>& datagram) {
    sendTo(peerPort, datagram);
}

void Responder::sendTo(int port, const std::vector<uint8_t>& datagram) {
    sockaddr_in address = loopback(port);
    sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&address),
           sizeof address);
}

void Responder::sendTo(int port, const std::string& text) {
    sendTo(port, std::vector<uint8_t>(text.begin(), text.end()));
}

// Five header bytes, then eight per pair: two pairs make 21 bytes.
std::vector<uint8_t> rrefAnswer(const std::vector<std::pair<int32_t, float>>& pairs) {
    std::vector<uint8_t> datagram{'R', 'R', 'E', 'F', ','};
    for (const auto& [index, value] : pairs) {
        putLittleEndian(datagram, static_cast<uint32_t>(index));
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        putLittleEndian(datagram, bits);
    }
    return datagram;
}

} // namespace sim::test
