// Every rule of the simulator the module breaks (host/gl_state.h) fails the running test, named
// where it happens.
#pragma once

namespace hosttest {

// Installs the test host's violation handler; call after simhost::reset().
void failTestOnHostViolations();

} // namespace hosttest
