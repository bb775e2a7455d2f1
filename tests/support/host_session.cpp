#include "tests/support/host_session.h"

#include "tests/support/alerts.h"
#include "tests/support/tga_files.h"

#include <stdexcept>

namespace hosttest {

const std::vector<std::string> boundDatarefs = {
    "sim/cockpit/electrical/cockpit_lights_on",
    "sim/graphics/view/view_type",
    "sim/aircraft/view/acf_Vno",
    "sim/aircraft/view/acf_Vfe",
    "sim/aircraft/view/acf_Vne",
    "sim/cockpit2/annunciators/stall_warning",
    "sim/cockpit2/gauges/indicators/airspeed_kts_pilot",
    "sim/cockpit2/gauges/indicators/vvi_fpm_pilot",
    "sim/flightmodel/position/magpsi",
    "sim/flightmodel/misc/h_ind",
    "sim/cockpit2/autopilot/heading_dial_deg_mag_pilot",
    "sim/flightmodel/position/theta",
    "sim/flightmodel/position/phi",
    "sim/cockpit2/controls/parking_brake_ratio",
    "sim/cockpit2/radios/indicators/outer_marker_lit",
    "sim/cockpit2/radios/indicators/middle_marker_lit",
    "sim/cockpit2/radios/indicators/inner_marker_lit",
    "sim/flightmodel/misc/turnrate_roll2",
    "sim/flightmodel/misc/slip",
    "sim/cockpit2/radios/actuators/nav1_course_deg_mag_pilot",
    "sim/cockpit2/radios/actuators/nav1_obs_deg_mag_pilot",
    "sim/cockpit2/radios/indicators/nav1_hdef_dots_pilot",
    "sim/cockpit2/radios/indicators/nav1_vdef_dots_pilot",
    "sim/cockpit2/radios/indicators/nav1_has_dme",
    "sim/cockpit2/radios/indicators/nav1_dme_distance_nm",
    "sim/cockpit2/radios/indicators/nav1_dme_time_min",
    "sim/flightmodel2/gear/deploy_ratio",
    "sim/cockpit2/gauges/actuators/barometer_setting_in_hg_pilot",
    "sim/cockpit2/autopilot/flight_director_mode",
    "sim/cockpit2/autopilot/flight_director_pitch_deg",
    "sim/cockpit2/autopilot/flight_director_roll_deg",
};

HostSession::HostSession(SessionSetup setup) {
    simhost::reset();
    useFakeZenity();
    if (setup.simulatorDatarefs) {
        simhost::defineSimulatorDatarefs();
    }
    if (setup.atlas) {
        folder.writeAtlas(tgaFile(2, 2, 2, 32, patternPixels(2, 2, 4)));
    }
    module = simhost::loadModule(LUMORA_MODULE_PATH);
    if (!module.loaded()) {
        throw std::runtime_error("cannot load the module: " + module.error());
    }
}

HostSession::~HostSession() {
    if (started && !stopped) {
        module.stop();
    }
}

int HostSession::start() {
    started = true;
    return module.start();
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
    if (simhost::findCommand(command) == nullptr) {
        throw std::runtime_error("no command " + command);
    }
    simhost::pressCommand(command);
}

} // namespace hosttest
