// --listen-flightgear: FlightGear's generic protocol over UDP, each datagram one or more lines of
// our protocol file (sim/flightgear/Protocol/lumora.xml, read by sim/flightgear_protocol.h),
// turned into the simulator's datarefs. FlightGear sends to us; we never answer. Lines are taken
// from one sender only: the host given, or else the first sender heard (another may take over
// once it has been silent for liveSilence: a restarted FlightGear sends from a new port).
#pragma once

#include "sim/live_feed.h"
#include "sim/udp_socket.h"

#include <optional>
#include <vector>

namespace sim {

class FlightGearFeed : public LiveFeed {
public:
    // Listens on host:port (port 0: any free one); takes lines only from `from` when given.
    FlightGearFeed(std::string host, int port, std::string from, bool quiet);

    // Opens the port; false with the reason.
    bool open(LiveClock::time_point now, std::string& error);
    void poll(LiveClock::time_point now) override;
    int port() const { return socket.port(); }

    // One or more lines, whole or not at all.
    bool applyDatagram(std::span<const uint8_t> datagram, LiveClock::time_point now) override;
    bool takesFrom(const UdpAddress& sender, LiveClock::time_point now) override;
    void heardFrom(const UdpAddress& sender, LiveClock::time_point now) override;

private:
    std::string host;
    int requestedPort;
    std::string from;
    std::vector<UdpAddress> allowed;  // from's addresses
    std::optional<UdpAddress> sender; // whose lines are taken
    bool strangerNamed = false;
    // The dataref, or array element, of each of a line's converted values, in their order.
    std::vector<LiveValue> targets;
};

} // namespace sim
