// The live modes without a window: a responder of ours on 127.0.0.1 speaks each protocol as
// documented, and the values must reach the plug-in's dataref reads; a lost or malformed
// datagram changes nothing else.
#include "sim/flightgear_feed.h"
#include "sim/rref_feed.h"
#include "sim/tests/responder.h"
#include "tests/support/host_session.h"
#include "tests/support/reference_interface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <thread>

namespace sim {
namespace {

using namespace std::chrono_literals;

constexpr const char* airspeed = reference::dataref::airspeedKts;
constexpr const char* altitude = reference::dataref::altitudeFt;
constexpr const char* viewType = reference::dataref::viewType;
constexpr const char* outerMarker = reference::dataref::outerMarker;
constexpr const char* gear = reference::dataref::gearDeploy;

// What the previewer must ask for: the plug-in's 31 datarefs, the gear array's ten elements each
// by name[i].
std::vector<std::string> expectedNames() {
    std::vector<std::string> names;
    for (const std::string& name : reference::datarefNames()) {
        if (name != gear) {
            names.push_back(name);
            continue;
        }
        for (int element = 0; element < 10; ++element) {
            names.push_back(name + "[" + std::to_string(element) + "]");
        }
    }
    return names;
}

int32_t indexOf(const std::string& name) {
    std::vector<std::string> names = expectedNames();
    return static_cast<int32_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

int32_t littleEndian(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<int32_t>(uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 |
                                uint32_t{bytes[at + 2]} << 16 | uint32_t{bytes[at + 3]} << 24);
}

struct Request {
    int32_t frequency = -1;
    int32_t index = -1;
    std::string name;
};

// One request as the protocol lays it out, or a failure saying what is wrong.
Request readRequest(const std::vector<uint8_t>& bytes) {
    Request request;
    EXPECT_EQ(bytes.size(), 413u);
    if (bytes.size() != 413) {
        return request;
    }
    EXPECT_EQ(std::memcmp(bytes.data(), "RREF\0", 5), 0);
    request.frequency = littleEndian(bytes, 5);
    request.index = littleEndian(bytes, 9);
    auto nameStart = bytes.begin() + 13;
    request.name.assign(nameStart, std::find(nameStart, bytes.end(), uint8_t{0}));
    EXPECT_TRUE(std::all_of(nameStart + static_cast<long>(request.name.size()), bytes.end(),
                            [](uint8_t b) { return b == 0; }))
        << "the name is zero-padded";
    return request;
}

// The requests that arrive within a short wait, by index.
std::vector<Request> receiveRequests(test::Responder& responder) {
    std::vector<Request> requests;
    while (std::optional<std::vector<uint8_t>> datagram = responder.receive(500)) {
        requests.push_back(readRequest(*datagram));
        if (requests.size() > 200) {
            break;
        }
    }
    std::sort(requests.begin(), requests.end(),
              [](const Request& a, const Request& b) { return a.index < b.index; });
    return requests;
}

void expectEveryValueAskedFor(const std::vector<Request>& requests, int32_t frequency) {
    std::vector<std::string> names = expectedNames();
    ASSERT_EQ(requests.size(), names.size());
    for (size_t k = 0; k < names.size(); ++k) {
        EXPECT_EQ(requests[k].index, static_cast<int32_t>(k));
        EXPECT_EQ(requests[k].name, names[k]);
        EXPECT_EQ(requests[k].frequency, frequency) << names[k];
    }
}

// Polls the feed (at one moment of its clock) until the condition holds, for at most 2 s.
bool pollUntil(LiveFeed& feed, LiveClock::time_point now, const std::function<bool()>& done) {
    for (int attempt = 0; attempt < 400 && !done(); ++attempt) {
        feed.poll(now);
        std::this_thread::sleep_for(5ms);
    }
    return done();
}

// What each of the frame's reads of the dataref returned, as the trace prints it after "->"
// (for XPLMGetDatavf: the count read, then the values).
std::vector<std::string> readsOf(const std::string& function, const std::string& name) {
    std::vector<std::string> results;
    std::string prefix = function + "(dataref(\"" + name + "\")";
    for (const std::string& line : simhost::hostCallLines()) {
        if (line.starts_with(prefix)) {
            results.push_back(line.substr(line.find(" -> ") + 4));
        }
    }
    return results;
}

TEST(RrefFeed, AsksForEachValueAndEndsEverySubscriptionWhenItGoes) {
    test::Responder simulator;
    {
        RrefFeed feed("127.0.0.1", simulator.port(), true);
        std::string error;
        ASSERT_TRUE(feed.open(LiveClock::now(), error)) << error;
        expectEveryValueAskedFor(receiveRequests(simulator), 30);
    }
    expectEveryValueAskedFor(receiveRequests(simulator), 0);
}

TEST(RrefFeed, AnswersReachThePlugInAndABadOneChangesNothing) {
    hosttest::HostSession session;
    session.start();
    simhost::setElapsedTime(20); // past the splash

    test::Responder simulator;
    RrefFeed feed("127.0.0.1", simulator.port(), true);
    std::string error;
    const LiveClock::time_point now = LiveClock::now();
    ASSERT_TRUE(feed.open(now, error)) << error;
    ASSERT_EQ(receiveRequests(simulator).size(), expectedNames().size());

    // Every value arrives as a float, the ints' and the array elements' too.
    simulator.send(test::rrefAnswer({{indexOf(viewType), 1017.0f},
                                     {indexOf(airspeed), 123.5f},
                                     {indexOf(altitude), 4567.0f},
                                     {indexOf(outerMarker), 1.0f},
                                     {indexOf(std::string(gear) + "[0]"), 1.0f},
                                     {indexOf(std::string(gear) + "[1]"), 0.5f},
                                     {indexOf(std::string(gear) + "[2]"), 0.25f}}));
    ASSERT_TRUE(pollUntil(feed, now, [&] { return feed.datagramsApplied() == 1; }));
    session.drawFrame();
    EXPECT_EQ(readsOf("XPLMGetDataf", airspeed), std::vector<std::string>{"123.5"});
    EXPECT_EQ(readsOf("XPLMGetDatai", outerMarker), std::vector<std::string>{"1"});
    EXPECT_EQ(readsOf("XPLMGetDatavf", gear), std::vector<std::string>{"3, 1, 0.5, 0.25"});

    // Each bad datagram carries an airspeed of 50 with its fault: none may set it.
    auto withAirspeed50 = [](std::vector<std::pair<int32_t, float>> pairs) {
        pairs.insert(pairs.begin(), {indexOf(airspeed), 50.0f});
        return test::rrefAnswer(pairs);
    };
    std::vector<uint8_t> wrongHeader = withAirspeed50({});
    wrongHeader[3] = 'X';
    std::vector<uint8_t> halfAPair = withAirspeed50({});
    halfAPair.insert(halfAPair.end(), {1, 0, 0, 0});
    std::vector<uint8_t> oversized = withAirspeed50({});
    oversized.resize(5 + 8 * 1000, 0); // index 0, value 0, past what one answer may hold
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    struct Bad {
        const char* what;
        std::vector<uint8_t> datagram;
    };
    const Bad bad[] = {
        {"a header that is not RREF", wrongHeader},
        {"half a pair at the end", halfAPair},
        {"an index never asked for", withAirspeed50({{40, 1.0f}})},
        {"a negative index", withAirspeed50({{-1, 1.0f}})},
        {"an int dataref given 2.5", withAirspeed50({{indexOf(outerMarker), 2.5f}})},
        {"an int dataref given NaN", withAirspeed50({{indexOf(viewType), notANumber}})},
        {"an int dataref given 3e9", withAirspeed50({{indexOf(viewType), 3e9f}})},
        {"more than one answer holds", oversized},
        {"no header at all", {'R', 'R'}},
    };
    int refused = 0;
    for (const Bad& datagram : bad) {
        simulator.send(datagram.datagram);
        ASSERT_TRUE(pollUntil(feed, now, [&] { return feed.datagramsRefused() == refused + 1; }))
            << datagram.what;
        ++refused;
        EXPECT_EQ(simhost::getFloat(airspeed), 123.5f) << datagram.what;
        EXPECT_EQ(simhost::getInt(outerMarker), 1) << datagram.what;
        EXPECT_EQ(simhost::getInt(viewType), 1017) << datagram.what;
    }

    // A datagram with a few values (the others lost) changes only those.
    simulator.send(test::rrefAnswer({{indexOf(altitude), 5000.0f}}));
    ASSERT_TRUE(pollUntil(feed, now, [&] { return feed.datagramsApplied() == 2; }));
    session.drawFrame();
    EXPECT_EQ(readsOf("XPLMGetDataf", altitude), std::vector<std::string>{"5000"});
    EXPECT_EQ(readsOf("XPLMGetDataf", airspeed), std::vector<std::string>{"123.5"});
    EXPECT_EQ(simhost::getFloatArray(gear),
              (std::vector<float>{1, 0.5f, 0.25f, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(RrefFeed, SaysWhenNothingAnswersAndAsksAgainForWhatItLacks) {
    simhost::reset();
    simhost::defineSimulatorDatarefs();
    test::Responder simulator;
    RrefFeed feed("127.0.0.1", simulator.port(), true);
    std::string error;
    const LiveClock::time_point start = LiveClock::now();
    ASSERT_TRUE(feed.open(start, error)) << error;
    ASSERT_EQ(receiveRequests(simulator).size(), expectedNames().size());
    const std::string source = "127.0.0.1:" + std::to_string(simulator.port());

    feed.poll(start + 1900ms);
    EXPECT_EQ(feed.status(), "waiting for " + source);
    EXPECT_FALSE(simulator.receive(100)) << "asked again too soon";

    // Two seconds of silence: said, and every value asked for again.
    feed.poll(start + 2s);
    EXPECT_EQ(feed.status(), "no data from " + source);
    expectEveryValueAskedFor(receiveRequests(simulator), 30);

    // The airspeed answers; two seconds later only the rest is asked for again.
    simulator.send(test::rrefAnswer({{indexOf(airspeed), 88.0f}}));
    ASSERT_TRUE(pollUntil(feed, start + 3s, [&] { return feed.datagramsApplied() == 1; }));
    EXPECT_EQ(feed.status(), "live from " + source);
    feed.poll(start + 4s);
    std::vector<Request> again = receiveRequests(simulator);
    EXPECT_EQ(again.size(), expectedNames().size() - 1);
    for (const Request& request : again) {
        EXPECT_NE(request.name, airspeed);
    }
    EXPECT_EQ(simhost::getFloat(airspeed), 88.0f);
}

// One line of our FlightGear protocol: its 30 fields with the airspeed (the second) given.
std::string flightGearLine(const std::string& airspeedKnots) {
    return "61.250," + airspeedKnots +
           ",712.35,283.904,412.50,280.000,7.912,-0.455,0.000,1,0,0,0.0124,-0.0310,100.000,"
           "89.970,1,-10.612,0.1532,-1.0000,1,3.240,2.950,1.000,1.000,0.500,29.970,0.000,0,"
           "158.0,1,1\n";
}

TEST(FlightGearFeed, LinesReachThePlugInAndABadDatagramChangesNothing) {
    hosttest::HostSession session;
    session.start();
    simhost::setElapsedTime(20);
    simhost::setInt(viewType, 1017); // FlightGear has no view type of the simulator's

    FlightGearFeed feed("127.0.0.1", 0, "", true);
    std::string error;
    ASSERT_TRUE(feed.open(LiveClock::now(), error)) << error;
    ASSERT_GT(feed.port(), 0);
    test::Responder flightGear;
    flightGear.sendTo(feed.port(), flightGearLine("64.802"));
    ASSERT_TRUE(pollUntil(feed, LiveClock::now(), [&] { return feed.datagramsApplied() == 1; }));
    session.drawFrame();
    EXPECT_EQ(readsOf("XPLMGetDataf", airspeed), std::vector<std::string>{"64.802002"}); // 64.802f
    EXPECT_EQ(simhost::getFloat(altitude), 412.5f);
    EXPECT_EQ(simhost::getInt(outerMarker), 1);
    EXPECT_EQ(simhost::getFloat(reference::dataref::baroInHg), 29.97f);
    EXPECT_EQ(simhost::getFloatArray(gear), (std::vector<float>{1, 1, 0.5f, 0, 0, 0, 0, 0, 0, 0}));
    // The window draws again for a datagram that changed a value, and only then.
    EXPECT_TRUE(feed.takeValueChanges());
    flightGear.sendTo(feed.port(), flightGearLine("64.802"));
    ASSERT_TRUE(pollUntil(feed, LiveClock::now(), [&] { return feed.datagramsApplied() == 2; }));
    EXPECT_FALSE(feed.takeValueChanges());

    // Each bad datagram would set the airspeed to 50 if any of it were taken.
    std::string good = flightGearLine("50");
    std::string shortLine = good.substr(0, good.rfind(',')) + "\n";
    std::string outerMarkerTwo = good;
    outerMarkerTwo.replace(outerMarkerTwo.find(",1,0,0,"), 7, ",2,0,0,");
    const std::pair<const char*, std::string> bad[] = {
        {"29 fields", shortLine},
        {"a field that is no number", "61.250,fast" + good.substr(good.find(',', 7))},
        {"a marker lamp of 2", outerMarkerTwo},
        {"a speed beyond a float", "61.250,1e39" + good.substr(good.find(',', 7))},
        {"a good line, then a bad one", good + shortLine},
        {"binary", std::string("\x00\xff\x01RREF", 7)},
        {"nothing", ""},
    };
    int refused = 0;
    for (const auto& [what, datagram] : bad) {
        flightGear.sendTo(feed.port(), datagram);
        ASSERT_TRUE(pollUntil(feed, LiveClock::now(), [&] {
            return feed.datagramsRefused() == refused + 1;
        })) << what;
        ++refused;
        EXPECT_EQ(simhost::getFloat(airspeed), 64.802f) << what;
    }

    // The stream goes on: the panel shows its last values.
    flightGear.sendTo(feed.port(), flightGearLine("71.5"));
    ASSERT_TRUE(pollUntil(feed, LiveClock::now(), [&] { return feed.datagramsApplied() == 3; }));
    EXPECT_EQ(simhost::getFloat(airspeed), 71.5f);
    EXPECT_EQ(feed.status(), "live from FlightGear on UDP port " + std::to_string(feed.port()));
}

// The local address of the UDP socket bound to this port, as the kernel lists it
// (/proc/net/udp: "0100007F" is 127.0.0.1), or nothing.
std::optional<std::string> boundAddress(int port) {
    std::ifstream table("/proc/net/udp");
    char wanted[8];
    std::snprintf(wanted, sizeof wanted, "%04X", port);
    std::string line;
    std::getline(table, line); // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local;
        fields >> slot >> local;
        if (local.size() == 13 && local.substr(9) == wanted) {
            return local.substr(0, 8);
        }
    }
    return std::nullopt;
}

// FlightGear's lines from one sender: on the loopback unless told otherwise, from the first
// sender heard (another only once it has fallen silent), or from the host named.
TEST(FlightGearFeed, TakesLinesFromOneSenderOnTheLoopback) {
    hosttest::HostSession session;
    session.start();
    FlightGearFeed feed("127.0.0.1", 0, "", true);
    std::string error;
    ASSERT_TRUE(feed.open(LiveClock::now(), error)) << error;
    EXPECT_EQ(boundAddress(feed.port()).value_or("(none)"), "0100007F");

    test::Responder first;
    test::Responder stranger;
    LiveClock::time_point start = LiveClock::now();
    first.sendTo(feed.port(), flightGearLine("64.5"));
    ASSERT_TRUE(pollUntil(feed, start, [&] { return feed.datagramsApplied() == 1; }));
    // A flood of good lines from another port takes nothing over.
    for (int k = 0; k < 50; ++k) {
        stranger.sendTo(feed.port(), flightGearLine("50"));
    }
    ASSERT_TRUE(pollUntil(feed, start, [&] { return feed.datagramsRefused() == 50; }));
    EXPECT_EQ(simhost::getFloat(airspeed), 64.5f);
    first.sendTo(feed.port(), flightGearLine("66"));
    ASSERT_TRUE(pollUntil(feed, start + 1s, [&] { return feed.datagramsApplied() == 2; }));
    EXPECT_EQ(simhost::getFloat(airspeed), 66.0f);
    // Silent for 2 s, the first sender gives way: a FlightGear started again sends from a new
    // port.
    stranger.sendTo(feed.port(), flightGearLine("70"));
    ASSERT_TRUE(pollUntil(feed, start + 3s, [&] { return feed.datagramsApplied() == 3; }));
    EXPECT_EQ(simhost::getFloat(airspeed), 70.0f);
    first.sendTo(feed.port(), flightGearLine("71"));
    ASSERT_TRUE(pollUntil(feed, start + 3s, [&] { return feed.datagramsRefused() == 51; }));
    EXPECT_EQ(simhost::getFloat(airspeed), 70.0f);
}

TEST(FlightGearFeed, TakesLinesFromTheNamedHostOnly) {
    hosttest::HostSession session;
    session.start();
    test::Responder sender; // on 127.0.0.1
    for (const auto& [from, taken] : {std::pair{"127.0.0.2", false}, {"127.0.0.1", true}}) {
        FlightGearFeed feed("127.0.0.1", 0, from, true);
        std::string error;
        ASSERT_TRUE(feed.open(LiveClock::now(), error)) << error;
        sender.sendTo(feed.port(), flightGearLine("64.5"));
        ASSERT_TRUE(pollUntil(feed, LiveClock::now(), [&] {
            return feed.datagramsApplied() + feed.datagramsRefused() == 1;
        })) << from;
        EXPECT_EQ(feed.datagramsApplied(), taken ? 1 : 0) << from;
    }
    // The loopback hears no other computer.
    FlightGearFeed elsewhere("127.0.0.1", 0, "192.0.2.1", true);
    std::string error;
    EXPECT_FALSE(elsewhere.open(LiveClock::now(), error));
    EXPECT_EQ(error, "--from 192.0.2.1 is another computer, but 127.0.0.1 hears this computer "
                     "only: listen on an address it can reach (--listen-flightgear 0.0.0.0:0)");
}

} // namespace
} // namespace sim
