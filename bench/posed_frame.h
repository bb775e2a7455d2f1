// The module started in the test host and posed on the approach for one panel, ready to draw a
// shown frame: what the floor benchmark times and what the fair floor's writer records.
#pragma once

#include "bench/approach_flight.h"
#include "host/module_loader.h"
#include "host/sim_host.h"

#include <string>

namespace benchsupport {

struct PosedFrame {
    simhost::Module module;
    XPLMWindowID window = nullptr;
    simhost::WindowInfo info;
    std::string error; // empty when the module is started and posed
};

inline void drawPosedFrame(const PosedFrame& posed) {
    posed.info.draw(posed.window, posed.info.refcon);
}

// Both panels fly the whole approach, so each draws all it can.
inline PosedFrame startPosedFrame(const char* modulePath, bool glass) {
    PosedFrame posed;
    simhost::reset();
    simhost::defineSimulatorDatarefs();
    simhost::setElapsedTime(60.0f); // the flight loaded
    posed.module = simhost::loadModule(modulePath);
    if (!posed.module.loaded() || posed.module.start() != 1) {
        posed.error = "cannot start the module: " + posed.module.error();
        return posed;
    }
    applySettings(gaApproach);
    applySettings(glassApproach);
    lowerGear();
    if (glass) {
        simhost::pressCommand("sim/view/lumora_select");
    }
    posed.window = simhost::windows().at(0);
    posed.info = *simhost::window(posed.window);
    // Settles the window's placement and starts the splash's ten seconds, then passes them.
    drawPosedFrame(posed);
    simhost::setElapsedTime(70.0f);
    return posed;
}

} // namespace benchsupport
