/*
 * Sets up the simulated host, loads the module into it and drives it for one test. The constructor
 * only loads the module; a test calls start or startPastTheSplash before it uses the window. Setup
 * and lookup errors are thrown as exceptions, which end the test at once.
 */
#include "tests/support/host_session.h"

#include "tests/support/alerts.h"
#include "tests/support/host_rules.h"
#include "tests/support/tga_files.h"

#include <stdexcept>

namespace hosttest {

HostSession::HostSession(SessionSetup setup) {
    // The reset comes first, so that the violation handler, datarefs and system path set below
    // stay in force.
    simhost::reset();
    failTestOnHostViolations();
    useFakeZenity();
    if (setup.simulatorDatarefs) {
        simhost::defineSimulatorDatarefs();
    }
    // The folder is the simulator's: the working folder and what XPLMGetSystemPath names.
    simhost::setSystemPath(folder.root().string());
    if (setup.atlas) {
        folder.writeAtlas(tgaFile(2, 2, 2, 32, patternPixels(2, 2, 4)));
    }
    module = simhost::loadModule(LUMORA_MODULE_PATH);
    if (!module.loaded()) {
        throw std::runtime_error("cannot load the module: " + module.error());
    }
}

HostSession::~HostSession() {
    // Stops only a module that was started and not yet stopped, so a test may call stop itself
    // without a second one following here.
    if (started && !stopped) {
        module.stop();
    }
}

int HostSession::start() {
    started = true;
    return module.start();
}

void HostSession::startPastTheSplash() {
    simhost::setElapsedTime(40.0f);
    start();
    drawFrame();
    simhost::clearTrace();
    simhost::setElapsedTime(50.0f);
}

void HostSession::stop() {
    stopped = true;
    module.stop();
}

XPLMWindowID HostSession::window() const {
    const auto all = simhost::windows();
    if (all.empty()) {
        throw std::runtime_error("the module has no window");
    }
    return all.front();
}

simhost::Geometry HostSession::geometry() const {
    return simhost::geometry(window());
}

void HostSession::drawFrame() {
    simhost::clearTrace();
    simhost::drawWindows();
}

simhost::DrawRecords HostSession::frame() {
    drawFrame();
    return simhost::readDrawRecords();
}

int HostSession::mouse(int x, int y, XPLMMouseStatus status) {
    return simhost::sendMouse(window(), x, y, status);
}

void HostSession::press(const std::string& command) {
    // A misspelt command name throws here instead of passing as a press that did nothing.
    if (simhost::findCommand(command) == nullptr) {
        throw std::runtime_error("no command " + command);
    }
    simhost::pressCommand(command);
}

} // namespace hosttest
