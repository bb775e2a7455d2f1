// A fixed set of scenarios that drive a Lumora module through the test host. The same code runs
// against the Linux module and, built with mingw-w64, against each Windows module under Wine:
// the traces it writes must agree line for line.
#pragma once

#include <string>
#include <vector>

namespace scenarios {

// What the platform's alert path showed since the last call, one "CAPTION: TEXT" per alert, in
// order. The alert is dismissed at once, as by a pilot pressing OK.
std::vector<std::string> takeAlerts();
// Makes takeAlerts() work for modules loaded from now on (a fake alert program, or a hook).
void prepareAlerts(const std::string& workDirectory);

// Runs every scenario against the module at modulePath, each in its own simulator folder under
// workDirectory, writing outputDirectory/<scenario>.trace; the shipped atlas's scenario runs when
// its path is given. Returns the number of scenarios that could not run (the module failed to
// load) or in which the module broke a rule of the simulator (host/gl_state.h); prints why.
int runAllScenarios(const std::string& modulePath, const std::string& workDirectory,
                    const std::string& outputDirectory, const std::string& shippedAtlas);

} // namespace scenarios
