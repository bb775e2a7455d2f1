// One run of the plug-in in the previewer: the host set up as the simulator would have it, the
// module loaded and started, and the profile played into the datarefs, commands and mouse.
#pragma once

#include "host/module_loader.h"
#include "host/sim_host.h"
#include "sim/profile.h"
#include "sim/scene.h"

#include <optional>
#include <string>

namespace sim {

struct FlightOptions {
    std::string modulePath;
    std::string xplaneDir; // the simulator's folder: the plug-in finds its atlas from here
    bool verbose = false;  // copy the plug-in's log lines to stderr
};

// Alerts the plug-in raises go to the terminal, never to a dialog that would wait for a click:
// a zenity of ours, first on PATH while the flight lives.
class AlertStandIn {
public:
    AlertStandIn() = default;
    AlertStandIn(const AlertStandIn&) = delete;
    AlertStandIn& operator=(const AlertStandIn&) = delete;
    ~AlertStandIn();
    bool install(std::string& error);
    // Puts PATH back and removes the folder now.
    void remove();

private:
    std::string folder;
    std::string oldPath;
};

class Flight {
public:
    explicit Flight(Profile profile) : profile(std::move(profile)) {}
    Flight(const Flight&) = delete;
    Flight& operator=(const Flight&) = delete;
    ~Flight();

    // Needs a current OpenGL context of the profile's screen size. False with the reason.
    bool start(const FlightOptions& options, std::string& error);
    // After start: every command the profile runs is one the plug-in created.
    bool checkCommands(std::string& error) const;
    // The datarefs and elapsed time at this moment, and every command and mouse event due by it
    // that has not run yet (times only move forward).
    void advanceTo(double time);
    // The scene, then the plug-in's windows over it: one frame.
    void drawFrame();
    // The scene over the whole screen, or only within `part`.
    void drawScene(const PixelRect* part = nullptr);
    void drawWindows();
    void stop();
    // The run can go no further (its display is gone): removes what it made on disk, touching
    // neither OpenGL nor the module.
    void abandon() { alerts.remove(); }

    const Profile& flightProfile() const { return profile; }
    bool night() const;
    // The plug-in's panel window, while it exists.
    std::optional<simhost::Geometry> panelGeometry() const;
    std::string moduleDescription() const;

private:
    Profile profile;
    AlertStandIn alerts;
    Scene scene;
    simhost::Module module;
    bool started = false;
    size_t nextEvent = 0;
    void runEvent(const Event& event);
};

} // namespace sim
