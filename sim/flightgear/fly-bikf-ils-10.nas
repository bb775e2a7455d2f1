# A c172p at Keflavik (BIKF): parked with the parking brake set on runway 28, a take-off to the
# west, a climbing right turn (to 310), a climbing left turn (to 190), a slip, a descending right
# turn (to 250) out to 7.5 nm with the ILS course set, a descending left turn to intercept the
# ILS of runway 10 (localiser 109.50) at 30 degrees, and the autopilot's approach down the
# glideslope over the outer, middle and inner markers.
#
# Run inside FlightGear by scripts/record-flight.sh. The autopilot (the c172p's KAP140) flies
# from 200 ft up; below that this script holds the controls. /lumora/done goes true at the end,
# /lumora/failed says why a flight was given up; /lumora/mark[i] names the moments worth a
# picture.

var loc = geo.Coord.new().set_latlon(63.98505556, -22.58375); # the localiser antenna
var outbound = 269.97; # the localiser's course, reversed, degrees true

var now = func getprop("/sim/time/elapsed-sec");
var clamp = func(v, lo, hi) v < lo ? lo : v > hi ? hi : v;
var headingError = func(target, heading) {
    var e = target - heading;
    while (e > 180) e -= 360;
    while (e < -180) e += 360;
    return e;
};

var marks = 0;
var mark = func(caption) {
    setprop("/lumora/mark[" ~ marks ~ "]/time", now());
    setprop("/lumora/mark[" ~ marks ~ "]/caption", caption);
    marks += 1;
    setprop("/lumora/mark-count", marks);
    print("lumora: ", caption);
};

var phase = "";
var phaseStart = 0;
var enter = func(name, caption = nil) {
    phase = name;
    phaseStart = now();
    setprop("/lumora/phase", name);
    if (caption != nil) mark(caption);
};
var fail = func(reason) {
    setprop("/lumora/failed", reason);
    print("lumora: failed: ", reason);
    loop.stop();
};

# Where the aircraft is from the localiser: out along the approach, and north of its centre line,
# in nautical miles.
var approachPlace = func {
    var here = geo.aircraft_position();
    var d = loc.distance_to(here) / 1852;
    var a = (loc.course_to(here) - outbound) * D2R;
    return {out: d * math.cos(a), north: d * math.sin(a)};
};

# The autopilot's vertical speed, and a level-off at the target altitude.
var targetFeet = 0;
var climbLimit = 700;
var descentLimit = 500;
var holdAltitude = func {
    var alt = getprop("/instrumentation/altimeter/indicated-altitude-ft");
    var ias = getprop("/instrumentation/airspeed-indicator/indicated-speed-kt");
    var climb = ias < 70 ? 200 : climbLimit; # never climb it into a stall
    var fpm = clamp(1.5 * (targetFeet - alt), -descentLimit, climb);
    setprop("/autopilot/KAP140/settings/target-pressure-rate", -fpm / 58000);
};
# The throttle for an airspeed: power is the throttle the phase needs at that speed (full for a
# climb, about a third down the glideslope).
var holdSpeed = func(knots, power) {
    var ias = getprop("/instrumentation/airspeed-indicator/indicated-speed-kt");
    setprop("/controls/engines/current-engine/throttle", clamp(power + 0.05 * (knots - ias), 0, 1));
};
var bug = func(degrees) setprop("/autopilot/settings/heading-bug-deg", degrees);
# The pilot sets NAV1's course to the localiser's front course, in whole degrees magnetic, so the
# HSI's course pointer and deviation bar read the approach the right way round.
var setCourse = func {
    var magnetic = getprop("/instrumentation/nav[0]/radials/target-radial-deg")
                   - getprop("/environment/magnetic-variation-deg");
    var course = int(math.mod(magnetic, 360) + 0.5);
    setprop("/instrumentation/nav[0]/radials/selected-deg", course == 0 ? 360 : course);
};
var turned = func(degrees) {
    return math.abs(headingError(degrees, getprop("/orientation/heading-magnetic-deg"))) < 3;
};

# Below the autopilot: rudder on the runway, elevator to a pitch, ailerons level.
var runwayHeading = 0;
var pitchSum = 0;
var lastPitch = nil;
var handFly = func(pitchTarget, dt) {
    var pitch = getprop("/orientation/pitch-deg");
    var roll = getprop("/orientation/roll-deg");
    var rate = lastPitch == nil ? 0 : (pitch - lastPitch) / dt;
    lastPitch = pitch;
    var e = pitchTarget - pitch;
    pitchSum = clamp(pitchSum + e * dt, -20, 20);
    setprop("/controls/flight/elevator", clamp(-(0.08 * e + 0.02 * pitchSum) + 0.05 * rate, -1, 1));
    setprop("/controls/flight/aileron", clamp(-0.04 * roll, -0.5, 0.5));
    var yaw = headingError(runwayHeading, getprop("/orientation/heading-deg"));
    setprop("/controls/flight/rudder", clamp(0.08 * yaw, -1, 1));
};

