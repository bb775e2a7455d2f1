/*
 * Supplies the dataref values that drive the simulated flights, with the helpers that write them
 * to the host and print them. A Setting pairs the ending of a dataref name with a number; apply()
 * resolves the ending and hands the number to the host, while describe() turns the same list into
 * text. A sweep frame lists only what differs from cruise, so cruise must be in force beforehand
 * for the remaining values to be known. The tables are built at start-up in the order they are
 * written here.
 */
#include "windows/scenario_flights.h"

#include "host/sim_host.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <stdexcept>

namespace scenarios {

// The first dataref with a matching ending wins, so a short name must be long enough to fit only
// the intended one; an empty name would match the first entry.
const simhost::SimulatorDataref& findDataref(const std::string& shortName) {
    for (const simhost::SimulatorDataref& d : simhost::simulatorDatarefs()) {
        if (d.name.ends_with(shortName)) {
            return d;
        }
    }
    // A misspelt name in a table stops here instead of leaving a value silently unset.
    throw std::invalid_argument("no simulator dataref ends in " + shortName);
}

void setDataref(const simhost::SimulatorDataref& d, double value) {
    simhost::setDataref(std::string(d.name), value);
}

// Settings are written in list order, so a repeated name keeps its last value. If a name is
// unknown, the exception leaves the earlier settings written.
void apply(const std::vector<Setting>& settings) {
    for (const Setting& s : settings) {
        setDataref(findDataref(s.name), s.value);
    }
}

// The C libraries disagree on the sign of a printed NaN; the headings must not.
std::string formatValue(double value) {
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    char text[64];
    // Nine significant digits tell any two floats apart, but not all doubles: 2147483647 and
    // 2147483648 both print as 2.14748365e+09. Negative zero keeps its sign and prints as -0.
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string describe(const std::vector<Setting>& settings) {
    std::string text;
    for (const Setting& s : settings) {
        // The separator goes in only once there is text before it: theta and phi from cruise give
        // "theta = 3.2, phi = -12.5", and an empty list gives an empty string.
        text += (text.empty() ? "" : ", ") + std::string(s.name) + " = " + formatValue(s.value);
    }
    return text;
}

const std::vector<Setting> cruise = {
    {"cockpit_lights_on", 0},
    {"view_type", 1017},
    {"acf_Vno", 140},
    {"acf_Vfe", 100},
    {"acf_Vne", 170},
    {"stall_warning", 0},
    {"airspeed_kts_pilot", 123.5},
    {"vvi_fpm_pilot", 500},
    {"magpsi", 275.3},
    {"h_ind", 4520},
    {"heading_dial_deg_mag_pilot", 280},
    {"theta", 3.2},
    {"phi", -12.5},
    {"parking_brake_ratio", 0},
    {"outer_marker_lit", 0},
    {"middle_marker_lit", 0},
    {"inner_marker_lit", 0},
    {"turnrate_roll2", -1.5},
    {"slip", 0.8},
    {"nav1_course_deg_mag_pilot", 275},
    {"nav1_obs_deg_mag_pilot", 270},
    {"nav1_hdef_dots_pilot", 0.7},
    {"nav1_vdef_dots_pilot", -0.4},
    {"nav1_has_dme", 1},
    {"nav1_dme_distance_nm", 12.3},
    {"nav1_dme_time_min", 6.15},
    {"deploy_ratio", 1},
    {"barometer_setting_in_hg_pilot", 29.92},
    {"flight_director_mode", 2},
    {"flight_director_pitch_deg", 4},
    {"flight_director_roll_deg", -8},
};

namespace {

// The single-value sweeps light one marker at a time; this frame covers all three together.
const std::vector<Setting> threeMarkers = {
    {"outer_marker_lit", 1},
    {"middle_marker_lit", 1},
    {"inner_marker_lit", 1},
};

const std::vector<Setting> noSpeedLimits = {
    {"acf_Vno", 0},
    {"acf_Vfe", 0},
    {"acf_Vne", 0},
};

// The flap limit above the other two, the never-exceed speed below the normal limit.
const std::vector<Setting> crossedSpeedLimits = {
    {"acf_Vno", 200},
    {"acf_Vfe", 250},
    {"acf_Vne", 150},
};

// Short final at night, gear down, over the outer marker.
const std::vector<Setting> nightApproach = {
    {"cockpit_lights_on", 1}, {"airspeed_kts_pilot", 65}, {"h_ind", 800},
    {"vvi_fpm_pilot", -700},  {"outer_marker_lit", 1},    {"deploy_ratio", 1},
};

// Frames over the instruments' ranges, each a change from the cruise values.
std::vector<std::vector<Setting>> makeFlightSweeps() {
    std::vector<std::vector<Setting>> frames;
    // Each value becomes a frame of its own with one setting, so the five values for slip add five
    // frames. The names passed are string literals, which outlive every frame.
    const auto sweep = [&frames](const char* name, std::initializer_list<double> values) {
        for (double v : values) {
            frames.push_back(std::vector<Setting>(1, Setting{name, v}));
        }
    };
    // Neighbours such as 19.99 and 20, or 119.99, 120 and 120.01, show a comparison that is off at
    // its boundary.
    sweep("airspeed_kts_pilot", {0, 19.99, 20, 39.9, 40, 60, 100.5, 119.99, 120, 120.01, 160, 199.5,
                                 200, 260, 999.9, 1000, 1500, -20});
    sweep("h_ind", {-1500, -150, -0.5, 0, 50, 1234, 9999.5, 10000, 29999, 99999, 100000, 250000});
    sweep("vvi_fpm_pilot", {-6000, -3750, -2000, -1, 0, 1, 1000, 2000, 3749, 3750, 6000});
    // Includes headings outside 0 to 360, and negative zero, which equals 0 but carries a sign.
    sweep("magpsi", {0, -0.0, 0.5, 89.9, 90, 180, 270, 359.99, 360, 720, -45});
    sweep("heading_dial_deg_mag_pilot", {0, 45, 359.5, -90});
    sweep("theta", {-90, -40.1, -40, -10, 0, 10, 40, 40.1, 90});
    sweep("phi", {-180, -60, -30, 0, 30, 60, 180});
    sweep("turnrate_roll2", {-10, -3, 0, 3, 10});
    sweep("slip", {-10, -4.5, 0, 4.5, 10});
    sweep("barometer_setting_in_hg_pilot", {28.1, 29.90, 29.92, 30.99, 31.5});
    sweep("nav1_hdef_dots_pilot", {-3, -2.5, 0, 2.5, 3});
    sweep("nav1_vdef_dots_pilot", {-3, -2.5, 0, 2.5, 3});
    sweep("nav1_obs_deg_mag_pilot", {0, 90, 359});
    sweep("nav1_dme_distance_nm", {0, 0.05, 9.95, 99.9, 999.9, 10000});
    sweep("nav1_dme_time_min", {0, 59.9, 100, 1000});
    // Where cruise already holds one state, only the others are listed: here 0 against its 1, and
    // below 0 and 1 for the flight director mode against its 2.
    sweep("nav1_has_dme", {0});
    sweep("parking_brake_ratio", {0.01, 0.5, 1});
    sweep("stall_warning", {1});
    sweep("cockpit_lights_on", {1});
    sweep("deploy_ratio", {0, 0.5, 0.99});
    sweep("flight_director_mode", {0, 1});
    sweep("flight_director_pitch_deg", {-15, -10, 10, 15});
    sweep("flight_director_roll_deg", {-60, 60});
    sweep("outer_marker_lit", {1});
    sweep("middle_marker_lit", {1});
    sweep("inner_marker_lit", {1});
    frames.push_back(threeMarkers);
    frames.push_back(noSpeedLimits);
    frames.push_back(crossedSpeedLimits);
    frames.push_back(nightApproach);
    return frames;
}

} // namespace

// Must stay below the tables that makeFlightSweeps() copies: objects in one source file are
// initialized in order, so placed higher it would read vectors not yet constructed.
const std::vector<std::vector<Setting>> flightSweeps = makeFlightSweeps();

namespace {
// Negating it flips only the sign bit, which formatValue() reads to print nan or -nan.
const double quietNan = std::numeric_limits<double>::quiet_NaN();
} // namespace

// Values no flight gives but a simulator can hand over: each field meets the first eight
// alone; every float field meets all of them at once.
const std::vector<double> fieldLimits = {quietNan, -quietNan, INFINITY,     -INFINITY,
                                         FLT_MAX,  -FLT_MAX,  2147483648.0, -2147483648.0};
// 1e9 still fits a 32-bit integer, unlike 2147483648 above. The last number is the smallest
// positive float, 2^-149, so it does not become zero when narrowed.
const std::vector<double> sharedLimits = {1e9, -1e9, -0.0, 1.401298464324817e-45};
// A double holds both ends of the int range exactly, so they reach the host unrounded.
const std::vector<double> intLimits = {INT_MIN, INT_MAX, -1};

} // namespace scenarios
