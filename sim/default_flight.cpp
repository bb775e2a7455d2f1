/*
 * Supplies the built-in flight as one constant text in the profile format. A line starting with
 * time names the columns for the rows below it, and each row gives values at its own time; mouse,
 * command, view and mark lines stand alone and carry their time themselves. The sections are
 * written apart but share one clock, so a time moved in one usually has to move in others. The
 * outer marker lamp, for instance, is lit from 112 to 116 and its mark is at 114, so shifting the
 * lamp alone would leave the caption over a dark lamp.
 */
#include "sim/default_flight.h"

namespace sim {

namespace {

// Runway 27 at 420 ft, an ILS back to it. Times in seconds; the splash shows for the first ten.
constexpr std::string_view profileText =
    R"(# lumora-sim default flight: take-off, climb, turns, a slip, Glass cruise with the flight
# director, a night ILS approach with the three markers, landing, and the views that hide the panel.
screen,1024,768

# The aircraft: flap, structural cruising and never-exceed speeds, those of the trainer whose
# arcs the GA airspeed face prints (flap range to 100 kt, caution from 140, red line at 180);
# the altimeter setting.
time,sim/aircraft/view/acf_Vfe,sim/aircraft/view/acf_Vno,sim/aircraft/view/acf_Vne,sim/cockpit2/gauges/actuators/barometer_setting_in_hg_pilot
0,100,140,180,29.92
100,,,,29.92
100,,,,30.01

# The flight path.
time,sim/cockpit2/gauges/indicators/airspeed_kts_pilot,sim/flightmodel/misc/h_ind,sim/cockpit2/gauges/indicators/vvi_fpm_pilot,sim/flightmodel/position/theta,sim/flightmodel/position/phi,sim/flightmodel/position/magpsi,sim/flightmodel/misc/turnrate_roll2,sim/flightmodel/misc/slip
0,    0,  420,    0,  0,   0, 272,   0,    0
12,   0,  420,    0,  0,   0, 272,   0,    0
21,  62,  420,    0,  0,   0, 272,   0,    0
24,  70,  430,  500,  8,   0, 272,   0,    0
28,  80,  520,  900,  9,   0, 272,   0,    0
40,  92, 2000,  850,  8,   0, 272,   0,    0
42,  94, 2030,  800,  7, -25, 262, -18,  0.4
52,  96, 2180,  800,  7, -25, 212, -18,  0.4
54,  98, 2210,  600,  5,   0, 205,   0,    0
60, 118, 2600,  100,  1,   0, 205,   0,    0
62, 122, 2620,    0,  0,   0, 205,   0,    0
64, 124, 2620,    0,  0,  28, 215,  20, -3.5
72, 128, 2620,    0,  0,  28, 262,  20, -3.5
74, 134, 2620,    0,  0,   0, 270,   0,    0
78, 144, 2620,    0,  0,   0, 270,   0,    0
84, 147, 2600, -300, -1,   0, 270,   0,    0
88, 145, 2560, -500, -2,  10, 276,   8,    0
92, 140, 2500, -700, -3,  -6, 268,  -5,    0
96, 130, 2440, -700, -3,   0, 268,   0,    0
105,100, 2200, -700, -2,   0, 268,   0,    0
112, 96, 1800, -650, -2,   0, 268,   0,    0
120, 90, 1350, -600, -2,  -4, 266,  -3,  0.2
124, 88, 1200, -600, -2,   0, 268,   0,    0
135, 80,  900, -550, -2,   0, 268,   0,    0
146, 74,  560, -500, -1,   0, 268,   0,    0
150, 68,  440, -200,  3,   0, 268,   0,    0
152, 65,  420,    0,  2,   0, 268,   0,    0
158,  0,  420,    0,  0,   0, 268,   0,    0

# The heading bug follows the clearances: runway heading, the turn out, the approach course.
time,sim/cockpit2/autopilot/heading_dial_deg_mag_pilot
0,272
41,272
41,212
62,212
62,270

# NAV1 on the localiser (course 268) with its glideslope and DME, alive from 82 s.
time,sim/cockpit2/radios/actuators/nav1_obs_deg_mag_pilot,sim/cockpit2/radios/actuators/nav1_course_deg_mag_pilot,sim/cockpit2/radios/indicators/nav1_hdef_dots_pilot,sim/cockpit2/radios/indicators/nav1_vdef_dots_pilot,sim/cockpit2/radios/indicators/nav1_dme_distance_nm,sim/cockpit2/radios/indicators/nav1_dme_time_min
0,  268, 268,  0,    0,    0,    0
82, 268, 268,  0,    0,    0,    0
82, 268, 268,  2.5, -2.5, 14.8, 6.6
100,268, 268,  0.8, -1.6, 10.4, 5.9
110,268, 268,  0.1, -0.3,  7.6, 4.7
112,268, 268,  0,    0,    6.9, 4.3
130,268, 268, -0.1,  0.1,  2.7, 2.0
146,268, 268,  0,    0.05, 0.7, 0.6
152,268, 268,  0,    0,    0.3, 0.3

# Switches and lamps: integer datarefs step at each row.
time,sim/cockpit2/autopilot/flight_director_mode,sim/cockpit2/radios/indicators/nav1_has_dme,sim/cockpit/electrical/cockpit_lights_on,sim/cockpit2/annunciators/stall_warning,sim/cockpit2/radios/indicators/outer_marker_lit,sim/cockpit2/radios/indicators/middle_marker_lit,sim/cockpit2/radios/indicators/inner_marker_lit
0,  0, 0, 0, 0, 0, 0, 0
82, 2, 1, , , , ,
98, , , 1, , , ,
100,0, , , , , ,
112, , , , , 1, ,
116, , , , , 0, ,
134, , , , , , 1,
137, , , , , , 0,
138, , , 0, , , ,
145, , , , , , , 1
147.5,, , , , , , 0
150, , , , 1, , ,
152, , , , 0, , ,
153, , 0, , , , ,

# The flight director's commands.
time,sim/cockpit2/autopilot/flight_director_pitch_deg,sim/cockpit2/autopilot/flight_director_roll_deg
82, 0,   0
86, -3, 12
90, -4, -8
95, -3,  0

# The parking brake: set, released for take-off, set again after landing.
time,sim/cockpit2/controls/parking_brake_ratio
0,1
12,1
12.5,0
157,0
158,1

# The gear: up after take-off, the nose gear ahead of the mains, down for the approach.
time,sim/flightmodel2/gear/deploy_ratio[0],sim/flightmodel2/gear/deploy_ratio[1],sim/flightmodel2/gear/deploy_ratio[2]
0,  1, 1, 1
26, 1, 1, 1
31, 0, , 
32,  , 0, 0
118,0, 0, 0
123,1, , 
124, , 1, 1

# The pilot drags the panel to the right, then works the six commands.
mouse,10.2,down,100,100
mouse,10.4,drag,200,110
mouse,10.6,drag,300,120
mouse,10.8,up,300,120
command,76,sim/view/lumora_select
command,102,sim/view/lumora_panel_larger
command,103,sim/view/lumora_panel_larger
command,106,sim/view/lumora_transparency
command,107,sim/view/lumora_transparency
command,108,sim/view/lumora_transparency
command,109,sim/view/lumora_transparency
command,110,sim/view/lumora_transparency
command,130,sim/view/lumora_select
command,126,sim/view/lumora_transparency
command,127,sim/view/lumora_transparency
command,128,sim/view/lumora_transparency
command,140,sim/view/lumora_panel_smaller
command,141,sim/view/lumora_panel_smaller
view,160,1026
view,170,1017
command,164,sim/view/lumora_force_on
command,167,sim/view/lumora_on_off
command,172,sim/view/lumora_force_on
command,174,sim/view/lumora_on_off

# The moments of the contact sheet.
mark,3,Splash over the parked aircraft
mark,11,Parked and dragged aside, brake set
mark,18,Take-off roll, brake released
mark,25,Rotation
mark,29,Gear travelling up
mark,47,Climbing turn to the left
mark,68,Level turn to the right, slipping
mark,80,Glass panel: cruise in the caution band
mark,88,Flight director engaged
mark,104,Night lighting, panel larger
mark,111,Half opacity on the localiser
mark,114,Outer marker
mark,121,Gear travelling down
mark,133,Back to GA at full opacity, gear down
mark,135,Middle marker
mark,146,Inner marker
mark,151,Flare: stall warning
mark,159,Landed, parking brake set
mark,162,Outside view: the panel hides
mark,165,Forced on in the outside view
mark,168,Forced on and switched off
mark,173,Force-on released: hidden, switched off
mark,176,Switched on again
)";

} // namespace

// Two rows with the same time write a jump: the altimeter setting is held at 29.92 up to 100 and
// is 30.01 from there, and the heading bug goes from 272 to 212 at 41. An empty cell gives its
// column no value at that time. At 31 only the nose gear has one, so it travels from 26 to 31 and
// the mains from 26 to 32, and the mark at 29 falls within both. The mark at 80 lies between
// speeds of 144 and 147, above the 140 and below the 180 set at the top, hence its caution band.
std::string_view defaultFlightProfile() {
    // The view points into a string literal, so it stays valid for the whole run. Commands build
    // on one another, so dropping one puts later captions out of step: select at 76 brings the
    // Glass panel and select at 130 the GA one, two steps larger are undone by two smaller, and
    // five transparency steps come before the half opacity mark at 111, three more before the full
    // opacity mark at 133. In the outside view from 160 to 170, the marks at 162, 165 and 168 each
    // follow the change they show by one or two seconds.
    return profileText;
}

} // namespace sim
