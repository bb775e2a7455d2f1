// Where each picture lies in the atlas, written out from the panels' layout as literal atlas units
// (s0, t0 bottom-left to s1, t1 top-right): the oracle the tests find sprites by, kept apart from
// the renderer's own catalogue so that a region moved there fails a test.
#pragma once

namespace region {

// Edges are whole atlas units held as doubles, with t growing upward, so width is s1 - s0 and
// height t1 - t0: compassCard spans 237 - 125 = 112 by 564 - 452 = 112. The initialisers below are
// positional, and two swapped numbers would still compile.
struct Region {
    const char* name;
    double s0, t0, s1, t1;
};

// ---- shared by both panels ----------------------------------------------------------------------
inline constexpr Region splash = {"splash", 629, 294, 829, 369};
inline constexpr Region compassCard = {"compass card", 125, 452, 237, 564};
inline constexpr Region slipBall = {"slip ball", 7, 265, 20, 278};
// The lit part is 22 by 13 against 31 by 22 for gaStallLampBase. It ends at t = 376, one unit
// below the base's lower edge at 377.
inline constexpr Region stallLampLit = {"stall lamp lit", 431, 363, 453, 376};
inline constexpr Region parkingBrakeLampLit = {"parking-brake lamp lit", 932, 999, 973, 1009};
// The three marker lamps are 11 by 9 and share their t range, so only s tells them apart. They
// start 12 apart (932, 944, 956), which leaves one unit between neighbours.
inline constexpr Region outerMarkerLamp = {"outer-marker lamp", 932, 989, 943, 998};
inline constexpr Region middleMarkerLamp = {"middle-marker lamp", 944, 989, 955, 998};
inline constexpr Region innerMarkerLamp = {"inner-marker lamp", 956, 989, 967, 998};
inline constexpr Region gearLampDown = {"gear lamp down", 320, 422, 327, 429};
inline constexpr Region gearLampTransit = {"gear lamp in transit", 329, 422, 336, 429};

// ---- digit fonts: the cell of '0', digit k lying k steps along ---------------------------------
inline constexpr Region baroFontZero = {"baro font '0'", 26, 342, 31, 349};       // 6 along s
// A step of 6 over a cell 5 high leaves one unit between digits: '3' runs from 480 + 3 * 6 = 498
// to 503.
inline constexpr Region smallFontZero = {"small font '0'", 564, 480, 567, 485};   // 6 up t
// The step equals the cell height, so digits touch: '1' starts at 469, where '0' ends, and '9'
// runs from 541 to 550.
inline constexpr Region mediumFontZero = {"medium font '0'", 240, 460, 245, 469}; // 9 up t
inline constexpr Region digitStripZero = {"counter digit strip '0'", 516, 398, 522, 410}; // 12 up
// Starts at the same corner as digitStripZero and has the same height, but is 13 wide instead of
// 6. The two differ only in s1, so a comparison that leaves out that edge confuses them.
inline constexpr Region altitudeDrumZero = {"altitude drum '0'", 516, 398, 529, 410};

// ---- GA panel ----------------------------------------------------------------------------------
inline constexpr Region gaAttitudeBall = {"GA attitude ball", 256, 527, 384, 627}; // zero pitch
inline constexpr Region gaRollOverlay = {"GA attitude roll overlay", 0, 576, 128, 704};
inline constexpr Region gaBackground = {"GA background", 0, 704, 475, 1024};
inline constexpr Region gaAttitudeSymbol = {"GA attitude fixed symbol", 8, 385, 70, 415};
inline constexpr Region gaAttitudeBezel = {"GA attitude bezel", 618, 866, 782, 1024};
// The airspeed, turn coordinator, heading and vertical speed faces are all 140 by 140, so their
// size can't tell them apart, only their place. gaAltimeterFace is 142 by 141.
inline constexpr Region gaAirspeedFace = {"GA airspeed face", 476, 884, 616, 1024};
inline constexpr Region gaAirspeedNeedle = {"GA airspeed needle", 89, 207, 99, 270};
inline constexpr Region gaAltimeterFace = {"GA altimeter face", 783, 883, 925, 1024};
// The three altimeter hands differ in size: 10 by 56 here, 8 by 67 for the long hand and 10 by 63
// for the ten-thousands pointer.
inline constexpr Region gaAltimeterShortHand = {"GA altimeter short hand", 135, 210, 145, 266};
inline constexpr Region gaAltimeterLongHand = {"GA altimeter long hand", 124, 206, 132, 273};
inline constexpr Region gaAltimeterTenThousandsPointer = {"GA altimeter ten-thousands pointer", 150,
                                                          204, 160, 267};
inline constexpr Region gaAltimeterLowAltitudeFlag = {"GA altimeter low-altitude flag", 165, 206,
                                                      179, 214};
inline constexpr Region gaTurnCoordinatorFace = {"GA turn coordinator face", 477, 741, 617, 881};
inline constexpr Region gaTurnSymbol = {"GA turn aircraft symbol", 185, 417, 266, 433};
inline constexpr Region gaSlipBallTube = {"GA slip-ball tube", 185, 398, 255, 415};
inline constexpr Region gaHeadingFace = {"GA heading face", 619, 725, 759, 865};
inline constexpr Region gaHeadingBug = {"GA heading bug", 440, 342, 450, 349};
inline constexpr Region gaHeadingOverlay = {"GA heading fixed overlay", 513, 253, 627, 369};
inline constexpr Region gaVerticalSpeedFace = {"GA vertical speed face", 784, 739, 924, 879};
inline constexpr Region gaVerticalSpeedNeedle = {"GA vertical speed needle", 223, 206, 233, 265};
inline constexpr Region gaStallLampBase = {"GA stall lamp base", 431, 377, 462, 399};
inline constexpr Region gaParkingBrakeLampBase = {"GA parking-brake lamp base", 932, 1010, 977,
                                                  1024};
// One 60 by 21 picture, ending at t = 988, one unit below the separate lit lamps that start at
// 989.
inline constexpr Region gaMarkerLampBase = {"GA marker lamp base", 932, 967, 992, 988};

// ---- Glass panel -------------------------------------------------------------------------------
inline constexpr Region glassPitchLadder = {"Glass pitch ladder", 384, 511, 512, 641}; // zero pitch
inline constexpr Region glassRollPointer = {"Glass roll pointer", 175, 381, 184, 388};
inline constexpr Region glassDirectorBar = {"Glass flight-director bar", 86, 373, 150, 383};
// This symbol is 43 wide and glassSymbolWide 74, both 10 high, so which of them a frame draws
// tells whether the director is shown.
inline constexpr Region glassSymbolWithDirector = {"Glass symbol, director shown", 96, 361, 139,
                                                   371};
inline constexpr Region glassSymbolWide = {"Glass symbol, director off", 2, 364, 76, 374};
inline constexpr Region glassVerticalSpeedScale = {"Glass vertical-speed scale", 547, 442, 563,
                                                   539};
// Lies flat at 39 by 3, whereas gaVerticalSpeedNeedle stands upright at 10 by 59.
inline constexpr Region glassVerticalSpeedNeedle = {"Glass vertical-speed needle", 185, 379, 224,
                                                    382};
inline constexpr Region glassFace = {"Glass panel face", 515, 542, 893, 724};
inline constexpr Region glassAirspeedBox = {"Glass airspeed readout box", 269, 405, 296, 432};
inline constexpr Region glassAltitudeBox = {"Glass altitude readout box", 260, 373, 301, 404};
inline constexpr Region glassCourseNeedle = {"Glass course needle", 405, 200, 415, 305};
inline constexpr Region glassDeviationScale = {"Glass deviation scale", 447, 249, 505, 255};
// Only 2 units wide, so an s edge one unit off changes the width by half.
inline constexpr Region glassDeviationBar = {"Glass deviation bar", 421, 224, 423, 274};
inline constexpr Region glassCourseMarker = {"Glass course marker", 439, 325, 451, 332};
inline constexpr Region glassHsiSymbol = {"Glass HSI aircraft symbol", 382, 327, 400, 346};
inline constexpr Region glassHeadingBox = {"Glass heading box", 186, 383, 233, 397};
inline constexpr Region glassGlideslopePointer = {"Glass glideslope pointer", 486, 326, 492, 331};

} // namespace region
