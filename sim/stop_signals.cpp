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
    // A closed output (lumora-sim | head -n1) stops the run the same way; every later write to it
    // fails with EPIPE and is caught again, so the run still leaves through its usual way out.
    action.sa_flags = 0;
    sigaction(SIGPIPE, &action, nullptr);
    // A write past the file-size limit fails like one to a full disk instead of ending the run.
    std::signal(SIGXFSZ, SIG_IGN);
}

int stopSignal() {
    return caughtSignal;
}

int stoppedStatus() {
    return 128 + caughtSignal;
}

} // namespace sim
