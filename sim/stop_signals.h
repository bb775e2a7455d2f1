// Ctrl-C, a closed terminal or a kill: the run stops at its next frame and leaves through its
// usual way out, so its temporary folder goes and a simulator it subscribed to is told.
#pragma once

namespace sim {

// SIGINT, SIGTERM, SIGHUP and SIGPIPE ask the run to stop instead of ending the process; SIGXFSZ
// is ignored, so a write past the file-size limit fails with EFBIG.
void catchStopSignals();
// 0, or the signal that asked the run to stop.
int stopSignal();
// The exit status of a run stopped by a signal, as a shell reports one: 128 + the signal.
int stoppedStatus();

} // namespace sim
