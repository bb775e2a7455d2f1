// The fixed scenarios, each a function of the run's context, in the order they run.
#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace scenarios {

struct Context {
    std::string modulePath;
    std::filesystem::path work;
    std::filesystem::path output;
    std::filesystem::path shippedAtlas; // empty when not given
};

// False when the scenario could not run (the module failed to load).
using ScenarioFunction = bool (*)(const Context&);

struct NamedScenario {
    const char* name;
    ScenarioFunction run;
};

std::span<const NamedScenario> allScenarios();

} // namespace scenarios
