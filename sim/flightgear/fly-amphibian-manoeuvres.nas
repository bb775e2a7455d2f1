# A c172p-amphibious started in the air at 12,500 ft north of Keflavik (BIKF): above 10,000 ft
# with the gear down, the gear travelling up, the instrument lights on, a 45-degree left turn
# through north, a 35-degree right turn back through north, a dive at idle through 10,000 ft
# beyond 2,000 ft/min down, a zoom climb beyond 2,000 ft/min up, the stall warning as the speed
# runs out, the recovery, and the gear travelling down.
#
# Run inside FlightGear by scripts/record-flight.sh with --aircraft c172p-amphibious --altitude
# 12500 (see sim/README.md). This script flies by hand, the autopilot off: the elevator to a
# pitch, the pitch to an airspeed, the ailerons to a bank. /lumora/done goes true at the end,
# /lumora/failed says why a flight was given up; /lumora/mark[i] names the moments worth a
# picture.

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

# A mark the first time a moment comes.
var seen = {};
var warned = 0;
var once = func(name, caption) {
    if (contains(seen, name)) return;
    seen[name] = 1;
    mark(caption);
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
var finish = func(caption) {
    enter("done", caption);
    setprop("/lumora/done", 1);
    loop.stop();
};

var ias = func getprop("/instrumentation/airspeed-indicator/indicated-speed-kt");
var altitude = func getprop("/instrumentation/altimeter/indicated-altitude-ft");
var heading = func getprop("/orientation/heading-magnetic-deg");
var throttle = func(t) setprop("/controls/engines/current-engine/throttle", t);
var gearDown = func(down) setprop("/controls/gear/gear-down-command", down);
var gearPosition = func getprop("/gear/gear[21]/position-norm");

# The elevator to a pitch and the ailerons to a bank.
var pitchSum = 0;
var rollSum = 0;
var lastPitch = nil;
var lastRoll = nil;
var fly = func(pitchTarget, bankTarget, dt) {
    var pitch = getprop("/orientation/pitch-deg");
    var roll = getprop("/orientation/roll-deg");
    var pitchRate = lastPitch == nil ? 0 : (pitch - lastPitch) / dt;
    var rollRate = lastRoll == nil ? 0 : (roll - lastRoll) / dt;
    lastPitch = pitch;
    lastRoll = roll;
    var e = pitchTarget - pitch;
    pitchSum = clamp(pitchSum + e * dt, -25, 25);
    setprop("/controls/flight/elevator",
            clamp(-(0.08 * e + 0.03 * pitchSum) + 0.04 * pitchRate, -1, 1));
    var r = bankTarget - roll;
    rollSum = clamp(rollSum + r * dt, -20, 20);
    setprop("/controls/flight/aileron", clamp(0.04 * r + 0.01 * rollSum - 0.02 * rollRate, -1, 1));
};

# A pitch that holds an airspeed: the nose lowered while the speed falls short, raised while it
# runs on. Above 10,000 ft the amphibian cannot hold its height at full power: it sinks slowly.
var pitchTarget = 0;
var pitchTrim = 0;
var lastSpeed = nil;
var speedRate = 0;
var holdSpeed = func(knots, dt) {
    var speed = ias();
    if (lastSpeed != nil) speedRate = 0.9 * speedRate + 0.1 * (speed - lastSpeed) / dt;
    lastSpeed = speed;
    var e = knots - speed;
    pitchTrim = clamp(pitchTrim - 0.05 * e * dt, -12, 12);
    pitchTarget = clamp(pitchTrim - 0.5 * e - 1.0 * speedRate, -15, 15);
    return pitchTarget;
};
# Taking over from a held pitch: the speed is held from the pitch the aircraft has now.
var resumeSpeedHold = func {
    pitchTrim = getprop("/orientation/pitch-deg");
    lastSpeed = nil;
    speedRate = 0;
};

var northCrossed = 0;
var lastHeading = nil;
# A mark the first time the heading passes north in this phase.
var watchNorth = func(caption) {
    var h = heading();
    if (lastHeading != nil and !northCrossed and math.abs(h - lastHeading) > 180) {
        northCrossed = 1;
        mark(caption);
    }
    lastHeading = h;
};

var lastTime = nil;
var step = func {
    var t = now();
    var dt = lastTime == nil ? 0.05 : math.max(t - lastTime, 0.01);
    lastTime = t;
    var agl = getprop("/position/altitude-agl-ft");
    if (agl < 3000) return fail("down to " ~ int(agl) ~ " ft above the ground in " ~ phase);
    var roll = math.abs(getprop("/orientation/roll-deg"));
    if (roll > 70) return fail("a bank of " ~ int(roll) ~ " degrees in " ~ phase);
    if (ias() > 150) return fail("over 150 kt in " ~ phase);
    if (t - phaseStart > 300) return fail(phase ~ " took more than 300 s");

    if (phase == "settle") {
        # The c172p's own start-up sets flaps and throttle 5 s after an in-air start.
        if (t - phaseStart > 8) {
            setprop("/controls/flight/flaps", 0);
            throttle(1);
        }
        fly(holdSpeed(85, dt), 0, dt);
        # The vertical speed indicator reads thousands of feet a minute after an in-air start
        # and takes some 30 s to come back.
        if (t - phaseStart > 45) enter("high", "Above 10,000 ft, the gear down");
    } elsif (phase == "high") {
        fly(holdSpeed(85, dt), 0, dt);
        if (t - phaseStart > 6) {
            gearDown(0);
            enter("gear-up");
        }
    } elsif (phase == "gear-up") {
        fly(holdSpeed(85, dt), 0, dt);
        if (t - phaseStart > 1) once("gear-up", "The gear travelling up");
        if (gearPosition() == 0 and t - phaseStart > 3) {
            setprop("/controls/lighting/instruments-norm", 0.8);
            enter("lights", "The gear up, the instrument lights on");
        }
    } elsif (phase == "lights") {
        fly(holdSpeed(85, dt), 0, dt);
        if (t - phaseStart > 8) {
            northCrossed = 0;
            lastHeading = nil;
            enter("steep-left", "Rolling into a 45-degree left turn");
        }
    } elsif (phase == "steep-left") {
        fly(holdSpeed(90, dt), -45, dt);
        watchNorth("45 degrees left, through north");
        if (northCrossed and math.abs(headingError(270, heading())) < 20) {
            enter("roll-out-left");
        }
    } elsif (phase == "roll-out-left") {
        fly(holdSpeed(85, dt), 0, dt);
        if (t - phaseStart > 8) {
            northCrossed = 0;
            lastHeading = nil;
            enter("steep-right", "Rolling into a 35-degree right turn");
        }
    } elsif (phase == "steep-right") {
        fly(holdSpeed(90, dt), 35, dt);
        watchNorth("35 degrees right, through north");
        if (northCrossed and math.abs(headingError(60, heading())) < 15) {
            setprop("/controls/lighting/instruments-norm", 0);
            enter("roll-out-right", "Rolled out, the lights off");
        }
    } elsif (phase == "roll-out-right") {
        fly(holdSpeed(85, dt), 0, dt);
        if (altitude() < 10300) return fail("down to 10,300 ft before the dive");
        if (t - phaseStart > 8) {
            throttle(0);
            enter("dive", "Idle, the nose down");
        }
    } elsif (phase == "dive") {
        fly(holdSpeed(125, dt), 0, dt);
        if (altitude() < 10000) once("dive", "Diving through 10,000 ft");
        if (altitude() < 8800) {
            throttle(1);
            enter("zoom");
        }
    } elsif (phase == "zoom") {
        fly(15, 0, dt);
        if (getprop("/instrumentation/vertical-speed-indicator/indicated-speed-fpm") > 2000) {
            once("zoom", "Zoom climb");
        }
        if (ias() < 75) {
            throttle(0);
            enter("stall");
        }
    } elsif (phase == "stall") {
        # The nose held up at idle: the speed runs out until the warning sounds.
        fly(14, 0, dt);
        if (getprop("/sim/alarms/stall-warning") > 0 and !contains(seen, "stall")) {
            once("stall", "Stall warning");
            warned = t;
        }
        if (contains(seen, "stall") and t - warned > 1) {
            enter("recover", "Recovering: the nose down");
        }
    } elsif (phase == "recover") {
        # The nose down at idle until the wing flies again, then full power.
        if (ias() < 75 and getprop("/controls/engines/current-engine/throttle") == 0) {
            fly(-15, 0, dt);
            resumeSpeedHold();
        } else {
            throttle(1);
            fly(holdSpeed(85, dt), 0, dt);
        }
        if (t - phaseStart > 25) {
            gearDown(1);
            enter("gear-down");
        }
    } elsif (phase == "gear-down") {
        fly(holdSpeed(85, dt), 0, dt);
        if (t - phaseStart > 1) once("gear-down", "The gear travelling down");
        if (gearPosition() == 1 and t - phaseStart > 3) enter("gear-locked", "The gear down");
    } elsif (phase == "gear-locked") {
        fly(holdSpeed(85, dt), 0, dt);
        if (t - phaseStart > 6) finish("Level again, the gear down");
    }
};

var loop = maketimer(0.05, step);
loop.simulatedTime = 1;

var start = func {
    setprop("/lumora/failed", "");
    enter("settle");
    loop.start();
};

setprop("/lumora/loaded", "yes");
