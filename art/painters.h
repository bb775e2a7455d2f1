// One painter per picture of the atlas, and the table that maps every catalogue region to the
// painter that paints it. A painter draws in region-local units (see canvas.h).
#pragma once

#include "plugin/render/atlas_regions.h"

#include <cairo.h>

using PaintPicture = void (*)(cairo_t* cr);

struct RegionPainter {
    AtlasRegionId region;
    // nullptr when another region's picture contains this one (see paintedWith).
    PaintPicture paint;
    AtlasRegionId paintedWith;
};

extern const RegionPainter regionPainters[regionCount];

// Paints every picture into a 1024 x 1024 surface, in catalogue order.
void paintAtlas(cairo_t* cr);

// shared by both panels (paint_shared.cpp)
void paintSplash(cairo_t* cr);
void paintCompassCard(cairo_t* cr);
void paintSlipBall(cairo_t* cr);
void paintStallLampLit(cairo_t* cr);
void paintParkingBrakeLampLit(cairo_t* cr);
void paintOuterMarkerLamp(cairo_t* cr);
void paintMiddleMarkerLamp(cairo_t* cr);
void paintInnerMarkerLamp(cairo_t* cr);
void paintGearLampDown(cairo_t* cr);
void paintGearLampTransit(cairo_t* cr);
void paintBaroFont(cairo_t* cr);
void paintSmallFont(cairo_t* cr);
void paintMediumFont(cairo_t* cr);
void paintAltitudeDrum(cairo_t* cr);

// GA panel (paint_ga.cpp)
void paintGaAttitudeBall(cairo_t* cr);
void paintGaRollOverlay(cairo_t* cr);
void paintGaBackground(cairo_t* cr);
void paintGaAttitudeSymbol(cairo_t* cr);
void paintGaAttitudeBezel(cairo_t* cr);
void paintGaAirspeedFace(cairo_t* cr);
void paintGaAirspeedNeedle(cairo_t* cr);
void paintGaAltimeterFace(cairo_t* cr);
void paintGaAltimeterShortHand(cairo_t* cr);
void paintGaAltimeterLongHand(cairo_t* cr);
void paintGaAltimeterTenThousandsPointer(cairo_t* cr);
void paintGaAltimeterLowAltitudeFlag(cairo_t* cr);
void paintGaTurnCoordinatorFace(cairo_t* cr);
void paintGaTurnSymbol(cairo_t* cr);
void paintGaSlipBallTube(cairo_t* cr);
void paintGaHeadingFace(cairo_t* cr);
void paintGaHeadingBug(cairo_t* cr);
void paintGaHeadingOverlay(cairo_t* cr);
void paintGaVerticalSpeedFace(cairo_t* cr);
void paintGaVerticalSpeedNeedle(cairo_t* cr);
void paintGaStallLampBase(cairo_t* cr);
void paintGaParkingBrakeLampBase(cairo_t* cr);
void paintGaMarkerLampBase(cairo_t* cr);

// Glass panel (paint_glass.cpp)
void paintGlassPitchLadder(cairo_t* cr);
void paintGlassRollPointer(cairo_t* cr);
void paintGlassFlightDirectorBar(cairo_t* cr);
void paintGlassSymbolWithDirector(cairo_t* cr);
void paintGlassSymbolWide(cairo_t* cr);
void paintGlassVerticalSpeedScale(cairo_t* cr);
void paintGlassVerticalSpeedNeedle(cairo_t* cr);
void paintGlassFace(cairo_t* cr);
void paintGlassAirspeedBox(cairo_t* cr);
void paintGlassAltitudeBox(cairo_t* cr);
void paintGlassCourseNeedle(cairo_t* cr);
void paintGlassDeviationScale(cairo_t* cr);
void paintGlassDeviationBar(cairo_t* cr);
void paintGlassCourseMarker(cairo_t* cr);
void paintGlassHsiSymbol(cairo_t* cr);
void paintGlassHeadingBox(cairo_t* cr);
void paintGlassGlideslopePointer(cairo_t* cr);
