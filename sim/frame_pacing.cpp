/*
 * Limits how often frames are drawn and sleeps in between. A change sets the pending flag,
 * frameDue holds the frame back until the interval since the last one has passed, and drew clears
 * the flag and restarts the interval.
 */
#include "sim/frame_pacing.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>

namespace sim {

FramePacer::FramePacer(double framesPerSecond)
    : interval(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / framesPerSecond))) {}

bool FramePacer::frameDue(Clock::time_point now) const {
    return pending && now - lastFrame >= interval;
}

void FramePacer::drew(Clock::time_point now) {
    lastFrame = now;
    pending = false;
}

void FramePacer::wait(int display, int socket) const {
    Clock::time_point now = Clock::now();
    Clock::time_point until = pending ? lastFrame + interval : now + idleWake;
    pollfd watched[2];
    nfds_t count = 0;
    if (display >= 0) {
        watched[count++] = {display, POLLIN, 0};
    }
    // With a frame pending, an unread datagram would end every ppoll at once and the loop would
    // spin until the frame was due.
    if (!pending && socket >= 0) {
        watched[count++] = {socket, POLLIN, 0};
    }
    // An overdue frame gives zero, as ppoll rejects a negative timeout.
    auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::max(until - now, Clock::duration::zero()));
    timespec timeout{static_cast<time_t>(left.count() / 1000000000),
                     static_cast<long>(left.count() % 1000000000)};
    // EINTR: a stop signal, which the loop sees next.
    ppoll(watched, count, &timeout, nullptr);
}

} // namespace sim
