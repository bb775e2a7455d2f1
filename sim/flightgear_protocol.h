// FlightGear's side of a flight: one line of our generic protocol (sim/flightgear/Protocol/
// lumora.xml) turned into the simulator datarefs the panel reads, in the simulator's units.
//
// A line holds 32 comma-separated numbers, no spaces, ended by a newline (a carriage return
// before it is accepted too). Booleans are 0 or 1; every other field is a finite decimal number.
// In order:
//
//   1 /sim/time/elapsed-sec                                   seconds since FlightGear started
//   2 /instrumentation/airspeed-indicator/indicated-speed-kt  knots
//   3 /instrumentation/vertical-speed-indicator/indicated-speed-fpm  feet per minute
//   4 /orientation/heading-magnetic-deg                       degrees
//   5 /instrumentation/altimeter/indicated-altitude-ft        feet
//   6 /autopilot/settings/heading-bug-deg                     degrees
//   7 /orientation/pitch-deg                                  degrees, nose up positive
//   8 /orientation/roll-deg                                   degrees, right wing down positive
//   9 /controls/gear/brake-parking                            0 to 1
//  10 /instrumentation/marker-beacon/outer                    boolean, blinks over the beacon
//  11 /instrumentation/marker-beacon/middle                   boolean
//  12 /instrumentation/marker-beacon/inner                    boolean
//  13 /instrumentation/turn-indicator/indicated-turn-rate     standard-rate turns (1 = 3 deg/s)
//  14 /instrumentation/slip-skid-ball/indicated-slip-skid    10 x lateral / normal acceleration
//  15 /instrumentation/nav[0]/radials/selected-deg            the OBS, degrees
//  16 /instrumentation/nav[0]/radials/target-radial-deg       degrees true; a localiser's course
//  17 /instrumentation/nav[0]/nav-loc                         boolean: NAV1 is on a localiser
//  18 /environment/magnetic-variation-deg                     degrees, east positive
//  19 /instrumentation/nav[0]/heading-needle-deflection-norm  -1 to 1, needle right positive
//  20 /instrumentation/nav[0]/gs-needle-deflection-norm       -1 to 1, needle up (aircraft low)
//  21 /instrumentation/dme[0]/in-range                        boolean
//  22 /instrumentation/dme[0]/indicated-distance-nm           nautical miles
//  23 /instrumentation/dme[0]/indicated-time-min              minutes
//  24 /gear/gear[0]/position-norm                             0 up to 1 down
//  25 /gear/gear[1]/position-norm
//  26 /gear/gear[2]/position-norm
//  27 /instrumentation/altimeter/setting-inhg                 inches of mercury
//  28 /controls/lighting/instruments-norm                     0 to 1
//  29 /sim/alarms/stall-warning                               boolean
//  30 /limits/vne                                             knots
//  31 /instrumentation/nav[0]/in-range                        boolean: NAV1 receives its station
//  32 /instrumentation/nav[0]/gs-in-range                     boolean: and its glideslope
//
// for example (one line):
//   61.250,64.802,712.35,283.904,412.50,280.000,7.912,-0.455,0.000,1,0,0,0.0124,-0.0310,100.000,
//   89.970,1,-10.612,0.1532,-1.0000,1,3.240,2.950,1.000,1.000,1.000,29.970,0.000,0,158.0,1,1
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace sim::flightgear {

inline constexpr int fieldCount = 32;

// The fields of a line in order, as lumora.xml names them.
struct ProtocolField {
    std::string_view property; // FlightGear's
    std::string_view what;     // for messages
    bool boolean;              // 0 or 1
};
std::span<const ProtocolField> protocolFields();

// The simulator datarefs a line gives values to: every one the panel reads but the view type
// (FlightGear's views are not the simulator's), the gear array as its first three elements.
struct ConvertedDataref {
    std::string_view name; // an array element as name[i]
    bool integer;          // an int dataref: the value is a whole number
    bool heading;          // degrees from 0 to 360, turning through north
    // A profile made from a recording keeps a float value within `tolerance` of every recorded
    // one. A change between two samples faster than `fastest` a second is no motion of the
    // aircraft or its instrument but a step (a reset, a knob set, a signal lost): it is kept as
    // a jump at the recorded time. Whole numbers always step.
    double tolerance = 0;
    double fastest = 0;
};
inline constexpr int convertedCount = 32;
std::span<const ConvertedDataref> convertedDatarefs();

struct Sample {
    double time = 0;                             // FlightGear's elapsed seconds
    std::array<double, convertedCount> values{}; // in the order of convertedDatarefs()
};

// False for a malformed line, with the reason (which field, and a short excerpt of it).
bool parseLine(std::string_view line, Sample& sample, std::string& error);

// The constants of the c172p for what FlightGear does not publish (knots).
inline constexpr double c172pVfe = 85;
inline constexpr double c172pVno = 127;

} // namespace sim::flightgear
