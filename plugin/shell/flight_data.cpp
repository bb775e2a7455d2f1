/*
 * Binds simulator datarefs to the fields of one shared record and copies their current values into
 * it. A constant table pairs each dataref name with a value field and a handle field, both given
 * as member pointers, so the lookup and the sampling are plain loops over the same rows. The
 * handles must be looked up before either sampling function can read anything, since a null handle
 * is skipped. The view type has its own sampling function, and the drawing code then reads the
 * sampled values straight from the record.
 */
#include "plugin/base/flight_data.h"

#include <iterator>

// Holds both the handles and the last sampled values; a field whose dataref was not found keeps
// whatever it held before.
FlightData flightData;

namespace {

// Selects the host getter and, with it, which of a binding's three value pointers is set.
enum class ReadKind { integer, single, triple };

// One row of the binding table: which dataref feeds which field, how it is read, and whether
// the per-frame sampling covers it (the view type is read on its own, before the visibility test).
struct FlightDataBinding {
    const char* name;
    ReadKind kind;
    // A member pointer, not the handle itself: the table stays constant while the handle found at
    // run time is stored in the record.
    XPLMDataRef FlightData::*handle;
    // Of the three value pointers, just the one matching kind is non-null, and the sampling switch
    // relies on that when it dereferences one without a test.
    int32_t FlightData::*intValue;
    float FlightData::*floatValue;
    float (FlightData::*arrayValue)[3];
    bool sampledWhenShown;
};

// The read kind follows from the field's type, so a row cannot name the wrong read.
constexpr FlightDataBinding bind(const char* name, int32_t FlightData::*value,
                                 XPLMDataRef FlightData::*handle, bool sampledWhenShown = true) {
    return {name, ReadKind::integer, handle, value, nullptr, nullptr, sampledWhenShown};
}
constexpr FlightDataBinding bind(const char* name, float FlightData::*value,
                                 XPLMDataRef FlightData::*handle) {
    return {name, ReadKind::single, handle, nullptr, value, nullptr, true};
}
// Takes arrays of exactly three floats, so gearDeploy selects this overload and a field of another
// length does not compile.
constexpr FlightDataBinding bind(const char* name, float (FlightData::*value)[3],
                                 XPLMDataRef FlightData::*handle) {
    return {name, ReadKind::triple, handle, nullptr, nullptr, value, true};
}

using F = FlightData;

// In lookup order.
constexpr FlightDataBinding flightDataBindings[] = {
    bind("sim/cockpit/electrical/cockpit_lights_on", &F::cockpitLights, &F::cockpitLightsRef),
    bind("sim/graphics/view/view_type", &F::viewType, &F::viewTypeRef, false),
    bind("sim/aircraft/view/acf_Vno", &F::vno, &F::vnoRef),
    bind("sim/aircraft/view/acf_Vfe", &F::vfe, &F::vfeRef),
    bind("sim/aircraft/view/acf_Vne", &F::vne, &F::vneRef),
    bind("sim/cockpit2/annunciators/stall_warning", &F::stallWarning, &F::stallWarningRef),
    bind("sim/cockpit2/gauges/indicators/airspeed_kts_pilot", &F::airspeedKts, &F::airspeedKtsRef),
    bind("sim/cockpit2/gauges/indicators/vvi_fpm_pilot", &F::verticalSpeedFpm,
         &F::verticalSpeedFpmRef),
    bind("sim/flightmodel/position/magpsi", &F::headingMag, &F::headingMagRef),
    bind("sim/flightmodel/misc/h_ind", &F::altitudeFt, &F::altitudeFtRef),
    bind("sim/cockpit2/autopilot/heading_dial_deg_mag_pilot", &F::headingBug, &F::headingBugRef),
    bind("sim/flightmodel/position/theta", &F::pitch, &F::pitchRef),
    bind("sim/flightmodel/position/phi", &F::roll, &F::rollRef),
    bind("sim/cockpit2/controls/parking_brake_ratio", &F::parkingBrake, &F::parkingBrakeRef),
    bind("sim/cockpit2/radios/indicators/outer_marker_lit", &F::outerMarker, &F::outerMarkerRef),
    bind("sim/cockpit2/radios/indicators/middle_marker_lit", &F::middleMarker, &F::middleMarkerRef),
    bind("sim/cockpit2/radios/indicators/inner_marker_lit", &F::innerMarker, &F::innerMarkerRef),
    bind("sim/flightmodel/misc/turnrate_roll2", &F::turnRate, &F::turnRateRef),
    bind("sim/flightmodel/misc/slip", &F::slip, &F::slipRef),
    bind("sim/cockpit2/radios/actuators/nav1_course_deg_mag_pilot", &F::nav1Course,
         &F::nav1CourseRef),
    bind("sim/cockpit2/radios/actuators/nav1_obs_deg_mag_pilot", &F::nav1Obs, &F::nav1ObsRef),
    bind("sim/cockpit2/radios/indicators/nav1_hdef_dots_pilot", &F::nav1Hdef, &F::nav1HdefRef),
    bind("sim/cockpit2/radios/indicators/nav1_vdef_dots_pilot", &F::nav1Vdef, &F::nav1VdefRef),
    bind("sim/cockpit2/radios/indicators/nav1_has_dme", &F::nav1HasDme, &F::nav1HasDmeRef),
    bind("sim/cockpit2/radios/indicators/nav1_dme_distance_nm", &F::dmeDistanceNm,
         &F::dmeDistanceNmRef),
    bind("sim/cockpit2/radios/indicators/nav1_dme_time_min", &F::dmeTimeMin, &F::dmeTimeMinRef),
    bind("sim/flightmodel2/gear/deploy_ratio", &F::gearDeploy, &F::gearDeployRef),
    bind("sim/cockpit2/gauges/actuators/barometer_setting_in_hg_pilot", &F::baroInHg,
         &F::baroInHgRef),
    bind("sim/cockpit2/autopilot/flight_director_mode", &F::fdMode, &F::fdModeRef),
    bind("sim/cockpit2/autopilot/flight_director_pitch_deg", &F::fdPitch, &F::fdPitchRef),
    bind("sim/cockpit2/autopilot/flight_director_roll_deg", &F::fdRoll, &F::fdRollRef),
};

// Adding or removing a row means changing this count as well; it does not check that a row's value
// and handle belong together.
static_assert(std::size(flightDataBindings) == 31);

} // namespace

