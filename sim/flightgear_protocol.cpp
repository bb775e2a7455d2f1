#include "sim/flightgear_protocol.h"

#include "sim/number_ranges.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <numbers>

namespace sim::flightgear {

namespace {

enum Field {
    Time,
    Airspeed,
    VerticalSpeed,
    HeadingMagnetic,
    Altitude,
    HeadingBug,
    Pitch,
    Roll,
    ParkingBrake,
    OuterMarker,
    MiddleMarker,
    InnerMarker,
    TurnRate,
    SlipSkid,
    SelectedRadial,
    TargetRadial,
    OnLocaliser,
    MagneticVariation,
    CourseNeedle,
    GlideslopeNeedle,
    DmeInRange,
    DmeDistance,
    DmeTime,
    Gear0,
    Gear1,
    Gear2,
    AltimeterSetting,
    InstrumentLights,
    StallWarning,
    NeverExceed,
    NavInRange,
    GlideslopeInRange,
};

constexpr ProtocolField number(std::string_view property, std::string_view what) {
    return {property, what, false};
}
constexpr ProtocolField boolean(std::string_view property, std::string_view what) {
    return {property, what, true};
}

constexpr ProtocolField fields[] = {
    number("/sim/time/elapsed-sec", "time"),
    number("/instrumentation/airspeed-indicator/indicated-speed-kt", "indicated airspeed"),
    number("/instrumentation/vertical-speed-indicator/indicated-speed-fpm", "vertical speed"),
    number("/orientation/heading-magnetic-deg", "magnetic heading"),
    number("/instrumentation/altimeter/indicated-altitude-ft", "indicated altitude"),
    number("/autopilot/settings/heading-bug-deg", "heading bug"),
    number("/orientation/pitch-deg", "pitch"),
    number("/orientation/roll-deg", "roll"),
    number("/controls/gear/brake-parking", "parking brake"),
    boolean("/instrumentation/marker-beacon/outer", "outer marker"),
    boolean("/instrumentation/marker-beacon/middle", "middle marker"),
    boolean("/instrumentation/marker-beacon/inner", "inner marker"),
    number("/instrumentation/turn-indicator/indicated-turn-rate", "turn rate"),
    number("/instrumentation/slip-skid-ball/indicated-slip-skid", "slip-skid ball"),
    number("/instrumentation/nav[0]/radials/selected-deg", "NAV1 selected radial"),
    number("/instrumentation/nav[0]/radials/target-radial-deg", "NAV1 target radial"),
    boolean("/instrumentation/nav[0]/nav-loc", "NAV1 on a localiser"),
    number("/environment/magnetic-variation-deg", "magnetic variation"),
    number("/instrumentation/nav[0]/heading-needle-deflection-norm", "NAV1 course needle"),
    number("/instrumentation/nav[0]/gs-needle-deflection-norm", "NAV1 glideslope needle"),
    boolean("/instrumentation/dme[0]/in-range", "DME in range"),
    number("/instrumentation/dme[0]/indicated-distance-nm", "DME distance"),
    number("/instrumentation/dme[0]/indicated-time-min", "DME time"),
    number("/gear/gear[0]/position-norm", "gear 0 position"),
    number("/gear/gear[1]/position-norm", "gear 1 position"),
    number("/gear/gear[2]/position-norm", "gear 2 position"),
    number("/instrumentation/altimeter/setting-inhg", "altimeter setting"),
    number("/controls/lighting/instruments-norm", "instrument lights"),
    boolean("/sim/alarms/stall-warning", "stall warning"),
    number("/limits/vne", "never-exceed speed"),
    boolean("/instrumentation/nav[0]/in-range", "NAV1 in range"),
    boolean("/instrumentation/nav[0]/gs-in-range", "NAV1 glideslope in range"),
};
static_assert(std::size(fields) == fieldCount);

// How a dataref's value comes from the fields.
enum class Rule {
    Copy,            // the field as it is
    Scale,           // the field times `factor`
    Needle,          // the field times `factor` while `gate` is 1; else full scale on its side
    Wrap,            // a heading, into 0 to 360
    Above,           // 1 while the field exceeds `factor`, else 0
    BallDegrees,     // the slip-skid ball as the angle of the apparent vertical, degrees
    LocaliserCourse, // on a localiser its magnetic course, else the OBS
    Constant,        // `factor`, whatever the line says
};

struct Conversion {
    ConvertedDataref dataref;
    Rule rule;
    Field field;
    double factor = 0;
    Field gate = Time; // Needle: the flag that says the signal is good
};

constexpr bool isHeading(Rule rule) {
    return rule == Rule::Wrap || rule == Rule::LocaliserCourse;
}

// How closely a profile follows a float value, and the fastest it moves continuously (units a
// second).
struct Motion {
    double tolerance;
    double fastest;
};

constexpr Conversion floatValue(std::string_view name, Rule rule, Field field, double factor,
                                Motion motion) {
    return {{name, false, isHeading(rule), motion.tolerance, motion.fastest}, rule, field, factor};
}
constexpr Conversion floatValue(std::string_view name, Rule rule, Field field, Motion motion) {
    return floatValue(name, rule, field, 0, motion);
}
constexpr Conversion needle(std::string_view name, Field field, double factor, Field gate,
                            Motion motion) {
    return {
        {name, false, false, motion.tolerance, motion.fastest}, Rule::Needle, field, factor, gate};
}
constexpr Conversion intValue(std::string_view name, Rule rule, Field field, double factor = 0) {
    return {{name, true, false}, rule, field, factor};
}

// What the panel can tell apart, and how fast each value can really move: an aircraft rolls at
// most some 120 degrees a second, a needle swings full scale in a quarter of a second, an
// altimeter winds at most 200 ft a second (12,000 ft/min); a setting the c172p's script makes
// (the altimeter to the field's pressure, a course, a bug) moves at once. A constant never moves.
constexpr Motion constant{0.001, 0};
constexpr Motion knob{0.1, 90}; // a bug or a course, degrees
constexpr Motion attitude{0.1, 120};
constexpr Motion needleMotion{0.01, 20}; // dots

// FlightGear's needles span -1 to 1 over full scale, the simulator's 2.5 dots either way; its
// glideslope needle rises when the aircraft is low, the simulator's deviation grows when it is
// high. Without a signal FlightGear's needles read anything (the glideslope 0, "on the path"):
// they go to their stop on the side they lean, up or right when centred, so a needle never
// shows guidance from a station out of range. A standard-rate turn (1 in FlightGear) puts the
// turn coordinator's wings on its standard-rate mark, 20 degrees down.
constexpr Conversion conversions[] = {
    intValue("sim/cockpit/electrical/cockpit_lights_on", Rule::Above, InstrumentLights, 0.05),
    floatValue("sim/aircraft/view/acf_Vno", Rule::Constant, Time, c172pVno, constant),
    floatValue("sim/aircraft/view/acf_Vfe", Rule::Constant, Time, c172pVfe, constant),
    floatValue("sim/aircraft/view/acf_Vne", Rule::Copy, NeverExceed, constant),
    intValue("sim/cockpit2/annunciators/stall_warning", Rule::Copy, StallWarning),
    floatValue("sim/cockpit2/gauges/indicators/airspeed_kts_pilot", Rule::Copy, Airspeed,
               {0.1, 50}),
    floatValue("sim/cockpit2/gauges/indicators/vvi_fpm_pilot", Rule::Copy, VerticalSpeed,
               {5, 20000}),
    floatValue("sim/flightmodel/position/magpsi", Rule::Wrap, HeadingMagnetic, attitude),
    floatValue("sim/flightmodel/misc/h_ind", Rule::Copy, Altitude, {1, 200}),
    floatValue("sim/cockpit2/autopilot/heading_dial_deg_mag_pilot", Rule::Wrap, HeadingBug, knob),
    floatValue("sim/flightmodel/position/theta", Rule::Copy, Pitch, attitude),
    floatValue("sim/flightmodel/position/phi", Rule::Copy, Roll, attitude),
    floatValue("sim/cockpit2/controls/parking_brake_ratio", Rule::Copy, ParkingBrake, {0.01, 2}),
    intValue("sim/cockpit2/radios/indicators/outer_marker_lit", Rule::Copy, OuterMarker),
    intValue("sim/cockpit2/radios/indicators/middle_marker_lit", Rule::Copy, MiddleMarker),
    intValue("sim/cockpit2/radios/indicators/inner_marker_lit", Rule::Copy, InnerMarker),
    floatValue("sim/flightmodel/misc/turnrate_roll2", Rule::Scale, TurnRate, 20, {0.1, 200}),
    floatValue("sim/flightmodel/misc/slip", Rule::BallDegrees, SlipSkid, {0.05, 90}),
    floatValue("sim/cockpit2/radios/actuators/nav1_course_deg_mag_pilot", Rule::LocaliserCourse,
               TargetRadial, knob),
    floatValue("sim/cockpit2/radios/actuators/nav1_obs_deg_mag_pilot", Rule::Wrap, SelectedRadial,
               knob),
    needle("sim/cockpit2/radios/indicators/nav1_hdef_dots_pilot", CourseNeedle, 2.5, NavInRange,
           needleMotion),
    needle("sim/cockpit2/radios/indicators/nav1_vdef_dots_pilot", GlideslopeNeedle, -2.5,
           GlideslopeInRange, needleMotion),
    intValue("sim/cockpit2/radios/indicators/nav1_has_dme", Rule::Copy, DmeInRange),
    floatValue("sim/cockpit2/radios/indicators/nav1_dme_distance_nm", Rule::Copy, DmeDistance,
               {0.01, 1}),
    floatValue("sim/cockpit2/radios/indicators/nav1_dme_time_min", Rule::Copy, DmeTime, {0.01, 60}),
    floatValue("sim/flightmodel2/gear/deploy_ratio[0]", Rule::Copy, Gear0, {0.01, 5}),
    floatValue("sim/flightmodel2/gear/deploy_ratio[1]", Rule::Copy, Gear1, {0.01, 5}),
    floatValue("sim/flightmodel2/gear/deploy_ratio[2]", Rule::Copy, Gear2, {0.01, 5}),
    floatValue("sim/cockpit2/gauges/actuators/barometer_setting_in_hg_pilot", Rule::Copy,
               AltimeterSetting, {0.001, 0.1}),
    // The c172p has no flight director.
    intValue("sim/cockpit2/autopilot/flight_director_mode", Rule::Constant, Time, 0),
    floatValue("sim/cockpit2/autopilot/flight_director_pitch_deg", Rule::Constant, Time, 0,
               constant),
    floatValue("sim/cockpit2/autopilot/flight_director_roll_deg", Rule::Constant, Time, 0,
               constant),
};
static_assert(std::size(conversions) == convertedCount);

constexpr std::array<ConvertedDataref, convertedCount> convertedTable = [] {
    std::array<ConvertedDataref, convertedCount> table{};
    for (int i = 0; i < convertedCount; ++i) {
        table[i] = conversions[i].dataref;
    }
    return table;
}();

double wrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0) {
        wrapped += 360.0;
    }
    // fmod of a tiny negative value plus 360 rounds to 360 itself.
    return wrapped >= 360.0 ? 0.0 : wrapped;
}

