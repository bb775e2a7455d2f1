// Runs every scenario, each in its own simulator folder: the trace files the Windows modules'
// must equal line for line.
#include "windows/scenarios.h"

#include "windows/scenario_list.h"
#include "windows/scenario_recorder.h"

#include <cstdio>
#include <exception>
#include <filesystem>

namespace scenarios {

int runAllScenarios(const std::string& modulePath, const std::string& workDirectory,
                    const std::string& outputDirectory, const std::string& shippedAtlas) {
    namespace fs = std::filesystem;
    const Context context{fs::absolute(modulePath).string(), fs::absolute(workDirectory),
                          fs::absolute(outputDirectory),
                          shippedAtlas.empty() ? fs::path() : fs::absolute(shippedAtlas)};
    fs::create_directories(context.work);
    fs::create_directories(context.output);
    prepareAlerts(context.work.string());
    int failures = 0;
    for (const NamedScenario& scenario : allScenarios()) {
        try {
            if (!scenario.run(context)) {
                ++failures;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "lumora-scenarios: %s: %s\n", scenario.name, e.what());
            ++failures;
        }
        // A broken rule of the simulator fails the scenario, though its trace was written.
        if (takeViolationCount() != 0) {
            ++failures;
        }
    }
    fs::current_path(context.work);
    return failures;
}

} // namespace scenarios
