#include "sim/live_feed.h"

#include "host/sim_host.h"
#include "sim/number_ranges.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace sim {

bool fitsDataref(const simhost::SimulatorDataref& dataref, double value) {
    if (dataref.type != simhost::DatarefType::Int) {
        return !beyondFloat(value);
    }
    return isWholeNumber(value) && fitsInt(value);
}

void applyLiveValues(std::span<const LiveValue> values) {
    for (const LiveValue& live : values) {
        const std::string name(live.dataref->name);
        if (live.element < 0) {
            simhost::setDataref(name, live.value);
        } else {
            simhost::setDatarefElement(name, static_cast<size_t>(live.element), live.value);
        }
    }
}

LiveFeed::LiveFeed(std::string source, std::string advice, bool quiet)
    : source(std::move(source)), advice(std::move(advice)), quiet(quiet) {}

std::string LiveFeed::status() const {
    if (silent) {
        return "no data from " + source;
    }
    return everHeard ? "live from " + source : "waiting for " + source;
}

void LiveFeed::takeDatagrams(UdpSocket& socket, LiveClock::time_point now) {
    std::array<uint8_t, 4096> buffer;
    for (int taken = 0; taken < datagramsPerFrame; ++taken) {
        std::optional<size_t> size = socket.receive(buffer);
        if (!size) {
            break;
        }
        if (*size > buffer.size()) {
            noteRefused(); // longer than any answer or line: cut off
            continue;
        }
        applyDatagram(std::span(buffer).first(*size), now);
    }
    checkSilence(now);
}

void LiveFeed::noteApplied(LiveClock::time_point now) {
    ++applied;
    lastHeard = now;
    if (!everHeard || silent) {
        say("lumora-sim: receiving from " + source);
    }
    everHeard = true;
    silent = false;
}

bool LiveFeed::checkSilence(LiveClock::time_point now) {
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
