#include "sim/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace sim {

namespace {

volatile std::sig_atomic_t caughtSignal = 0;

void onStopSignal(int number) {
    caughtSignal = number;
}

} // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    // A second one ends the process at once, should the run not stop.
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(number, &action, nullptr);
    }
}

int stopSignal() {
    return caughtSignal;
}

int stoppedStatus() {
    return 128 + caughtSignal;
}

} // namespace sim
