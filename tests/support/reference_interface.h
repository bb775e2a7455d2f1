// The plug-in's interface with the simulator as its description states it, written down apart
// from the code so that tests compare the module against it rather than against itself: the 31
// datarefs in lookup order with how each is read, and the six commands with their descriptions.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace reference {

// XPLMGetDatai, XPLMGetDataf, or XPLMGetDatavf with offset 0 and count 3.
enum class DatarefRead { integer, single, threeFloats };

struct Dataref {
    const char* name;
    DatarefRead read;
};

// Rows 1 to 31 of the binding table, in lookup order. Row 2, the view type, is read on its own
// every frame; the others in each shown frame.
inline constexpr Dataref datarefs[] = {
    {"sim/cockpit/electrical/cockpit_lights_on", DatarefRead::integer},
    {"sim/graphics/view/view_type", DatarefRead::integer},
    {"sim/aircraft/view/acf_Vno", DatarefRead::single},
    {"sim/aircraft/view/acf_Vfe", DatarefRead::single},
    {"sim/aircraft/view/acf_Vne", DatarefRead::single},
    {"sim/cockpit2/annunciators/stall_warning", DatarefRead::integer},
    {"sim/cockpit2/gauges/indicators/airspeed_kts_pilot", DatarefRead::single},
    {"sim/cockpit2/gauges/indicators/vvi_fpm_pilot", DatarefRead::single},
    {"sim/flightmodel/position/magpsi", DatarefRead::single},
    {"sim/flightmodel/misc/h_ind", DatarefRead::single},
    {"sim/cockpit2/autopilot/heading_dial_deg_mag_pilot", DatarefRead::single},
    {"sim/flightmodel/position/theta", DatarefRead::single},
    {"sim/flightmodel/position/phi", DatarefRead::single},
    {"sim/cockpit2/controls/parking_brake_ratio", DatarefRead::single},
    {"sim/cockpit2/radios/indicators/outer_marker_lit", DatarefRead::integer},
    {"sim/cockpit2/radios/indicators/middle_marker_lit", DatarefRead::integer},
    {"sim/cockpit2/radios/indicators/inner_marker_lit", DatarefRead::integer},
    {"sim/flightmodel/misc/turnrate_roll2", DatarefRead::single},
    {"sim/flightmodel/misc/slip", DatarefRead::single},
    {"sim/cockpit2/radios/actuators/nav1_course_deg_mag_pilot", DatarefRead::single},
    {"sim/cockpit2/radios/actuators/nav1_obs_deg_mag_pilot", DatarefRead::single},
    {"sim/cockpit2/radios/indicators/nav1_hdef_dots_pilot", DatarefRead::single},
    {"sim/cockpit2/radios/indicators/nav1_vdef_dots_pilot", DatarefRead::single},
    {"sim/cockpit2/radios/indicators/nav1_has_dme", DatarefRead::integer},
    {"sim/cockpit2/radios/indicators/nav1_dme_distance_nm", DatarefRead::single},
    {"sim/cockpit2/radios/indicators/nav1_dme_time_min", DatarefRead::single},
    {"sim/flightmodel2/gear/deploy_ratio", DatarefRead::threeFloats},
    {"sim/cockpit2/gauges/actuators/barometer_setting_in_hg_pilot", DatarefRead::single},
    {"sim/cockpit2/autopilot/flight_director_mode", DatarefRead::integer},
    {"sim/cockpit2/autopilot/flight_director_pitch_deg", DatarefRead::single},
    {"sim/cockpit2/autopilot/flight_director_roll_deg", DatarefRead::single},
};
static_assert(sizeof(datarefs) / sizeof(datarefs[0]) == 31);
inline constexpr std::size_t viewTypeRow = 1; // zero-based: row 2

// The datarefs by the record field each feeds, for tests that set them.
namespace dataref {
inline constexpr const char* cockpitLights = datarefs[0].name;
inline constexpr const char* viewType = datarefs[1].name;
inline constexpr const char* vno = datarefs[2].name;
inline constexpr const char* vfe = datarefs[3].name;
inline constexpr const char* vne = datarefs[4].name;
inline constexpr const char* stallWarning = datarefs[5].name;
inline constexpr const char* airspeedKts = datarefs[6].name;
inline constexpr const char* verticalSpeedFpm = datarefs[7].name;
inline constexpr const char* headingMag = datarefs[8].name;
inline constexpr const char* altitudeFt = datarefs[9].name;
inline constexpr const char* headingBug = datarefs[10].name;
inline constexpr const char* pitch = datarefs[11].name;
inline constexpr const char* roll = datarefs[12].name;
inline constexpr const char* parkingBrake = datarefs[13].name;
inline constexpr const char* outerMarker = datarefs[14].name;
inline constexpr const char* middleMarker = datarefs[15].name;
inline constexpr const char* innerMarker = datarefs[16].name;
inline constexpr const char* turnRate = datarefs[17].name;
inline constexpr const char* slip = datarefs[18].name;
inline constexpr const char* nav1Course = datarefs[19].name;
inline constexpr const char* nav1Obs = datarefs[20].name;
inline constexpr const char* nav1Hdef = datarefs[21].name;
inline constexpr const char* nav1Vdef = datarefs[22].name;
inline constexpr const char* nav1HasDme = datarefs[23].name;
inline constexpr const char* dmeDistanceNm = datarefs[24].name;
inline constexpr const char* dmeTimeMin = datarefs[25].name;
inline constexpr const char* gearDeploy = datarefs[26].name;
inline constexpr const char* baroInHg = datarefs[27].name;
inline constexpr const char* fdMode = datarefs[28].name;
inline constexpr const char* fdPitch = datarefs[29].name;
inline constexpr const char* fdRoll = datarefs[30].name;
} // namespace dataref

inline std::vector<std::string> datarefNames() {
    std::vector<std::string> names;
    for (const Dataref& row : datarefs) {
        names.push_back(row.name);
    }
    return names;
}

// The host function a row is read with.
inline const char* readFunction(DatarefRead read) {
    switch (read) {
    case DatarefRead::integer:
        return "XPLMGetDatai";
    case DatarefRead::single:
        return "XPLMGetDataf";
    case DatarefRead::threeFloats:
        return "XPLMGetDatavf";
    }
    return "?";
}

struct Command {
    const char* name;
    const char* description;
};

// In the order of creation and registration.
inline constexpr Command commands[] = {
    {"sim/view/lumora_on_off", "Show or hide the Lumora instruments."},
    {"sim/view/lumora_panel_larger", "Make the Lumora panel larger."},
    {"sim/view/lumora_panel_smaller", "Make the Lumora panel smaller."},
    {"sim/view/lumora_select", "Select type of Lumora panel. (GA/Glass)"},
    {"sim/view/lumora_transparency", "Adjust the transparency of the Lumora panel."},
    {"sim/view/lumora_force_on", "Force the Lumora panel on."},
};
static_assert(sizeof(commands) / sizeof(commands[0]) == 6);

// The commands by what they do, for tests that press them.
namespace command {
inline constexpr const char* toggle = commands[0].name;
inline constexpr const char* larger = commands[1].name;
inline constexpr const char* smaller = commands[2].name;
inline constexpr const char* select = commands[3].name;
inline constexpr const char* transparency = commands[4].name;
inline constexpr const char* forceOn = commands[5].name;
} // namespace command

} // namespace reference
