/*
 * Reports each violation the host hands over as a non-fatal GoogleTest failure, so the test
 * carries on afterwards.
 */
#include "tests/support/host_rules.h"

#include "host/gl_state.h"

#include <gtest/gtest.h>

namespace hosttest {

namespace {

void failTest(const std::string& violation) {
    ADD_FAILURE() << "the module broke a rule of the simulator: " << violation;
}

} // namespace

void failTestOnHostViolations() {
    simhost::setViolationHandler(failTest);
}

} // namespace hosttest
