// The window's pace: a frame whenever something it shows has changed, never more than a given
// number a second, and in between the process sleeps until the next frame is due, a datagram
// arrives or the X server sends an event (a key, the pointer, an uncovered window).
#pragma once

#include <chrono>

namespace sim {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    // With nothing to draw, the sleep still ends this often: a live feed keeps its own clock
    // (silence, asking again), and the window's clock may have moved on.
    static constexpr std::chrono::milliseconds idleWake{100};

    explicit FramePacer(double framesPerSecond);

    // Something shown changed: the next frame is wanted.
    void changed() { pending = true; }
    // A frame is wanted and the cap allows one now.
    bool frameDue(Clock::time_point now) const;
    void drew(Clock::time_point now);
    // Sleeps until a frame is due (only input on the display's connection cuts it short:
    // datagrams wait for the frame), or with none wanted until input on the display's
    // connection, a datagram on the socket or idleWake has passed. -1: no such descriptor. A
    // signal ends the sleep too. Events the display's library has already read are not seen:
    // look for them first.
    void wait(int display, int socket) const;

private:
    Clock::duration interval;
    Clock::time_point lastFrame{};
    bool pending = true;
};

} // namespace sim
