// The 31 simulator values the instruments draw from, each with the handle it is read through:
// one process-wide record that every layer reads. The shell's binding table fills it
// (shell/flight_data.cpp defines the record and the three reads below).
#pragma once

#include "plugin/xplm/xplm_sdk.h"

#include <cstdint>

struct FlightData {
    int32_t cockpitLights = 0;
    int32_t viewType = 0;
    float vno = 0;
    float vfe = 0;
    float vne = 0;
    int32_t stallWarning = 0;
    float airspeedKts = 0;
    float verticalSpeedFpm = 0;
    float headingMag = 0;
    float altitudeFt = 0;
    float headingBug = 0;
    float pitch = 0;
    float roll = 0;
    float parkingBrake = 0;
    int32_t outerMarker = 0;
    int32_t middleMarker = 0;
    int32_t innerMarker = 0;
    float turnRate = 0;
    float slip = 0;
    float nav1Course = 0;
    float nav1Obs = 0;
    float nav1Hdef = 0;
    float nav1Vdef = 0;
    int32_t nav1HasDme = 0;
    float dmeDistanceNm = 0;
    float dmeTimeMin = 0;
    float gearDeploy[3] = {0, 0, 0};
    float baroInHg = 0;
    int32_t fdMode = 0;
    float fdPitch = 0;
    float fdRoll = 0;

    XPLMDataRef cockpitLightsRef = nullptr;
    XPLMDataRef viewTypeRef = nullptr;
    XPLMDataRef vnoRef = nullptr;
    XPLMDataRef vfeRef = nullptr;
    XPLMDataRef vneRef = nullptr;
    XPLMDataRef stallWarningRef = nullptr;
    XPLMDataRef airspeedKtsRef = nullptr;
    XPLMDataRef verticalSpeedFpmRef = nullptr;
    XPLMDataRef headingMagRef = nullptr;
    XPLMDataRef altitudeFtRef = nullptr;
    XPLMDataRef headingBugRef = nullptr;
    XPLMDataRef pitchRef = nullptr;
    XPLMDataRef rollRef = nullptr;
    XPLMDataRef parkingBrakeRef = nullptr;
    XPLMDataRef outerMarkerRef = nullptr;
    XPLMDataRef middleMarkerRef = nullptr;
    XPLMDataRef innerMarkerRef = nullptr;
    XPLMDataRef turnRateRef = nullptr;
    XPLMDataRef slipRef = nullptr;
    XPLMDataRef nav1CourseRef = nullptr;
    XPLMDataRef nav1ObsRef = nullptr;
    XPLMDataRef nav1HdefRef = nullptr;
    XPLMDataRef nav1VdefRef = nullptr;
    XPLMDataRef nav1HasDmeRef = nullptr;
    XPLMDataRef dmeDistanceNmRef = nullptr;
    XPLMDataRef dmeTimeMinRef = nullptr;
    XPLMDataRef gearDeployRef = nullptr;
    XPLMDataRef baroInHgRef = nullptr;
    XPLMDataRef fdModeRef = nullptr;
    XPLMDataRef fdPitchRef = nullptr;
    XPLMDataRef fdRollRef = nullptr;
};

extern FlightData flightData;

// Start-up (the entry points): every handle from the binding table, in table order.
void lookUpFlightData();
// Every frame (the panel's draw callback): the view type alone.
void sampleViewType();
// Every shown frame (the panel's draw callback): rows 1 and 3 to 31 of the binding table.
void sampleFlightData();
