// The other end of a live mode in the tests: a UDP socket on 127.0.0.1 at a free port that
// answers whoever wrote to it last. Every wait is bounded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim::test {

class Responder {
public:
    Responder();
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;
    ~Responder();

    int port() const { return localPort; }
    // The next datagram within the timeout; nothing otherwise.
    std::optional<std::vector<uint8_t>> receive(int timeoutMs);
    // To the sender of the last datagram received, or to 127.0.0.1 at this port.
    void send(const std::vector<uint8_t>& datagram);
    void sendTo(int port, const std::vector<uint8_t>& datagram);
    void sendTo(int port, const std::string& text);

private:
    int fd = -1;
    int localPort = 0;
    int peerPort = 0;
};

// An answer of the simulator's protocol: "RREF", one byte, then int32 index and float32 value
// pairs, little-endian.
std::vector<uint8_t> rrefAnswer(const std::vector<std::pair<int32_t, float>>& pairs);

} // namespace sim::test
