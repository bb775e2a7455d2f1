/*
 * Pairs each region of the atlas with the function that draws it and runs those functions to fill
 * one cairo surface. The table drives everything: paintAtlas walks it twice, looks up each row's
 * geometry in atlasRegions, and calls the row's painter between beginRegion and endRegion. Regions
 * with extra rows below or above go first and the rest follow, so where two pictures overlap, the
 * later one lands on top.
 */
#include "art/painters.h"

#include "art/canvas.h"

// paintAtlas finds a region through the row's first field, not its position, so row order decides
// only the painting order within a pass. The array length is fixed by regionCount: a surplus row
// fails to compile, but a forgotten one is zero-filled, and its null painter makes paintAtlas skip
// it silently. A row whose picture is part of another's carries nullptr and names that other
// region last, as regionDigitStrip does with regionAltitudeDrum.
const RegionPainter regionPainters[regionCount] = {
    {regionSplash, paintSplash, regionSplash},
    {regionCompassCard, paintCompassCard, regionCompassCard},
    {regionSlipBall, paintSlipBall, regionSlipBall},
    {regionStallLampLit, paintStallLampLit, regionStallLampLit},
    {regionParkingBrakeLampLit, paintParkingBrakeLampLit, regionParkingBrakeLampLit},
    {regionOuterMarkerLamp, paintOuterMarkerLamp, regionOuterMarkerLamp},
    {regionMiddleMarkerLamp, paintMiddleMarkerLamp, regionMiddleMarkerLamp},
    {regionInnerMarkerLamp, paintInnerMarkerLamp, regionInnerMarkerLamp},
    {regionGearLampDown, paintGearLampDown, regionGearLampDown},
    {regionGearLampTransit, paintGearLampTransit, regionGearLampTransit},
    {regionBaroFont, paintBaroFont, regionBaroFont},
    {regionSmallFont, paintSmallFont, regionSmallFont},
    {regionMediumFont, paintMediumFont, regionMediumFont},
    // the strip is the left column of the altitude drum
    {regionDigitStrip, nullptr, regionAltitudeDrum},
    {regionAltitudeDrum, paintAltitudeDrum, regionAltitudeDrum},
    {regionGaAttitudeBall, paintGaAttitudeBall, regionGaAttitudeBall},
    {regionGaRollOverlay, paintGaRollOverlay, regionGaRollOverlay},
    {regionGaBackground, paintGaBackground, regionGaBackground},
    {regionGaAttitudeSymbol, paintGaAttitudeSymbol, regionGaAttitudeSymbol},
    {regionGaAttitudeBezel, paintGaAttitudeBezel, regionGaAttitudeBezel},
    {regionGaAirspeedFace, paintGaAirspeedFace, regionGaAirspeedFace},
    {regionGaAirspeedNeedle, paintGaAirspeedNeedle, regionGaAirspeedNeedle},
    {regionGaAltimeterFace, paintGaAltimeterFace, regionGaAltimeterFace},
    {regionGaAltimeterShortHand, paintGaAltimeterShortHand, regionGaAltimeterShortHand},
    {regionGaAltimeterLongHand, paintGaAltimeterLongHand, regionGaAltimeterLongHand},
    {regionGaAltimeterTenThousandsPointer, paintGaAltimeterTenThousandsPointer,
     regionGaAltimeterTenThousandsPointer},
    {regionGaAltimeterLowAltitudeFlag, paintGaAltimeterLowAltitudeFlag,
     regionGaAltimeterLowAltitudeFlag},
    {regionGaTurnCoordinatorFace, paintGaTurnCoordinatorFace, regionGaTurnCoordinatorFace},
    {regionGaTurnSymbol, paintGaTurnSymbol, regionGaTurnSymbol},
    {regionGaSlipBallTube, paintGaSlipBallTube, regionGaSlipBallTube},
    {regionGaHeadingFace, paintGaHeadingFace, regionGaHeadingFace},
    {regionGaHeadingBug, paintGaHeadingBug, regionGaHeadingBug},
    {regionGaHeadingOverlay, paintGaHeadingOverlay, regionGaHeadingOverlay},
    {regionGaVerticalSpeedFace, paintGaVerticalSpeedFace, regionGaVerticalSpeedFace},
    {regionGaVerticalSpeedNeedle, paintGaVerticalSpeedNeedle, regionGaVerticalSpeedNeedle},
    {regionGaStallLampBase, paintGaStallLampBase, regionGaStallLampBase},
    {regionGaParkingBrakeLampBase, paintGaParkingBrakeLampBase, regionGaParkingBrakeLampBase},
    {regionGaMarkerLampBase, paintGaMarkerLampBase, regionGaMarkerLampBase},
    {regionGlassPitchLadder, paintGlassPitchLadder, regionGlassPitchLadder},
    {regionGlassRollPointer, paintGlassRollPointer, regionGlassRollPointer},
    {regionGlassFlightDirectorBar, paintGlassFlightDirectorBar, regionGlassFlightDirectorBar},
    {regionGlassSymbolWithDirector, paintGlassSymbolWithDirector, regionGlassSymbolWithDirector},
    {regionGlassSymbolWide, paintGlassSymbolWide, regionGlassSymbolWide},
    {regionGlassVerticalSpeedScale, paintGlassVerticalSpeedScale, regionGlassVerticalSpeedScale},
    {regionGlassVerticalSpeedNeedle, paintGlassVerticalSpeedNeedle, regionGlassVerticalSpeedNeedle},
    {regionGlassFace, paintGlassFace, regionGlassFace},
    {regionGlassAirspeedBox, paintGlassAirspeedBox, regionGlassAirspeedBox},
    {regionGlassAltitudeBox, paintGlassAltitudeBox, regionGlassAltitudeBox},
    {regionGlassCourseNeedle, paintGlassCourseNeedle, regionGlassCourseNeedle},
    {regionGlassDeviationScale, paintGlassDeviationScale, regionGlassDeviationScale},
    {regionGlassDeviationBar, paintGlassDeviationBar, regionGlassDeviationBar},
    {regionGlassCourseMarker, paintGlassCourseMarker, regionGlassCourseMarker},
    {regionGlassHsiSymbol, paintGlassHsiSymbol, regionGlassHsiSymbol},
    {regionGlassHeadingBox, paintGlassHeadingBox, regionGlassHeadingBox},
    {regionGlassGlideslopePointer, paintGlassGlideslopePointer, regionGlassGlideslopePointer},
};

// A row's place in the table orders it only against rows of the same pass: a scrolling region
// listed last is still painted before a plain one listed first.
void paintAtlas(cairo_t* cr) {
    // Scrolling windows reach a few rows into the GA background; the background is painted
    // after them so that its own edge stays whole, and those rows lie outside what the windows
    // ever show.
    for (bool scrolling : {true, false}) {
        for (const RegionPainter& painter : regionPainters) {
            // The region id is used directly as the index, so atlasRegions must keep its entries
            // in the order of the ids.
            const AtlasRegion& region = atlasRegions[painter.region];
            // The null test keeps rows without a painter out of both passes. The comparison then
            // gives every other row exactly one pass: with paintBelow 3 and paintAbove 0 the sum 3
            // is above 0, so the row is painted when scrolling is true and skipped when it is
            // false; with both 0 it is the reverse.
            if (!painter.paint || (region.paintBelow + region.paintAbove > 0) != scrolling)
                continue;
            // The painter receives only the cairo context, not its region, so the region has to be
            // set up on that context before the call.
            beginRegion(cr, region);
            painter.paint(cr);
            // Closes the region before the next row opens its own, so regions never nest.
            endRegion(cr);
        }
    }
}