// A name the host does not know leaves a null handle, which start-up tests for the view type and
// sampling tests for each row.
void lookUpFlightData() {
    for (const FlightDataBinding& binding : flightDataBindings) {
        // The member access binds tighter than .*, so this assigns the record's field that
        // binding.handle points to.
        flightData.*binding.handle = XPLMFindDataRef(binding.name);
    }
}

// Without a handle the previous view type stays in place.
void sampleViewType() {
    if (flightData.viewTypeRef != nullptr) {
        flightData.viewType = XPLMGetDatai(flightData.viewTypeRef);
    }
}

void sampleFlightData() {
    for (const FlightDataBinding& binding : flightDataBindings) {
        XPLMDataRef ref = flightData.*binding.handle;
        if (!binding.sampledWhenShown || ref == nullptr) {
            continue;
        }
        switch (binding.kind) {
        case ReadKind::integer:
            flightData.*binding.intValue = XPLMGetDatai(ref);
            break;
        case ReadKind::single:
            flightData.*binding.floatValue = XPLMGetDataf(ref);
            break;
        // Offset 0 and a maximum of 3 match the field's length, so the host writes no further than
        // index 2.
        case ReadKind::triple:
            // Elements the host does not supply keep their previous values.
            XPLMGetDatavf(ref, flightData.*binding.arrayValue, 0, 3);
            break;
        }
    }
}
