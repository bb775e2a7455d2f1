// Where every picture lies in the atlas: the one catalogue that the renderers draw from, the
// artwork generator paints and the tests check. Atlas units: one unit is 1/1024 of the atlas,
// t = 0 is the first row the file stores (drawn at the bottom of a region).
#pragma once

enum AtlasRegionId {
    // shared by both panels
    regionSplash,
    regionCompassCard,
    regionSlipBall,
    regionStallLampLit,
    regionParkingBrakeLampLit,
    regionOuterMarkerLamp,
    regionMiddleMarkerLamp,
    regionInnerMarkerLamp,
    regionGearLampDown,
    regionGearLampTransit,
    // digit fonts and the counters' strip
    regionBaroFont,
    regionSmallFont,
    regionMediumFont,
    regionDigitStrip,
    regionAltitudeDrum,
    // GA panel
    regionGaAttitudeBall,
    regionGaRollOverlay,
    regionGaBackground,
    regionGaAttitudeSymbol,
    regionGaAttitudeBezel,
    regionGaAirspeedFace,
    regionGaAirspeedNeedle,
    regionGaAltimeterFace,
    regionGaAltimeterShortHand,
    regionGaAltimeterLongHand,
    regionGaAltimeterTenThousandsPointer,
    regionGaAltimeterLowAltitudeFlag,
    regionGaTurnCoordinatorFace,
    regionGaTurnSymbol,
    regionGaSlipBallTube,
    regionGaHeadingFace,
    regionGaHeadingBug,
    regionGaHeadingOverlay,
    regionGaVerticalSpeedFace,
    regionGaVerticalSpeedNeedle,
    regionGaStallLampBase,
    regionGaParkingBrakeLampBase,
    regionGaMarkerLampBase,
    // Glass panel
    regionGlassPitchLadder,
    regionGlassRollPointer,
    regionGlassFlightDirectorBar,
    regionGlassSymbolWithDirector,
    regionGlassSymbolWide,
    regionGlassVerticalSpeedScale,
    regionGlassVerticalSpeedNeedle,
    regionGlassFace,
    regionGlassAirspeedBox,
    regionGlassAltitudeBox,
    regionGlassCourseNeedle,
    regionGlassDeviationScale,
    regionGlassDeviationBar,
    regionGlassCourseMarker,
    regionGlassHsiSymbol,
    regionGlassHeadingBox,
    regionGlassGlideslopePointer,
    regionCount
};

struct AtlasRegion {
    AtlasRegionId id; // its index in atlasRegions, checked below
    const char* name;
    // The region a sprite shows at rest; for a glyph strip, the cell of the first glyph.
    int s0, t0, s1, t1;
    // Picture below t0 and above t1 that a scrolling window or a drum reaches.
    int paintBelow, paintAbove;
    // Glyph strips: cell k lies k steps along s or t from the first cell.
    int stepS, stepT, cells;
};