double convert(const Conversion& conversion, const std::array<double, fieldCount>& line) {
    double value = line[conversion.field];
    switch (conversion.rule) {
    case Rule::Copy:
        return value;
    case Rule::Scale:
        return value * conversion.factor;
    case Rule::Needle:
        return line[conversion.gate] != 0 ? value * conversion.factor
                                          : (value < 0 ? -conversion.factor : conversion.factor);
    case Rule::Wrap:
        return wrapDegrees(value);
    case Rule::Above:
        return value > conversion.factor ? 1 : 0;
    case Rule::BallDegrees:
        return std::atan(value / 10) * (180 / std::numbers::pi);
    case Rule::LocaliserCourse:
        return line[OnLocaliser] != 0 ? wrapDegrees(value - line[MagneticVariation])
                                      : wrapDegrees(line[SelectedRadial]);
    case Rule::Constant:
        return conversion.factor;
    }
    return 0;
}

// At most a short, printable excerpt of what the line holds.
std::string excerpt(std::string_view text) {
    constexpr size_t longest = 24;
    std::string shown = "\"";
    for (size_t i = 0; i < text.size() && i < longest; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            shown += escaped;
        }
    }
    shown += text.size() > longest ? "\"..." : "\"";
    return shown;
}

std::string fieldName(int index) {
    return "field " + std::to_string(index + 1) + " (" + std::string(fields[index].what) + ")";
}

