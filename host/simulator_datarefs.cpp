/*
 * Holds the fixed list of simulator datarefs, each with its name, type and length, and answers two
 * questions about it: the whole list in order, or one row by name. The rows are built at compile
 * time by three small helpers, one for each type, and never change. Both functions hand out views
 * into the same static table, so what they return stays valid for the whole run.
 */
#include "host/simulator_datarefs.h"

#include <iterator>

namespace simhost {

namespace {

// The helpers keep only a view of the name, so they need text that outlives the table, such as a
// string literal.
constexpr SimulatorDataref integer(std::string_view name) {
    return {name, DatarefType::Int, 1};
}
constexpr SimulatorDataref single(std::string_view name) {
    return {name, DatarefType::Float, 1};
}
constexpr SimulatorDataref array(std::string_view name, int length) {
    return {name, DatarefType::FloatArray, length};
}

// Row order is part of the contract, since callers receive the table as it stands; add a row at
// its place in the look-up order.
constexpr SimulatorDataref datarefTable[] = {
    integer("sim/cockpit/electrical/cockpit_lights_on"),
    integer(viewTypeDataref),
    single("sim/aircraft/view/acf_Vno"),
    single("sim/aircraft/view/acf_Vfe"),
    single("sim/aircraft/view/acf_Vne"),
    integer("sim/cockpit2/annunciators/stall_warning"),
    single("sim/cockpit2/gauges/indicators/airspeed_kts_pilot"),
    single("sim/cockpit2/gauges/indicators/vvi_fpm_pilot"),
    single("sim/flightmodel/position/magpsi"),
    single("sim/flightmodel/misc/h_ind"),
    single("sim/cockpit2/autopilot/heading_dial_deg_mag_pilot"),
    single("sim/flightmodel/position/theta"),
    single("sim/flightmodel/position/phi"),
    single("sim/cockpit2/controls/parking_brake_ratio"),
    integer("sim/cockpit2/radios/indicators/outer_marker_lit"),
    integer("sim/cockpit2/radios/indicators/middle_marker_lit"),
    integer("sim/cockpit2/radios/indicators/inner_marker_lit"),
    single("sim/flightmodel/misc/turnrate_roll2"),
    single("sim/flightmodel/misc/slip"),
    single("sim/cockpit2/radios/actuators/nav1_course_deg_mag_pilot"),
    single("sim/cockpit2/radios/actuators/nav1_obs_deg_mag_pilot"),
    single("sim/cockpit2/radios/indicators/nav1_hdef_dots_pilot"),
    single("sim/cockpit2/radios/indicators/nav1_vdef_dots_pilot"),
    integer("sim/cockpit2/radios/indicators/nav1_has_dme"),
    single("sim/cockpit2/radios/indicators/nav1_dme_distance_nm"),
    single("sim/cockpit2/radios/indicators/nav1_dme_time_min"),
    array(gearDeployDataref, 10),
    single("sim/cockpit2/gauges/actuators/barometer_setting_in_hg_pilot"),
    integer("sim/cockpit2/autopilot/flight_director_mode"),
    single("sim/cockpit2/autopilot/flight_director_pitch_deg"),
    single("sim/cockpit2/autopilot/flight_director_roll_deg"),
};
// Stops the build when a row is added or lost without the stated count being changed too.
static_assert(std::size(datarefTable) == 31);

} // namespace

std::span<const SimulatorDataref> simulatorDatarefs() {
    return datarefTable;
}

// Matches the full name exactly, case included. The pointer leads into the table, so the caller
// must not free it.
const SimulatorDataref* findSimulatorDataref(std::string_view name) {
    for (const SimulatorDataref& dataref : datarefTable) {
        if (dataref.name == name) {
            return &dataref;
        }
    }
    return nullptr;
}

} // namespace simhost