inline constexpr AtlasRegion atlasRegions[regionCount] = {
    // id, name, s0, t0, s1, t1, below, above, stepS, stepT, cells
    {regionSplash, "splash", 629, 294, 829, 369, 0, 0, 0, 0, 1},
    {regionCompassCard, "compass card", 125, 452, 237, 564, 0, 0, 0, 0, 1},
    {regionSlipBall, "slip ball", 7, 265, 20, 278, 0, 0, 0, 0, 1},
    {regionStallLampLit, "stall lamp lit", 431, 363, 453, 376, 0, 0, 0, 0, 1},
    {regionParkingBrakeLampLit, "parking-brake lamp lit", 932, 999, 973, 1009, 0, 0, 0, 0, 1},
    {regionOuterMarkerLamp, "outer-marker lamp", 932, 989, 943, 998, 0, 0, 0, 0, 1},
    {regionMiddleMarkerLamp, "middle-marker lamp", 944, 989, 955, 998, 0, 0, 0, 0, 1},
    {regionInnerMarkerLamp, "inner-marker lamp", 956, 989, 967, 998, 0, 0, 0, 0, 1},
    {regionGearLampDown, "gear lamp down", 320, 422, 327, 429, 0, 0, 0, 0, 1},
    {regionGearLampTransit, "gear lamp in transit", 329, 422, 336, 429, 0, 0, 0, 0, 1},
    {regionBaroFont, "baro font", 26, 342, 31, 349, 0, 0, 6, 0, 10},
    {regionSmallFont, "small font", 564, 480, 567, 485, 0, 0, 0, 6, 10},
    {regionMediumFont, "medium font", 240, 460, 245, 469, 0, 0, 0, 9, 10},
    {regionDigitStrip, "counter digit strip", 516, 398, 522, 410, 5, 5, 0, 12, 11},
    {regionAltitudeDrum, "altitude drum", 516, 398, 529, 410, 5, 5, 0, 12, 11},
    {regionGaAttitudeBall, "GA attitude ball", 256, 527, 384, 627, 80, 80, 0, 0, 1},
    {regionGaRollOverlay, "GA attitude roll overlay", 0, 576, 128, 704, 0, 0, 0, 0, 1},
    {regionGaBackground, "GA background", 0, 704, 475, 1024, 0, 0, 0, 0, 1},
    {regionGaAttitudeSymbol, "GA attitude fixed symbol", 8, 385, 70, 415, 0, 0, 0, 0, 1},
    {regionGaAttitudeBezel, "GA attitude bezel", 618, 866, 782, 1024, 0, 0, 0, 0, 1},
    {regionGaAirspeedFace, "GA airspeed face", 476, 884, 616, 1024, 0, 0, 0, 0, 1},
    {regionGaAirspeedNeedle, "GA airspeed needle", 89, 207, 99, 270, 0, 0, 0, 0, 1},
    {regionGaAltimeterFace, "GA altimeter face", 783, 883, 925, 1024, 0, 0, 0, 0, 1},
    {regionGaAltimeterShortHand, "GA altimeter short hand", 135, 210, 145, 266, 0, 0, 0, 0, 1},
    {regionGaAltimeterLongHand, "GA altimeter long hand", 124, 206, 132, 273, 0, 0, 0, 0, 1},
    {regionGaAltimeterTenThousandsPointer, "GA altimeter ten-thousands pointer", 150, 204, 160, 267,
     0, 0, 0, 0, 1},
    {regionGaAltimeterLowAltitudeFlag, "GA altimeter low-altitude flag", 165, 206, 179, 214, 0, 0,
     0, 0, 1},
    {regionGaTurnCoordinatorFace, "GA turn coordinator face", 477, 741, 617, 881, 0, 0, 0, 0, 1},
    {regionGaTurnSymbol, "GA turn aircraft symbol", 185, 417, 266, 433, 0, 0, 0, 0, 1},
    {regionGaSlipBallTube, "GA slip-ball tube", 185, 398, 255, 415, 0, 0, 0, 0, 1},
    {regionGaHeadingFace, "GA heading face", 619, 725, 759, 865, 0, 0, 0, 0, 1},
    {regionGaHeadingBug, "GA heading bug", 440, 342, 450, 349, 0, 0, 0, 0, 1},
    {regionGaHeadingOverlay, "GA heading fixed overlay", 513, 253, 627, 369, 0, 0, 0, 0, 1},
    {regionGaVerticalSpeedFace, "GA vertical speed face", 784, 739, 924, 879, 0, 0, 0, 0, 1},
    {regionGaVerticalSpeedNeedle, "GA vertical speed needle", 223, 206, 233, 265, 0, 0, 0, 0, 1},
    {regionGaStallLampBase, "GA stall lamp base", 431, 377, 462, 399, 0, 0, 0, 0, 1},
    {regionGaParkingBrakeLampBase, "GA parking-brake lamp base", 932, 1010, 977, 1024, 0, 0, 0, 0,
     1},
    {regionGaMarkerLampBase, "GA marker lamp base", 932, 967, 992, 988, 0, 0, 0, 0, 1},
    {regionGlassPitchLadder, "Glass pitch ladder", 384, 511, 512, 641, 64, 64, 0, 0, 1},
    {regionGlassRollPointer, "Glass roll pointer", 175, 381, 184, 388, 0, 0, 0, 0, 1},
    {regionGlassFlightDirectorBar, "Glass flight-director bar", 86, 373, 150, 383, 0, 0, 0, 0, 1},
    {regionGlassSymbolWithDirector, "Glass symbol, director shown", 96, 361, 139, 371, 0, 0, 0, 0,
     1},
    {regionGlassSymbolWide, "Glass symbol, director off", 2, 364, 76, 374, 0, 0, 0, 0, 1},
    {regionGlassVerticalSpeedScale, "Glass vertical-speed scale", 547, 442, 563, 539, 0, 0, 0, 0,
     1},
    {regionGlassVerticalSpeedNeedle, "Glass vertical-speed needle", 185, 379, 224, 382, 0, 0, 0, 0,
     1},
    {regionGlassFace, "Glass panel face", 515, 542, 893, 724, 0, 0, 0, 0, 1},
    {regionGlassAirspeedBox, "Glass airspeed readout box", 269, 405, 296, 432, 0, 0, 0, 0, 1},
    {regionGlassAltitudeBox, "Glass altitude readout box", 260, 373, 301, 404, 0, 0, 0, 0, 1},
    {regionGlassCourseNeedle, "Glass course needle", 405, 200, 415, 305, 0, 0, 0, 0, 1},
    {regionGlassDeviationScale, "Glass deviation scale", 447, 249, 505, 255, 0, 0, 0, 0, 1},
    {regionGlassDeviationBar, "Glass deviation bar", 421, 224, 423, 274, 0, 0, 0, 0, 1},
    {regionGlassCourseMarker, "Glass course marker", 439, 325, 451, 332, 0, 0, 0, 0, 1},
    {regionGlassHsiSymbol, "Glass HSI aircraft symbol", 382, 327, 400, 346, 0, 0, 0, 0, 1},
    {regionGlassHeadingBox, "Glass heading box", 186, 383, 233, 397, 0, 0, 0, 0, 1},
    {regionGlassGlideslopePointer, "Glass glideslope pointer", 486, 326, 492, 331, 0, 0, 0, 0, 1},
};

constexpr bool regionsInIdOrder() {
    for (int i = 0; i < regionCount; ++i) {
        if (atlasRegions[i].id != i) {
            return false;
        }
    }
    return true;
}
static_assert(regionsInIdOrder(), "each region row sits at its id's index");

// An atlas unit as a texture coordinate; exact, since 1024 is a power of two.
constexpr float atlasUnit(float units) {
    return units / 1024.0f;
}
// A region's whole-unit edge; every edge is at most 1024, so the float holds it exactly.
constexpr float atlasUnit(int units) {
    return atlasUnit(static_cast<float>(units));
}
