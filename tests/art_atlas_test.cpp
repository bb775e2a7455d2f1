// The generated atlas as the plug-in reads it: through the plug-in's own reader, the right way
// up, every region painted, the fonts' glyphs distinct, and transparent or opaque where the
// panels' drawing order needs it.
#include "plugin/atlas/atlas_image.h"
#include "plugin/render/atlas_regions.h"
#include "tests/support/reader_alerts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

class ArtAtlas : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loaded = loadAtlasTga(image, LUMORA_ATLAS_FILE); }

    static const unsigned char* pixel(int s, int t) {
        return image.pixels + (static_cast<size_t>(t) * image.width + s) * 4;
    }
    static int alpha(int s, int t) { return pixel(s, t)[3]; }

    // Every pixel of a region (region-local coordinates, pixel centres) that `where` selects.
    static void forEachPixel(AtlasRegionId id, const std::function<bool(double, double)>& where,
                             const std::function<void(int, int)>& check) {
        const AtlasRegion& r = atlasRegions[id];
        for (int t = r.t0; t < r.t1; ++t)
            for (int s = r.s0; s < r.s1; ++s)
                if (where(s - r.s0 + 0.5, t - r.t0 + 0.5))
                    check(s, t);
    }

    static std::vector<bool> glyphMask(const AtlasRegion& r, int cell) {
        std::vector<bool> mask;
        for (int t = r.t0 + r.stepT * cell; t < r.t1 + r.stepT * cell; ++t)
            for (int s = r.s0 + r.stepS * cell; s < r.s1 + r.stepS * cell; ++s)
                mask.push_back(alpha(s, t) > 127);
        return mask;
    }

    static inline AtlasImage image;
    static inline bool loaded = false;
};

auto within(double cx, double cy, double radius) {
    return [=](double x, double y) { return std::hypot(x - cx, y - cy) <= radius; };
}
auto beyond(double cx, double cy, double radius) {
    return [=](double x, double y) { return std::hypot(x - cx, y - cy) >= radius; };
}

TEST_F(ArtAtlas, ReadsBackThroughThePluginsReader) {
    ASSERT_TRUE(loaded);
    const auto& alerts = readertest::readerAlerts();
    EXPECT_TRUE(alerts.empty()) << alerts.front();
    EXPECT_EQ(image.width, 1024u);
    EXPECT_EQ(image.height, 1024u);
    EXPECT_EQ(image.bitsPerPixel, 32u);
    EXPECT_EQ(image.pixelFormat, 0x1908u); // GL_RGBA
}

TEST_F(ArtAtlas, TGrowsUpThePicture) {
    ASSERT_TRUE(loaded);
    // The ball at zero pitch: sky above its pivot row (local 48), ground below; seen 30 left
    // of its pivot column, clear of the pitch marks.
    const AtlasRegion& ball = atlasRegions[regionGaAttitudeBall];
    const unsigned char* sky = pixel(ball.s0 + 34, ball.t0 + 48 + 20);
    const unsigned char* ground = pixel(ball.s0 + 34, ball.t0 + 48 - 20);
    EXPECT_GT(sky[2], sky[0] + 60) << "blue over red above the horizon";
    EXPECT_GT(ground[0], ground[2] + 40) << "red over blue below it";
    // The barometer font's 7: a full bar on its top row, one stem pixel on its bottom row (full
    // ink; the strokes' soft edges are half ink).
    const AtlasRegion& baro = atlasRegions[regionBaroFont];
    const int s7 = baro.s0 + 7 * baro.stepS;
    int top = 0, bottom = 0;
    for (int s = s7; s < s7 + 5; ++s) {
        top += alpha(s, baro.t1 - 1) > 191;
        bottom += alpha(s, baro.t0) > 191;
    }
    EXPECT_EQ(top, 5);
    EXPECT_EQ(bottom, 1);
}

TEST_F(ArtAtlas, EveryRegionIsPainted) {
    ASSERT_TRUE(loaded);
    for (const AtlasRegion& r : atlasRegions) {
        for (int cell = 0; cell < r.cells; ++cell) {
            int painted = 0;
            for (bool ink : glyphMask(r, cell))
                painted += ink;
            EXPECT_GT(painted, 0) << r.name << ", cell " << cell;
        }
    }
}

