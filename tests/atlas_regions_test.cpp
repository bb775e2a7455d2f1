// The renderer's region catalogue against the regions the panels' layout fixes: the atlas file is
// an interface, so a region that moves in the catalogue (and the artwork with it) fails here.
#include "plugin/render/atlas_regions.h"
#include "tests/support/reference_regions.h"

#include <gtest/gtest.h>

namespace {

// Each row holds its layout region by reference, so the test reads the corners and the name from
// the reference table itself. The objects named in the catalogue must therefore outlive it.
struct CatalogueRow {
    AtlasRegionId id;
    const region::Region& expected;
};

// The order of the rows is free, because the test looks each one up by its id. The fonts, the
// digit strip and the altitude drum are paired with the region of their zero, so this table fixes
// only the corners of that one cell. The steps from there to the other cells are checked by the
// second test.
const CatalogueRow catalogue[] = {
    {regionSplash, region::splash},
    {regionCompassCard, region::compassCard},
    {regionSlipBall, region::slipBall},
    {regionStallLampLit, region::stallLampLit},
    {regionParkingBrakeLampLit, region::parkingBrakeLampLit},
    {regionOuterMarkerLamp, region::outerMarkerLamp},
    {regionMiddleMarkerLamp, region::middleMarkerLamp},
    {regionInnerMarkerLamp, region::innerMarkerLamp},
    {regionGearLampDown, region::gearLampDown},
    {regionGearLampTransit, region::gearLampTransit},
    {regionBaroFont, region::baroFontZero},
    {regionSmallFont, region::smallFontZero},
    {regionMediumFont, region::mediumFontZero},
    {regionDigitStrip, region::digitStripZero},
    {regionAltitudeDrum, region::altitudeDrumZero},
    {regionGaAttitudeBall, region::gaAttitudeBall},
    {regionGaRollOverlay, region::gaRollOverlay},
    {regionGaBackground, region::gaBackground},
    {regionGaAttitudeSymbol, region::gaAttitudeSymbol},
    {regionGaAttitudeBezel, region::gaAttitudeBezel},
    {regionGaAirspeedFace, region::gaAirspeedFace},
    {regionGaAirspeedNeedle, region::gaAirspeedNeedle},
    {regionGaAltimeterFace, region::gaAltimeterFace},
    {regionGaAltimeterShortHand, region::gaAltimeterShortHand},
    {regionGaAltimeterLongHand, region::gaAltimeterLongHand},
    {regionGaAltimeterTenThousandsPointer, region::gaAltimeterTenThousandsPointer},
    {regionGaAltimeterLowAltitudeFlag, region::gaAltimeterLowAltitudeFlag},
    {regionGaTurnCoordinatorFace, region::gaTurnCoordinatorFace},
    {regionGaTurnSymbol, region::gaTurnSymbol},
    {regionGaSlipBallTube, region::gaSlipBallTube},
    {regionGaHeadingFace, region::gaHeadingFace},
    {regionGaHeadingBug, region::gaHeadingBug},
    {regionGaHeadingOverlay, region::gaHeadingOverlay},
    {regionGaVerticalSpeedFace, region::gaVerticalSpeedFace},
    {regionGaVerticalSpeedNeedle, region::gaVerticalSpeedNeedle},
    {regionGaStallLampBase, region::gaStallLampBase},
    {regionGaParkingBrakeLampBase, region::gaParkingBrakeLampBase},
    {regionGaMarkerLampBase, region::gaMarkerLampBase},
    {regionGlassPitchLadder, region::glassPitchLadder},
    {regionGlassRollPointer, region::glassRollPointer},
    {regionGlassFlightDirectorBar, region::glassDirectorBar},
    {regionGlassSymbolWithDirector, region::glassSymbolWithDirector},
    {regionGlassSymbolWide, region::glassSymbolWide},
    {regionGlassVerticalSpeedScale, region::glassVerticalSpeedScale},
    {regionGlassVerticalSpeedNeedle, region::glassVerticalSpeedNeedle},
    {regionGlassFace, region::glassFace},
    {regionGlassAirspeedBox, region::glassAirspeedBox},
    {regionGlassAltitudeBox, region::glassAltitudeBox},
    {regionGlassCourseNeedle, region::glassCourseNeedle},
    {regionGlassDeviationScale, region::glassDeviationScale},
    {regionGlassDeviationBar, region::glassDeviationBar},
    {regionGlassCourseMarker, region::glassCourseMarker},
    {regionGlassHsiSymbol, region::glassHsiSymbol},
    {regionGlassHeadingBox, region::glassHeadingBox},
    {regionGlassGlideslopePointer, region::glassGlideslopePointer},
};

TEST(AtlasRegions, EveryRegionLiesWhereTheLayoutPutsIt) {
    // A region added to the catalogue without a row here stops the test before the loop. The check
    // compares only counts, so it proves full coverage just as long as no id is given two rows.
    ASSERT_EQ(std::size(catalogue), static_cast<size_t>(regionCount));
    for (const CatalogueRow& row : catalogue) {
        // The id is used directly as the array index, so the entries of atlasRegions must stand in
        // the order of the ids. Two entries that changed places would fail here under both their
        // names.
        const AtlasRegion& region = atlasRegions[row.id];
        // The four checks below are alike for each row, and the trace adds the region's name to
        // their messages. Because they are EXPECTs, one run lists every corner that has moved, not
        // just the first.
        SCOPED_TRACE(row.expected.name);
        EXPECT_EQ(region.s0, row.expected.s0);
        EXPECT_EQ(region.t0, row.expected.t0);
        EXPECT_EQ(region.s1, row.expected.s1);
        EXPECT_EQ(region.t1, row.expected.t1);
    }
}

// Glyphs step by whole cells: the baro font 6 along s, the small font 6 and the medium font 9 up
// t, the counters' strip 12 up t with a repeated 0 after the 9.
TEST(AtlasRegions, GlyphStripsStepByTheirCells) {
    // The steps are signed cell distances in atlas units, and a zero step means the strip does not
    // advance along that axis.
    struct Strip {
        AtlasRegionId id;
        int stepS, stepT, cells;
    };
    // Cell k starts k steps from the first. In the digit strip the 9 starts 9 x 12 = 108 above the
    // 0, and the repeated 0 starts at 120, which is why that strip has 11 cells and the fonts have
    // 10.
    const Strip strips[] = {
        {regionBaroFont, 6, 0, 10},      {regionSmallFont, 0, 6, 10},
        {regionMediumFont, 0, 9, 10},    {regionDigitStrip, 0, 12, 11},
        {regionAltitudeDrum, 0, 12, 11},
    };
    for (const Strip& strip : strips) {
        const AtlasRegion& region = atlasRegions[strip.id];
        SCOPED_TRACE(region.name);
        EXPECT_EQ(region.stepS, strip.stepS);
        EXPECT_EQ(region.stepT, strip.stepT);
        EXPECT_EQ(region.cells, strip.cells);
    }
}

} // namespace