# When each lamp began to light on its latest passage: a lamp dark for 10 s has been left behind,
# and its next lighting is a new passage (the outer marker is crossed outbound as well).
var lampsSeen = {};
var lampsLast = {};
var watchLamps = func {
    var approach = phase == "intercept" or phase == "localiser" or phase == "glideslope"
                   or phase == "final";
    foreach (var lamp; ["outer", "middle", "inner"]) {
        if (!getprop("/instrumentation/marker-beacon/" ~ lamp)) continue;
        if (!contains(lampsLast, lamp) or now() - lampsLast[lamp] > 10) {
            lampsSeen[lamp] = now();
            var name = lamp == "outer" ? "Outer marker" : lamp == "middle" ? "Middle marker"
                                                                           : "Inner marker";
            mark(approach ? name : "Over the " ~ string.lc(name) ~ ", outbound");
        }
        lampsLast[lamp] = now();
    }
};

var lastTime = nil;
var step = func {
    var t = now();
    var dt = lastTime == nil ? 0.1 : math.max(t - lastTime, 0.01);
    lastTime = t;
    var agl = getprop("/position/altitude-agl-ft");
    var place = approachPlace();
    watchLamps();
    if (phase != "parked" and phase != "roll" and phase != "rotate" and phase != "final"
        and agl < 150) {
        return fail("down to " ~ int(agl) ~ " ft above the ground in " ~ phase);
    }
    if (t - phaseStart > 300) {
        return fail(phase ~ " took more than 300 s");
    }
    if (phase == "parked") {
        if (t - phaseStart > 14) {
            setprop("/sim/model/c172p/brake-parking", 0);
            runwayHeading = getprop("/orientation/heading-deg");
            setprop("/controls/engines/current-engine/throttle", 1);
            enter("roll", "Brake off, take-off roll");
        }
    } elsif (phase == "roll") {
        handFly(0, dt);
        if (getprop("/instrumentation/airspeed-indicator/indicated-speed-kt") > 55) {
            enter("rotate", "Rotation");
        }
    } elsif (phase == "rotate") {
        handFly(8, dt);
        if (agl > 50) setprop("/controls/flight/rudder", 0);
        if (agl > 200) {
            setprop("/controls/flight/elevator", 0);
            setprop("/controls/flight/aileron", 0);
            setprop("/controls/flight/rudder", 0);
            bug(getprop("/orientation/heading-magnetic-deg"));
            kap140.apButton();
            kap140.hdgButton();
            targetFeet = 2000;
            holdAltitude();
            enter("climb-right");
            bug(310);
            mark("Climbing right turn");
        }
    } elsif (phase == "climb-right") {
        holdAltitude();
        holdSpeed(80, 0.9);
        if (place.out > 3.5) {
            bug(190);
            enter("climb-left", "Climbing left turn");
        }
    } elsif (phase == "climb-left") {
        holdAltitude();
        holdSpeed(80, 0.9);
        if (turned(190) and t - phaseStart > 10) {
            setprop("/controls/flight/rudder", 0.3);
            enter("slip", "Slip, right rudder");
        }
    } elsif (phase == "slip") {
        holdAltitude();
        holdSpeed(85, 0.55);
        if (t - phaseStart > 15) {
            setprop("/controls/flight/rudder", 0);
            if (place.north < 0.2 or t - phaseStart > 60) {
                targetFeet = 1500;
                bug(250);
                setCourse();
                enter("descend-right", "Descending right turn");
            }
        }
    } elsif (phase == "descend-right") {
        holdAltitude();
        holdSpeed(90, 0.5);
        if (place.out > 7.5) {
            targetFeet = 1400;
            bug(70);
            enter("descend-left", "Descending left turn");
        }
    } elsif (phase == "descend-left") {
        holdAltitude();
        holdSpeed(90, 0.5);
        if (turned(70)) {
            kap140.aprButton();
            enter("intercept", "Intercepting the localiser");
        }
    } elsif (phase == "intercept") {
        holdSpeed(85, 0.55);
        # Armed, the approach mode is already the roll mode; on capture it arms the glideslope.
        if (getprop("/autopilot/KAP140/locks/pitch-arm") == 2
            or getprop("/autopilot/KAP140/locks/pitch-mode") == 3) {
            bug(100);
            enter("localiser", "Localiser captured");
        } elsif (t - phaseStart > 240) {
            return fail("the localiser was not captured");
        }
        if (getprop("/autopilot/KAP140/locks/pitch-mode") == 1) holdAltitude();
    } elsif (phase == "localiser") {
        holdSpeed(85, 0.55);
        if (getprop("/autopilot/KAP140/locks/pitch-mode") == 3) {
            enter("glideslope", "Glideslope captured");
        } elsif (place.out < 4) {
            return fail("the glideslope was not captured");
        } else {
            holdAltitude();
        }
    } elsif (phase == "glideslope") {
        holdSpeed(80, 0.4);
        if (agl < 200) enter("final");
    } elsif (phase == "final") {
        holdSpeed(75, 0.35);
        if (contains(lampsSeen, "inner") and t - lampsSeen["inner"] > 4) {
            enter("done", "Past the inner marker");
            setprop("/lumora/done", 1);
            loop.stop();
        } elsif (agl < 40) {
            enter("done", "Down to 40 ft");
            setprop("/lumora/done", 1);
            loop.stop();
        }
    }
};

var loop = maketimer(0.1, step);
loop.simulatedTime = 1;

var start = func {
    setprop("/lumora/failed", "");
    c172p.autostart(0);
    settimer(func {
        setprop("/sim/model/c172p/brake-parking", 1);
        setprop("/controls/flight/flaps", 0);
        setprop("/controls/engines/current-engine/throttle", 0.1);
        enter("parked", "Parked, brake set");
        loop.start();
    }, 2);
};

setprop("/lumora/loaded", "yes");
