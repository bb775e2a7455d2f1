/*
 * Turns UDP datagrams of FlightGear lines into values for the simulator's datarefs. The
 * constructor looks up a target for each converted dataref once, and each parsed line is then
 * matched to those targets by position. Opening settles which addresses may send before it binds
 * the port. The sender check and the record of the current sender share state, so that one source
 * holds the panel at a time and a refused stranger is named once rather than at each datagram.
 */
#include "sim/flightgear_feed.h"

#include "sim/flightgear_protocol.h"

#include <algorithm>
#include <charconv>

namespace sim {

namespace {

// "sim/flightmodel2/gear/deploy_ratio[1]": the array dataref and element 1.
LiveValue targetOf(std::string_view name) {
    LiveValue target;
    size_t bracket = name.find('[');
    if (bracket != std::string_view::npos) {
        // Parsing stops at the closing bracket, so "deploy_ratio[1]" gives element 1; a name
        // without a bracket keeps the element's default. This must come before the name is cut,
        // since it reads past the bracket.
        std::from_chars(name.data() + bracket + 1, name.data() + name.size(), target.element);
        name = name.substr(0, bracket);
    }
    target.dataref = simhost::findSimulatorDataref(name);
    return target;
}

std::string where(int port) {
    return "FlightGear on UDP port " + std::to_string(port);
}

// FlightGear sends to the address we listen on; on every address, to any of this computer's.
std::string adviceFor(const std::string& host, int port) {
    // A wildcard address is one to listen on, not one to send to, so the advice puts a placeholder
    // there instead.
    bool any = host == "0.0.0.0" || host == "::";
    return "is FlightGear sending here? start it with --data=sim/flightgear "
           "--generic=socket,out,20," +
           (any ? std::string("THIS-COMPUTER") : host) + "," + std::to_string(port) + ",udp,lumora";
}

} // namespace

// The base is built before the members, so the advice is made from the host parameter before it is
// moved from. Targets keep the order of convertedDatarefs(), which applyDatagram relies on to
// index a sample's values.
FlightGearFeed::FlightGearFeed(std::string host, int port, std::string from, bool quiet)
    : LiveFeed(where(port), adviceFor(host, port), quiet), host(std::move(host)),
      requestedPort(port), from(std::move(from)) {
    for (const flightgear::ConvertedDataref& converted : flightgear::convertedDatarefs()) {
        targets.push_back(targetOf(converted.name));
    }
}

bool FlightGearFeed::open(LiveClock::time_point now, std::string& error) {
    if (!from.empty()) {
        if (!resolveHost(from, allowed, error)) {
            return false;
        }
        std::vector<UdpAddress> listening;
        std::string ignored;
        // A listening host that does not resolve only skips this check; the reason is dropped
        // here, and listenOn is still tried with that host.
        bool loopbackOnly = resolveHost(host, listening, ignored) &&
                            std::all_of(listening.begin(), listening.end(),
                                        [](const UdpAddress& a) { return a.isLoopback(); });
        bool elsewhere = std::any_of(allowed.begin(), allowed.end(),
                                     [](const UdpAddress& a) { return !a.isLoopback(); });
        if (loopbackOnly && elsewhere) {
            error = "--from " + from + " is another computer, but " + host +
                    " hears this computer only: listen on an address it can reach "
                    "(--listen-flightgear 0.0.0.0:" +
                    std::to_string(requestedPort) + ")";
            return false;
        }
    }
    if (!socket.listenOn(host, requestedPort, error)) {
        return false;
    }
    // With port 0 the real port is known only once the socket is bound, so the texts built in the
    // constructor are replaced.
    if (requestedPort == 0) {
        describe(where(socket.port()), adviceFor(host, socket.port()));
    }
    begin(now);
    say("lumora-sim: listening for FlightGear on UDP port " + std::to_string(socket.port()) +
        (host == "127.0.0.1" ? "" : " of " + host) + (from.empty() ? "" : ", from " + from));
    return true;
}

bool FlightGearFeed::takesFrom(const UdpAddress& candidate, LiveClock::time_point now) {
    bool taken = false;
    if (!from.empty()) {
        taken = std::any_of(allowed.begin(), allowed.end(),
                            [&](const UdpAddress& a) { return a.sameHost(candidate); });
    } else {
        // The sender of the lines on the panel, or anyone once it has gone quiet.
        taken = !sender || *sender == candidate || quietFor(now);
    }
    // Without a given host, a refusal implies that a sender is already set, so reading its text
    // below is valid.
    if (!taken && !strangerNamed) {
        strangerNamed = true;
        say("lumora-sim: ignoring datagrams from " + candidate.text() + ": taking FlightGear's " +
            (from.empty() ? "from " + sender->text() : "from " + from) + " only");
    }
    return taken;
}

void FlightGearFeed::heardFrom(const UdpAddress& candidate, LiveClock::time_point) {
    // A new sender rearms the stranger message, so the next one refused is named again.
    if (!sender || !(*sender == candidate)) {
        sender = candidate;
        strangerNamed = false;
    }
}

// Values from all the lines are gathered first and applied together: if the third of three lines
// is malformed, the first two change nothing either. An empty datagram is refused too.
bool FlightGearFeed::applyDatagram(std::span<const uint8_t> bytes, LiveClock::time_point now) {
    std::string_view datagram(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<LiveValue> values;
    bool good = !datagram.empty();
    while (good && !datagram.empty()) {
        size_t end = datagram.find('\n');
        std::string_view line = datagram.substr(0, end);
        // Without the npos case, end + 1 would wrap to 0 on a last line that has no newline, and
        // the loop would never finish.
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
            // The null test comes first, as an unfound dataref cannot be dereferenced; one bad
            // value refuses the whole datagram.
            good = good && value.dataref && fitsDataref(*value.dataref, value.value);
            values.push_back(value);
        }
    }
    if (!good) {
        noteRefused();
        return false;
    }
    noteApplied(now, applyLiveValues(values));
    return true;
}

void FlightGearFeed::poll(LiveClock::time_point now) {
    takeDatagrams(now);
}

} // namespace sim
