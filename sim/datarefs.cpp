/*
 * Keeps the fixed table of dataref names, types and lengths, and gives it out whole or one entry
 * at a time. The table is built at compile time and never changes, so the spans and pointers into
 * it stay valid for as long as the program runs. Its size is spelled out in its type: a row added
 * without raising that number does not compile, and too few rows leave blank entries at the end.
 */
#include "sim/datarefs.h"

#include <array>

namespace sim {

namespace {

using enum DatarefType;

// The gear array holds ten elements in the simulator; the plug-in reads the first three.
constexpr std::array<DatarefSpec, 31> datarefTable{
    {
     {"sim/cockpit/electrical/cockpit_lights_on", Int, 1},
     {"sim/graphics/view/view_type", Int, 1},
     {"sim/aircraft/view/acf_Vno", Float, 1},
     {"sim/aircraft/view/acf_Vfe", Float, 1},
     {"sim/aircraft/view/acf_Vne", Float, 1},
     {"sim/cockpit2/annunciators/stall_warning", Int, 1},
     {"sim/cockpit2/gauges/indicators/airspeed_kts_pilot", Float, 1},
     {"sim/cockpit2/gauges/indicators/vvi_fpm_pilot", Float, 1},
     {"sim/flightmodel/position/magpsi", Float, 1},
     {"sim/flightmodel/misc/h_ind", Float, 1},
     {"sim/cockpit2/autopilot/heading_dial_deg_mag_pilot", Float, 1},
     {"sim/flightmodel/position/theta", Float, 1},
     {"sim/flightmodel/position/phi", Float, 1},
     {"sim/cockpit2/controls/parking_brake_ratio", Float, 1},
     {"sim/cockpit2/radios/indicators/outer_marker_lit", Int, 1},
     {"sim/cockpit2/radios/indicators/middle_marker_lit", Int, 1},
     {"sim/cockpit2/radios/indicators/inner_marker_lit", Int, 1},
     {"sim/flightmodel/misc/turnrate_roll2", Float, 1},
     {"sim/flightmodel/misc/slip", Float, 1},
     {"sim/cockpit2/radios/indicators/nav1_course_deg_mag_pilot", Float, 1},
     {"sim/cockpit2/radios/actuators/nav1_obs_deg_mag_pilot", Float, 1},
     {"sim/cockpit2/radios/indicators/nav1_hdef_dots_pilot", Float, 1},
     {"sim/cockpit2/radios/indicators/nav1_vdef_dots_pilot", Float, 1},
     {"sim/cockpit2/radios/indicators/nav1_has_dme", Int, 1},
     {"sim/cockpit2/radios/indicators/nav1_dme_distance_nm", Float, 1},
     {"sim/cockpit2/radios/indicators/nav1_dme_time_min", Float, 1},
     {"sim/flightmodel2/gear/deploy_ratio", FloatArray, 10},
     {"sim/cockpit2/gauges/actuators/barometer_setting_in_hg_pilot", Float, 1},
     {"sim/cockpit2/autopilot/flight_director_mode", Int, 1},
     {"sim/cockpit2/autopilot/flight_director_pitch_deg", Float, 1},
     {"sim/cockpit2/autopilot/flight_director_roll_deg", Float, 1},
     }
};

} // namespace

std::span<const DatarefSpec> simulatorDatarefs() {
    return datarefTable;
}

// Compares the whole name, case included. An element suffix is not understood:
// sim/flightmodel2/gear/deploy_ratio is found, but the same name with [0] after it is not, so a
// caller has to take the suffix off first.
const DatarefSpec* findDatarefSpec(std::string_view name) {
    for (const DatarefSpec& spec : datarefTable) {
        if (spec.name == name) {
            return &spec;
        }
    }
    return nullptr;
}

} // namespace sim
