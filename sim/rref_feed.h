// --connect: the simulator's datarefs over its UDP protocol (sim/rref.h). Each value is asked for
// by a request of its own; one not heard from for a while is asked for again (a request, like an
// answer, may be lost, and a simulator started later knows nothing of us); every subscription is
// ended when the feed goes.
#pragma once

#include "sim/live_feed.h"
#include "sim/rref.h"
#include "sim/udp_socket.h"

#include <vector>

namespace sim {

class RrefFeed : public LiveFeed {
public:
    static constexpr int answersPerSecond = 30;

    RrefFeed(const std::string& host, int port, bool quiet);
    ~RrefFeed() override; // ends the subscriptions

    // Opens the socket and subscribes; false with the reason.
    bool open(LiveClock::time_point now, std::string& error);
    void poll(LiveClock::time_point now) override;
    // Frequency 0 for every subscription; the feed then takes nothing more.
    void unsubscribe() override;

    // One answer, whole or not at all.
    bool applyDatagram(std::span<const uint8_t> datagram, LiveClock::time_point now) override;

private:
    std::string host;
    int port;
    std::vector<rref::Subscription> subscriptions = rref::subscriptions();
    std::vector<LiveClock::time_point> lastHeard; // by index
    LiveClock::time_point lastAsked{};
    bool subscribed = false;
    void request(int32_t frequency, size_t index);
};

} // namespace sim
