/*
 * Holds one subscription per value and keeps them going. Opening the feed sends a request for
 * each, and applying an answer stamps the time its values were heard. Polling compares those
 * stamps with the clock and asks again for the silent ones. The index ties it together: it is the
 * place in the subscription list, the number sent in the request and the place of the stamp.
 */
#include "sim/rref_feed.h"

namespace sim {

// The stamps are sized from the subscription list, which works because that member is declared,
// and so initialised, before them.
RrefFeed::RrefFeed(const std::string& host, int port, bool quiet)
    : LiveFeed(host + ":" + std::to_string(port),
               "is the simulator running on " + host + ", taking UDP on port " +
                   std::to_string(port) + "?",
               quiet),
      host(host), port(port), lastHeard(subscriptions.size()) {}

RrefFeed::~RrefFeed() {
    unsubscribe();
}

bool RrefFeed::open(LiveClock::time_point now, std::string& error) {
    // On failure the feed stays unsubscribed, so polling and unsubscribing do nothing.
    if (!socket.connectTo(host, port, error)) {
        return false;
    }
    begin(now);
    for (size_t index = 0; index < subscriptions.size(); ++index) {
        request(answersPerSecond, index);
    }
    lastAsked = now;
    subscribed = true;
    say("lumora-sim: asked " + socket.peer() + " for " + std::to_string(subscriptions.size()) +
        " values, " + std::to_string(answersPerSecond) + " times a second");
    return true;
}

void RrefFeed::request(int32_t frequency, size_t index) {
    rref::Request datagram =
        rref::encodeRequest(frequency, static_cast<int32_t>(index), subscriptions[index].name);
    socket.send(datagram);
}

void RrefFeed::unsubscribe() {
    if (!subscribed) {
        return;
    }
    for (size_t index = 0; index < subscriptions.size(); ++index) {
        request(0, index);
    }
    subscribed = false;
}

bool RrefFeed::applyDatagram(std::span<const uint8_t> datagram, LiveClock::time_point now) {
    std::optional<std::vector<rref::Pair>> pairs = rref::decodeAnswer(datagram);
    // Values are gathered here and applied only once every pair has passed. A bad third pair
    // therefore leaves the first two unapplied and no stamp changed.
    std::vector<LiveValue> values;
    bool good = pairs.has_value();
    for (const rref::Pair& pair : pairs.value_or(std::vector<rref::Pair>{})) {
        // The sign is tested before the cast, which would turn a negative index into a huge one.
        if (pair.index < 0 || static_cast<size_t>(pair.index) >= subscriptions.size()) {
            good = false;
            break;
        }
        const rref::Subscription& subscription = subscriptions[static_cast<size_t>(pair.index)];
        if (!fitsDataref(*subscription.dataref, pair.value)) {
            good = false;
            break;
        }
        values.push_back({subscription.dataref, subscription.element, pair.value});
    }
    if (!good) {
        noteRefused();
        return false;
    }
    bool changed = applyLiveValues(values);
    for (const rref::Pair& pair : *pairs) {
        lastHeard[static_cast<size_t>(pair.index)] = now;
    }
    noteApplied(now, changed);
    return true;
}

void RrefFeed::poll(LiveClock::time_point now) {
    if (!subscribed) {
        return;
    }
    takeDatagrams(now);
    // Two limits work together: a round of repeats comes at most once per silence period, and only
    // values silent that long are asked for in it. Datagrams are taken before this, so that a
    // stamp they renew spares its value a repeat.
    if (now - lastAsked >= liveSilence) {
        for (size_t index = 0; index < subscriptions.size(); ++index) {
            if (now - lastHeard[index] >= liveSilence) {
                request(answersPerSecond, index);
            }
        }
        lastAsked = now;
    }
}

} // namespace sim
