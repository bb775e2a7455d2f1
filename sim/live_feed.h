// Values streamed live from a running simulator into the previewer's datarefs, taken once a frame
// from a non-blocking socket. A datagram is applied whole or not at all: one that is malformed,
// or holds a value its dataref cannot take, changes nothing; a lost one leaves the last values.
#pragma once

#include "host/simulator_datarefs.h"
#include "sim/udp_socket.h"

#include <chrono>
#include <span>
#include <string>
#include <utility>

namespace sim {

using LiveClock = std::chrono::steady_clock;

// After this long without a good datagram the stream is called silent.
inline constexpr std::chrono::seconds liveSilence{2};
// Datagrams taken in one frame at most, so a flood cannot hold the window up.
inline constexpr int datagramsPerFrame = 256;

// One value for a dataref, or for one element of an array dataref.
struct LiveValue {
    const simhost::SimulatorDataref* dataref = nullptr;
    int element = -1; // -1: the whole dataref
    double value = 0;
};

// The value as its dataref's type holds it: false for an int dataref given a value that is not
// a whole number in an int's range (infinite, not a number, 2.5, 1e10), and for a float dataref
// given a finite value beyond a float's (1e39).
bool fitsDataref(const simhost::SimulatorDataref& dataref, double value);
// Sets each value's dataref (or element) in the host, converted to its type; true when one of
// them changed what the dataref held.
bool applyLiveValues(std::span<const LiveValue> values);

class LiveFeed {
public:
    LiveFeed(std::string source, std::string advice, bool quiet);
    virtual ~LiveFeed() = default;
    LiveFeed(const LiveFeed&) = delete;
    LiveFeed& operator=(const LiveFeed&) = delete;

    // Takes what arrived since the last frame and applies the good datagrams.
    virtual void poll(LiveClock::time_point now) = 0;
    // Applies one datagram, whole or not at all; false when it was refused.
    virtual bool applyDatagram(std::span<const uint8_t> datagram, LiveClock::time_point now) = 0;
    // Tells the other side the stream is no longer wanted, if it needs telling.
    virtual void unsubscribe() {}
    // Whether a datagram from this sender may be applied now, and what follows one that was.
    virtual bool takesFrom(const UdpAddress&, LiveClock::time_point) { return true; }
    virtual void heardFrom(const UdpAddress&, LiveClock::time_point) {}

    // True when a datagram applied since the last call changed a value the panel reads.
    bool takeValueChanges() { return std::exchange(valuesChanged, false); }
    // The socket, for waiting on: readable when a datagram has arrived.
    int descriptor() const { return socket.descriptor(); }

    // For the window's title: where the values come from, and whether they still come.
    std::string status() const;
    int datagramsApplied() const { return applied; }
    int datagramsRefused() const { return refused; }

protected:
    UdpSocket socket;
    // Applies the datagrams waiting on the socket, at most datagramsPerFrame of them, then says
    // whether the stream went silent.
    void takeDatagrams(LiveClock::time_point now);
    // Where the values come from, once that is known.
    void describe(std::string newSource, std::string newAdvice) {
        source = std::move(newSource);
        advice = std::move(newAdvice);
    }
    // The stream is awaited from now on.
    void begin(LiveClock::time_point now) { started = now; }
    // Counts a good datagram (saying so when the stream starts or comes back) or a refused one.
    void noteApplied(LiveClock::time_point now, bool changedValues);
    void noteRefused() { ++refused; }
    // Says once when nothing good came for liveSilence; true while silent.
    bool checkSilence(LiveClock::time_point now);
    // Nothing good for liveSilence (or ever).
    bool quietFor(LiveClock::time_point now) const {
        return !everHeard || now - lastHeard >= liveSilence;
    }
    void say(const std::string& line) const;

private:
    std::string source; // "127.0.0.1:49000"
    std::string advice; // what to check when nothing comes
    bool quiet;
    bool silent = false;
    bool everHeard = false;
    bool valuesChanged = false;
    LiveClock::time_point started{};
    LiveClock::time_point lastHeard{};
    int applied = 0;
    int refused = 0;
};

} // namespace sim
