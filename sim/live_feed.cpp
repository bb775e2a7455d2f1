/*
 * Drains a feed's socket once a frame, sets the values in the host's datarefs and keeps track of
 * whether the stream is alive. takeDatagrams passes each datagram to the derived class's
 * takesFrom, applyDatagram and heardFrom, in that order. noteApplied and checkSilence share the
 * silent and everHeard flags, so each change of state is announced once.
 */
#include "sim/live_feed.h"

#include "host/sim_host.h"
#include "sim/number_ranges.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>

namespace sim {

bool fitsDataref(const simhost::SimulatorDataref& dataref, double value) {
    if (dataref.type != simhost::DatarefType::Int) {
        // Infinities and not-a-number pass: a float holds them.
        return !beyondFloat(value);
    }
    return isWholeNumber(value) && fitsInt(value);
}

namespace {

// What the host holds for the value's dataref (or element), bit for bit.
uint64_t heldBits(const LiveValue& live) {
    const std::string name(live.dataref->name);
    if (live.dataref->type == simhost::DatarefType::Int) {
        return static_cast<uint32_t>(simhost::getInt(name));
    }
    float held = live.element < 0
                     ? simhost::getFloat(name)
                     : simhost::getFloatArray(name).at(static_cast<size_t>(live.element));
    // Compared as bits, a held not-a-number equals itself and does not count as a change at each
    // datagram.
    return std::bit_cast<uint32_t>(held);
}

} // namespace

bool applyLiveValues(std::span<const LiveValue> values) {
    bool changed = false;
    for (const LiveValue& live : values) {
        const std::string name(live.dataref->name);
        uint64_t before = heldBits(live);
        if (live.element < 0) {
            simhost::setDataref(name, live.value);
        } else {
            simhost::setDatarefElement(name, static_cast<size_t>(live.element), live.value);
        }
        // Once one value has changed, the second read is skipped; the setting above still happens
        // for each value.
        changed = changed || heldBits(live) != before;
    }
    return changed;
}

LiveFeed::LiveFeed(std::string source, std::string advice, bool quiet)
    : source(std::move(source)), advice(std::move(advice)), quiet(quiet) {}

std::string LiveFeed::status() const {
    if (silent) {
        return "no data from " + source;
    }
    return everHeard ? "live from " + source : "waiting for " + source;
}

void LiveFeed::takeDatagrams(LiveClock::time_point now) {
    std::array<uint8_t, 4096> buffer;
    for (int taken = 0; taken < datagramsPerFrame; ++taken) {
        UdpAddress sender;
        std::optional<size_t> size = socket.receive(buffer, &sender);
        if (!size) {
            break;
        }
        // A size beyond the buffer means the datagram was cut off.
        if (*size > buffer.size() || !takesFrom(sender, now)) {
            noteRefused(); // longer than any answer or line (cut off), or from a stranger
            continue;
        }
        if (applyDatagram(std::span(buffer).first(*size), now)) {
            heardFrom(sender, now);
        }
    }
    // Checked after the socket is drained, so a datagram that waited for this frame still counts.
    checkSilence(now);
}

void LiveFeed::noteApplied(LiveClock::time_point now, bool changedValues) {
    ++applied;
    valuesChanged = valuesChanged || changedValues;
    lastHeard = now;
    if (!everHeard || silent) {
        say("lumora-sim: receiving from " + source);
    }
    everHeard = true;
    silent = false;
}

bool LiveFeed::checkSilence(LiveClock::time_point now) {
    // Before the first good datagram the wait is counted from begin.
    LiveClock::time_point since = everHeard ? lastHeard : started;
    if (!silent && now - since >= liveSilence) {
        silent = true;
        say("lumora-sim: nothing from " + source + " for " + std::to_string(liveSilence.count()) +
            " s (" + advice + "); the panel keeps the last values");
    }
    return silent;
}

void LiveFeed::say(const std::string& line) const {
    if (!quiet) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
}

} // namespace sim
