// --listen-flightgear: FlightGear's generic protocol over UDP, each datagram one or more lines of
// our protocol file (sim/flightgear/Protocol/lumora.xml, read by sim/flightgear_protocol.h),
// turned into the simulator's datarefs. FlightGear sends to us; we never answer.
#pragma once

#include "sim/live_feed.h"
#include "sim/udp_socket.h"

#include <vector>

namespace sim {

class FlightGearFeed : public LiveFeed {
public:
    FlightGearFeed(int port, bool quiet);

    // Opens the port (0: any free one); false with the reason.
    bool open(LiveClock::time_point now, std::string& error);
    void poll(LiveClock::time_point now) override;
    int port() const { return socket.port(); }

    // One or more lines, whole or not at all.
    bool applyDatagram(std::span<const uint8_t> datagram, LiveClock::time_point now) override;

private:
    int requestedPort;
    UdpSocket socket;
    // The dataref, or array element, of each of a line's converted values, in their order.
    std::vector<LiveValue> targets;
};

} // namespace sim
