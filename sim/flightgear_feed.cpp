#include "sim/flightgear_feed.h"

#include "sim/flightgear_protocol.h"

#include <charconv>

namespace sim {

namespace {

// "sim/flightmodel2/gear/deploy_ratio[1]": the array dataref and element 1.
LiveValue targetOf(std::string_view name) {
    LiveValue target;
    size_t bracket = name.find('[');
    if (bracket != std::string_view::npos) {
        std::from_chars(name.data() + bracket + 1, name.data() + name.size(), target.element);
        name = name.substr(0, bracket);
    }
    target.dataref = simhost::findSimulatorDataref(name);
    return target;
}

std::string adviceFor(int port) {
    return "is FlightGear sending here? start it with --data=sim/flightgear "
           "--generic=socket,out,20,127.0.0.1," +
           std::to_string(port) + ",udp,lumora";
}

} // namespace

FlightGearFeed::FlightGearFeed(int port, bool quiet)
    : LiveFeed("FlightGear on UDP port " + std::to_string(port), adviceFor(port), quiet),
      requestedPort(port) {
    for (const flightgear::ConvertedDataref& converted : flightgear::convertedDatarefs()) {
        targets.push_back(targetOf(converted.name));
    }
}

bool FlightGearFeed::open(LiveClock::time_point now, std::string& error) {
    if (!socket.listenOn(requestedPort, error)) {
        return false;
    }
    if (requestedPort == 0) {
        describe("FlightGear on UDP port " + std::to_string(socket.port()),
                 adviceFor(socket.port()));
    }
    begin(now);
    say("lumora-sim: listening for FlightGear on UDP port " + std::to_string(socket.port()));
    return true;
}

bool FlightGearFeed::applyDatagram(std::span<const uint8_t> bytes, LiveClock::time_point now) {
    std::string_view datagram(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<LiveValue> values;
    bool good = !datagram.empty();
    while (good && !datagram.empty()) {
        size_t end = datagram.find('\n');
        std::string_view line = datagram.substr(0, end);
        datagram.remove_prefix(end == std::string_view::npos ? datagram.size() : end + 1);
        flightgear::Sample sample;
        std::string error;
        if (!flightgear::parseLine(line, sample, error)) {
            good = false;
            break;
        }
        for (size_t i = 0; i < targets.size(); ++i) {
            LiveValue value = targets[i];
            value.value = sample.values[i];
            good = good && value.dataref && fitsDataref(*value.dataref, value.value);
            values.push_back(value);
        }
    }
    if (!good) {
        noteRefused();
        return false;
    }
    applyLiveValues(values);
    noteApplied(now);
    return true;
}

void FlightGearFeed::poll(LiveClock::time_point now) {
    takeDatagrams(socket, now);
}

} // namespace sim
