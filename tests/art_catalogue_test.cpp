// The artwork against the region catalogue: every region has its painter, every picture lies
// inside the atlas, and pictures share atlas units only where a scrolling window or the altitude
// drum is meant to reach into another picture.
#include "art/canvas.h"
#include "art/painters.h"
#include "plugin/render/atlas_regions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::optional<Extent> intersect(const Extent& a, const Extent& b) {
    const Extent i{std::max(a.s0, b.s0), std::max(a.t0, b.t0), std::min(a.s1, b.s1),
                   std::min(a.t1, b.t1)};
    if (i.s0 >= i.s1 || i.t0 >= i.t1)
        return std::nullopt;
    return i;
}

std::string describe(const Extent& e) {
    return "s " + std::to_string(e.s0) + " to " + std::to_string(e.s1) + ", t " +
           std::to_string(e.t0) + " to " + std::to_string(e.t1);
}

TEST(ArtCatalogue, EveryRegionHasOnePainter) {
    for (int id = 0; id < regionCount; ++id) {
        const RegionPainter& painter = regionPainters[id];
        SCOPED_TRACE(atlasRegions[id].name);
        EXPECT_EQ(painter.region, id);
        if (painter.paint) {
            EXPECT_EQ(painter.paintedWith, id);
        } else {
            // a picture painted as part of another must lie inside it
            ASSERT_NE(painter.paintedWith, id);
            ASSERT_NE(regionPainters[painter.paintedWith].paint, nullptr);
            const Extent inner = paintedExtent(atlasRegions[id]);
            const Extent outer = paintedExtent(atlasRegions[painter.paintedWith]);
            EXPECT_TRUE(inner.s0 >= outer.s0 && inner.t0 >= outer.t0 && inner.s1 <= outer.s1 &&
                        inner.t1 <= outer.t1)
                << describe(inner) << " outside " << describe(outer);
        }
    }
}

TEST(ArtCatalogue, EveryPictureLiesInsideTheAtlas) {
    for (const AtlasRegion& region : atlasRegions) {
        const Extent e = paintedExtent(region);
        EXPECT_TRUE(e.s0 >= 0 && e.t0 >= 0 && e.s1 <= atlasSize && e.t1 <= atlasSize &&
                    e.s0 < e.s1 && e.t0 < e.t1)
            << region.name << ": " << describe(e);
    }
}

TEST(ArtCatalogue, PicturesOverlapOnlyWhereShared) {
    struct Shared {
        AtlasRegionId a, b;
        Extent where;
    };
    // The ball's window reaches 3 rows into the background at +80 degrees of pitch, the
    // ladder's 1 row at +40; the counters' strip is the drum's left column.
    const Extent strip = paintedExtent(atlasRegions[regionDigitStrip]);
    const std::vector<Shared> shared = {
        {regionGaAttitudeBall, regionGaBackground, {256, 704, 384, 707}},
        {regionGlassPitchLadder, regionGaBackground, {384, 704, 475, 705}},
        {regionDigitStrip, regionAltitudeDrum, strip},
    };
    std::vector<Shared> found;
    for (int a = 0; a < regionCount; ++a)
        for (int b = a + 1; b < regionCount; ++b)
            if (auto overlap =
                    intersect(paintedExtent(atlasRegions[a]), paintedExtent(atlasRegions[b])))
                found.push_back({AtlasRegionId(a), AtlasRegionId(b), *overlap});
    ASSERT_EQ(found.size(), shared.size());
    for (const Shared& f : found) {
        SCOPED_TRACE(std::string(atlasRegions[f.a].name) + " and " + atlasRegions[f.b].name +
                     " share " + describe(f.where));
        const auto expected = std::find_if(shared.begin(), shared.end(), [&](const Shared& s) {
            return (s.a == f.a && s.b == f.b) || (s.a == f.b && s.b == f.a);
        });
        ASSERT_NE(expected, shared.end());
        EXPECT_EQ(describe(f.where), describe(expected->where));
    }
}

} // namespace
