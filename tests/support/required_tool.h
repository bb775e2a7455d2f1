// A test that needs an outside program (Xvfb, ImageMagick, ...) skips without it on a developer's
// machine. CI (CI=true) installs every such program, so there a missing one is a broken install
// and the test fails instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace testsupport {

inline bool ciInstallsEveryTool() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

} // namespace testsupport

// Returns from the test (or SetUp) when the tool is missing: a failure in CI, a skip elsewhere.
#define SKIP_OR_FAIL_WITHOUT_TOOL(present, description)                                            \
    if (!(present)) {                                                                              \
        if (testsupport::ciInstallsEveryTool()) {                                                  \
            FAIL() << description << " is missing, though CI installs it: a broken install";       \
        } else {                                                                                   \
            GTEST_SKIP() << description << " is not installed";                                    \
        }                                                                                          \
    }