bool parseField(std::string_view text, int index, double& value, std::string& error) {
    if (text.empty()) {
        error = fieldName(index) + " is empty";
        return false;
    }
    auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (problem != std::errc() || end != text.data() + text.size()) {
        error = fieldName(index) + ": " + excerpt(text) + " is not a number";
        return false;
    }
    if (!std::isfinite(value)) {
        error = fieldName(index) + ": " + excerpt(text) + " is not a finite number";
        return false;
    }
    if (beyondFloat(value)) {
        error = fieldName(index) + ": " + excerpt(text) + " is beyond a float's range";
        return false;
    }
    if (fields[index].boolean && value != 0 && value != 1) {
        error = fieldName(index) + ": " + excerpt(text) + " is neither 0 nor 1";
        return false;
    }
    return true;
}

} // namespace

std::span<const ProtocolField> protocolFields() {
    return fields;
}

std::span<const ConvertedDataref> convertedDatarefs() {
    return convertedTable;
}

bool parseLine(std::string_view line, Sample& sample, std::string& error) {
    if (line.ends_with('\n')) {
        line.remove_suffix(1);
    }
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    if (line.empty()) {
        error = "the line is empty";
        return false;
    }
    std::array<double, fieldCount> values{};
    std::array<std::string_view, fieldCount> texts{};
    int index = 0;
    size_t start = 0;
    while (true) {
        size_t comma = line.find(',', start);
        std::string_view text = line.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (index < fieldCount) {
            if (!parseField(text, index, values[index], error)) {
                return false;
            }
            texts[index] = text;
        }
        ++index;
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    if (index != fieldCount) {
        error =
            "the line has " + std::to_string(index) + " fields, not " + std::to_string(fieldCount);
        return false;
    }
    sample.time = values[Time];
    for (int i = 0; i < convertedCount; ++i) {
        sample.values[i] = convert(conversions[i], values);
        // A scale can carry a float's value past a float's range.
        if (beyondFloat(sample.values[i])) {
            Field field = conversions[i].field;
            error = fieldName(field) + ": " + excerpt(texts[field]) +
                    " is beyond a float's range once converted";
            return false;
        }
    }
    return true;
}

} // namespace sim::flightgear