TEST_F(ArtAtlas, FontGlyphsAreDistinctAndNonEmpty) {
    ASSERT_TRUE(loaded);
    for (AtlasRegionId id : {regionBaroFont, regionSmallFont, regionMediumFont, regionDigitStrip}) {
        const AtlasRegion& r = atlasRegions[id];
        SCOPED_TRACE(r.name);
        for (int a = 0; a < 10; ++a) {
            for (int b = a + 1; b < 10; ++b)
                EXPECT_NE(glyphMask(r, a), glyphMask(r, b)) << "digits " << a << " and " << b;
        }
    }
    // the strip's last cell is the 0 a rolling 9 turns into
    const AtlasRegion& strip = atlasRegions[regionDigitStrip];
    EXPECT_EQ(glyphMask(strip, 10), glyphMask(strip, 0));
}

TEST_F(ArtAtlas, TransparentWhereLaterPicturesCover) {
    ASSERT_TRUE(loaded);
    auto clear = [&](const char* what) {
        return [=](int s, int t) { EXPECT_EQ(alpha(s, t), 0) << what << " at " << s << ", " << t; };
    };
    auto solid = [&](const char* what) {
        return
            [=](int s, int t) { EXPECT_EQ(alpha(s, t), 255) << what << " at " << s << ", " << t; };
    };
    // GA: the ball shows through the background, the bezel and the roll ring's middle.
    forEachPixel(regionGaBackground, within(236, 232, 61), clear("background opening"));
    forEachPixel(regionGaBackground, beyond(236, 232, 65), solid("background"));
    forEachPixel(regionGaAttitudeBezel, within(81, 82, 60), clear("bezel opening"));
    forEachPixel(regionGaRollOverlay, within(65, 64, 36), clear("roll ring opening"));

    // Glass: the face is open over the attitude picture (the circle the turning ladder always
    // covers, cut to 3 units inside the scissor box's sides, whose truncated pixel edges fall up
    // to two pixels short) and over the vertical-speed scale, and solid everywhere else.
    auto attitude = [](double grow) {
        return [=](double x, double y) {
            return x >= 186 - grow && x <= 292 + grow && y >= 32 - grow && y <= 162 + grow &&
                   std::hypot(x - 239, y - 96) <= 64 + grow;
        };
    };
    auto verticalSpeed = [](double grow) {
        return [=](double x, double y) {
            return x >= 351 - grow && x <= 367 + grow && y >= 46 - grow && y <= 143 + grow;
        };
    };
    forEachPixel(regionGlassFace, attitude(-1), clear("attitude window"));
    forEachPixel(regionGlassFace, verticalSpeed(0), clear("vertical-speed window"));
    forEachPixel(
        regionGlassFace,
        [&](double x, double y) { return !attitude(2)(x, y) && !verticalSpeed(2)(x, y); },
        solid("Glass face"));
}

TEST_F(ArtAtlas, OpaqueWhereNeedlesAndWindowsPass) {
    ASSERT_TRUE(loaded);
    struct Dial {
        AtlasRegionId face;
        double x, y, radius;
    };
    // each dial's pivot in its own picture, and the radius its needle sweeps
    const Dial dials[] = {
        {regionGaAirspeedFace, 68, 74, 59},        {regionGaAltimeterFace, 71, 75, 59},
        {regionGaTurnCoordinatorFace, 67, 73, 59}, {regionGaHeadingFace, 68, 74, 61},
        {regionGaVerticalSpeedFace, 67, 72, 59},   {regionCompassCard, 56, 56, 54},
    };
    for (const Dial& dial : dials)
        forEachPixel(dial.face, within(dial.x, dial.y, dial.radius), [&](int s, int t) {
            EXPECT_EQ(alpha(s, t), 255) << atlasRegions[dial.face].name << " at " << s << ", " << t;
        });
    // The scrolling pictures have no holes anywhere a window can reach, across the columns the
    // turning picture must cover: the roll ring's opening for the ball (38 either side of its
    // pivot column), the whole width for the ladder. Beyond its columns the ball is clear, so
    // its window's corners never reach past the background's opening (the rows it shares with
    // the background aside).
    struct Scrolling {
        AtlasRegionId id;
        int halfWidth;
    };
    for (const Scrolling& picture :
         {Scrolling{regionGaAttitudeBall, 38}, Scrolling{regionGlassPitchLadder, 64}}) {
        const AtlasRegion& r = atlasRegions[picture.id];
        const int centre = (r.s0 + r.s1) / 2;
        int holes = 0, beyond = 0;
        for (int t = r.t0 - r.paintBelow; t < r.t1 + r.paintAbove; ++t)
            for (int s = r.s0; s < r.s1; ++s) {
                if (s >= centre - picture.halfWidth && s < centre + picture.halfWidth)
                    holes += alpha(s, t) != 255;
                else if (t < atlasRegions[regionGaBackground].t0)
                    beyond += alpha(s, t) != 0;
            }
        EXPECT_EQ(holes, 0) << r.name;
        EXPECT_EQ(beyond, 0) << r.name;
    }
}

} // namespace
