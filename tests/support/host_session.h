// The test host with the module loaded from a fresh copy, in a fresh temporary simulator folder:
// the host is reset, the fake zenity is first on PATH, and (unless told otherwise) the host
// publishes the 31 simulator datarefs and the folder holds a small valid atlas.
#pragma once

#include "host/draw_records.h"
#include "host/module_loader.h"
#include "host/sim_host.h"
#include "tests/support/sim_folder.h"

#include <string>
#include <vector>

namespace hosttest {

struct SessionSetup {
    bool simulatorDatarefs = true;
    bool atlas = true; // a 2 x 2, 32-bit type-2 file at Resources/Plugins/Lumora.tga
};

class HostSession {
public:
    explicit HostSession(SessionSetup setup = {});
    ~HostSession(); // stops the module if the test did not

    // XPluginStart; the trace holds the start-up's calls afterwards.
    int start();
    // As a pilot meets the panel: XPluginStart and the first frame at 40 s (the simulator's clock
    // runs from its own start-up), then the clock ten seconds on, the splash over. The trace is
    // cleared.
    void startPastTheSplash();
    void stop();
    XPLMWindowID window() const; // the module's window
    simhost::Geometry geometry() const;
    // One frame: the trace is cleared first and holds the frame's calls afterwards.
    void drawFrame();
    simhost::DrawRecords frame();
    int mouse(int x, int y, XPLMMouseStatus status);
    void press(const std::string& command);

    SimFolder folder;
    simhost::Module module;

private:
    bool started = false;
    bool stopped = false;
};

} // namespace hosttest
