/*
 * Turns what a module does to the simulated host into a text trace, one section per step. Frames,
 * commands, mouse events and the module's start all go through step(), which runs an action and
 * then drains what the host collected: the trace, alerts, log lines and broken rules. Notes made
 * during the action wait until those are written. The host is shared by the whole process, so each
 * scenario resets it first.
 */
#include "windows/scenario_recorder.h"

#include "host/gl_state.h"
#include "host/sim_host.h"
#include "windows/scenarios.h"

#include <cstdio>

namespace scenarios {

namespace fs = std::filesystem;

namespace {

// Outlives each Scenario, so the caller can still read it after the scenario's object is gone.
int violationCount = 0;

} // namespace

int takeViolationCount() {
    const int count = violationCount;
    violationCount = 0;
    return count;
}

// The trace is opened in binary so that '\n' stays one byte on Windows too and traces can be
// compared across platforms. The last takeAlerts() discards alerts left from before, which would
// otherwise appear under this scenario's first step.
Scenario::Scenario(const std::string& name, const fs::path& work, const fs::path& output)
    : name_(name), folder_(work / name), out_(output / (name + ".trace"), std::ios::binary) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
    resetHost();
    takeAlerts();
}

void Scenario::resetHost() {
    simhost::reset();
    simhost::defineSimulatorDatarefs();
    simhost::setSystemPath(folder_.string());
    logLinesWritten_ = 0;
}

// Steps out of the folder before the next scenario, since Windows does not remove a process's
// working folder.
Scenario::~Scenario() {
    fs::current_path(folder_.parent_path());
}

void Scenario::writeAtlas(const hosttest::Bytes& bytes) {
    const fs::path plugins = folder_ / "Resources" / "Plugins";
    fs::create_directories(plugins);
    std::ofstream file(plugins / "Lumora.tga", std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void Scenario::step(const std::string& heading, const std::function<void()>& action) {
    inStep_ = true;
    action();
    inStep_ = false;
    out_ << "== " << heading << '\n' << simhost::traceText();
    simhost::clearTrace();
    for (const std::string& alert : takeAlerts()) {
        out_ << "alert: " << alert << '\n';
    }
    const std::vector<std::string>& log = simhost::logLines();
    // Only lines added since the last step are written: with 3 already written and 5 in the log,
    // indices 3 and 4 follow. No '\n' is added here, unlike for alerts and notes.
    for (; logLinesWritten_ < log.size(); ++logLinesWritten_) {
        out_ << "Log.txt: " << log[logLinesWritten_];
    }
    for (const std::string& violation : simhost::takeViolations()) {
        out_ << "violation: " << violation << '\n';
        std::fprintf(stderr, "lumora-scenarios: %s: %s: %s\n", name_.c_str(), heading.c_str(),
                     violation.c_str());
        ++violationCount;
    }
    for (const std::string& text : notes_) {
        out_ << "-- " << text << '\n';
    }
    notes_.clear();
}

void Scenario::note(const std::string& text) {
    if (inStep_) {
        notes_.push_back(text);
    } else {
        out_ << "-- " << text << '\n';
    }
}

bool Scenario::load(simhost::Module& module, const std::string& path) {
    module = simhost::loadModule(path);
    if (!module.loaded()) {
        std::fprintf(stderr, "lumora-scenarios: %s: cannot load %s: %s\n", name_.c_str(),
                     path.c_str(), module.error().c_str());
        return false;
    }
    return true;
}

bool Scenario::loadAndStart(simhost::Module& module, const std::string& path) {
    if (!load(module, path)) {
        return false;
    }
    start(module);
    return true;
}

void Scenario::start(simhost::Module& module) {
    // This note is queued and lands after the start's calls; the next one, made outside a step, is
    // written at once below it.
    step("XPluginStart", [&] { note("XPluginStart -> " + std::to_string(module.start())); });
    note(std::string("name \"") + module.name() + "\", signature \"" + module.signature() +
         "\", description \"" + module.description() + "\"");
}

void Scenario::frame(const std::string& heading) {
    step("frame: " + heading, [] { simhost::drawWindows(); });
}

void Scenario::press(const std::string& command) {
    step("press " + command, [&] {
        // Phases 0, 1 and 2 are begin, continue and end, run in one step so their calls share a
        // heading.
        for (int phase = 0; phase <= 2; ++phase) {
            const simhost::CommandRun run = simhost::runCommand(command, phase);
            note("phase " + std::to_string(phase) + ": " + std::to_string(run.handlersCalled) +
                 " handler(s), result " + std::to_string(run.lastResult));
        }
    });
}

void Scenario::mouse(int x, int y, XPLMMouseStatus status) {
    step("mouse " + std::to_string(x) + ", " + std::to_string(y) + " status " +
             std::to_string(status),
         [&] { note(simhost::routeMouse(x, y, status) ? "taken" : "not taken"); });
}

void Scenario::geometry() {
    const std::vector<XPLMWindowID> ids = simhost::windows();
    if (ids.empty()) {
        note("no window");
        return;
    }
    const simhost::Geometry g = simhost::geometry(ids[0]);
    note("geometry " + std::to_string(g.left) + ", " + std::to_string(g.top) + ", " +
         std::to_string(g.right) + ", " + std::to_string(g.bottom));
}

} // namespace scenarios
