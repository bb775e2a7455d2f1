// The drawing primitives on their own, linked with the recording OpenGL: the quad's vertex order
// and texture coordinates, the tint, the digit fonts' glyph cells and advances, and the rotation
// idiom's calls.
#include "host/draw_records.h"
#include "host/sim_host.h"
#include "plugin/atlas/atlas_image.h"
#include "plugin/base/flight_data.h"
#include "plugin/base/panel_state.h"
#include "plugin/render/primitives.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// The records the primitives read, which the module's other files define.
PanelState panelState;
FlightData flightData;
AtlasImage atlasImage;

namespace {

using simhost::DrawRecords;
using simhost::Quad;
using simhost::TraceCall;

// Every test starts with an empty trace and fresh records. The font tests rely on this: they set
// no panel origin and expect glyphs exactly at the pen position they pass.
class PrimitivesTest : public ::testing::Test {
protected:
    void SetUp() override {
        simhost::reset();
        panelState = PanelState{};
        flightData = FlightData{};
        atlasImage = AtlasImage{};
        // A value the bind check can recognise: the fonts must pass this texture on, not a
        // constant.
        atlasImage.textureId = 7;
        // The small and medium fonts read their text from this shared buffer, so digits left by an
        // earlier test would otherwise be drawn.
        textBuffer[0] = '\0';
    }

    // Reduces the trace to its names in call order, so one comparison checks which calls were made
    // and in what sequence.
    std::vector<std::string> callNames() const {
        std::vector<std::string> names;
        for (const TraceCall& call : simhost::trace()) {
            names.push_back(call.name);
        }
        return names;
    }
};

// A glyph as drawn: its panel-relative pen position and its atlas cell.
struct Glyph {
    // Width and height come from the quad's edges, with y growing upwards; the cell below is in
    // atlas units, not 0 to 1.
    double x, y, w, h;
    double s0, t0, s1, t1;
    // Compares exactly, without tolerance. That works because the cells are whole numbers over
    // 1024, a power of two, which a float holds without rounding.
    bool operator==(const Glyph&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Glyph's namespace; a
// failed comparison then prints positions and cells instead of raw bytes.
void PrintTo(const Glyph& g, std::ostream* out) {
    *out << "at (" << g.x << ", " << g.y << ") " << g.w << " x " << g.h << " cell s " << g.s0
         << ".." << g.s1 << " t " << g.t0 << ".." << g.t1;
}

// Takes every quad in the records as a glyph, in drawing order. A test that draws twice must clear
// the trace in between, or the first text counts again.
std::vector<Glyph> glyphsOf(const DrawRecords& frame) {
    std::vector<Glyph> glyphs;
    for (const Quad& q : frame.quads) {
        glyphs.push_back({q.left(), q.bottom(), q.right() - q.left(), q.top() - q.bottom(), q.s0,
                          q.t0, q.s1, q.t1});
    }
    return glyphs;
}

} // namespace

TEST_F(PrimitivesTest, QuadRunsClockwiseFromBottomRightWithItsTextureCorners) {
    struct Case {
        int originX, originY;
        float x, y;
        int w, h;
        float s0, t0, s1, t1;           // atlas units, passed as texture coordinates (/ 1024)
        float left, bottom, right, top; // panel units, the origin added
    };
    // The second case has fractional and negative positions: -3.25 + 100 gives a top of 96.75. The
    // third has no size, so left and right are both -40 + 1 = -39, and the full call sequence is
    // still expected.
    const Case cases[] = {
        // The quad (110, 70) to (115, 77) on a panel whose corner is (100, 50).
        {100, 50, 10, 20, 5, 7, 26, 342, 31, 349, 110, 70, 115, 77},
        {0, 0, 0.5f, -3.25f, 128, 100, 256, 512, 384, 640, 0.5f, -3.25f, 128.5f, 96.75f},
        {-40, 7, 1, 2, 0, 0, 0, 0, 0, 0, -39, 9, -39, 9},
        // A region given backwards shows mirrored: the coordinates pass unchanged.
        {3, 4, 0, 0, 10, 10, 512, 256, 128, 64, 3, 4, 13, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "quad at " << c.x << ", " << c.y << " on origin "
                                        << c.originX << ", " << c.originY);
        simhost::clearTrace();
        panelState.x = c.originX;
        panelState.y = c.originY;
        const float s0 = c.s0 / 1024.0f, t0 = c.t0 / 1024.0f;
        const float s1 = c.s1 / 1024.0f, t1 = c.t1 / 1024.0f;
        drawAtlasQuad(c.x, c.y, c.w, c.h, s0, t0, s1, t1);

        // Each texture coordinate comes before its vertex, because glVertex takes the coordinate
        // current at that moment. The other way round, every corner would show its neighbour's
        // texel.
        const std::vector<std::string> expected = {
            "glBegin",      "glTexCoord2f", "glVertex2f",   "glTexCoord2f", "glVertex2f",
            "glTexCoord2f", "glVertex2f",   "glTexCoord2f", "glVertex2f",   "glEnd"};
        // Stops the test on a mismatch, since the indexing below needs all ten calls.
        ASSERT_EQ(callNames(), expected);
        const std::vector<TraceCall>& calls = simhost::trace();
        EXPECT_EQ(calls[0].textArg(0), "GL_QUADS");
        // Each row is s, t, x, y: bottom right, bottom left, top left, top right.
        const float vertices[4][4] = {{s1, t0, c.right, c.bottom},
                                      {s0, t0, c.left, c.bottom},
                                      {s0, t1, c.left, c.top},
                                      {s1, t1, c.right, c.top}};
        for (int i = 0; i < 4; ++i) {
            // Call 0 is glBegin, so vertex i has its texture coordinate at 1 + 2i and its position
            // at 2 + 2i. The last, i = 3, uses calls 7 and 8, and glEnd is call 9.
            const TraceCall& tex = calls[1 + 2 * i];
            const TraceCall& vertex = calls[2 + 2 * i];
            EXPECT_EQ(tex.arg(0), vertices[i][0]) << "vertex " << i;
            EXPECT_EQ(tex.arg(1), vertices[i][1]) << "vertex " << i;
            EXPECT_EQ(vertex.arg(0), vertices[i][2]) << "vertex " << i;
            EXPECT_EQ(vertex.arg(1), vertices[i][3]) << "vertex " << i;
        }
    }
    // The worked example, read as a picture.
    simhost::clearTrace();
    panelState.x = 100;
    panelState.y = 50;
    drawAtlasQuad(10, 20, 5, 7, 0, 0, 1, 1);
    const Quad quad = simhost::readDrawRecords().quads.at(0);
    EXPECT_EQ(quad.left(), 110.0);
    EXPECT_EQ(quad.bottom(), 70.0);
    EXPECT_EQ(quad.right(), 115.0);
    EXPECT_EQ(quad.top(), 77.0);
}

TEST_F(PrimitivesTest, QuadSetsNoColourBindsNothingAndAddsNoTransform) {
    // The GA airspeed face at its place.
    drawAtlasQuad(15, 150, 140, 140, 476 / 1024.0f, 884 / 1024.0f, 616 / 1024.0f, 1.0f);
    // A list of permitted calls, so a colour, bind or matrix call added to the quad fails here.
    // Callers must set all of those before drawing.
    for (const std::string& name : callNames()) {
        EXPECT_TRUE(name == "glBegin" || name == "glEnd" || name == "glTexCoord2f" ||
                    name == "glVertex2f")
            << name;
    }
    const Quad quad = simhost::readDrawRecords().quads.at(0);
    // The region is 616 - 476 = 140 wide and 1024 - 884 = 140 high, the same as the size drawn, so
    // the face is shown unscaled.
    EXPECT_TRUE(quad.showsRegion(476, 884, 616, 1024));
    EXPECT_EQ(quad.right() - quad.left(), 140.0);
    EXPECT_EQ(quad.top() - quad.bottom(), 140.0);
}

// Night is any non-zero cockpit-lights value, decided with the frame's conditions (the
// GA panel's tests try 2 and -1).
TEST_F(PrimitivesTest, TintDimsToRedAtNightAndCarriesTheOpacity) {
    struct Case {
        bool night;
        float opacity;
        float r, g, b;
    };
    const Case cases[] = {
        {false, 1.0f, 1.0f, 1.0f, 1.0f}, {true, 1.0f, 0.7f, 0.35f, 0.4f},
        {false, 0.5f, 1.0f, 1.0f, 1.0f}, {true, 0.5f, 0.7f, 0.35f, 0.4f},
        {false, 0.3f, 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "night " << c.night << ", opacity " << c.opacity);
        simhost::clearTrace();
        panelState.opacity = c.opacity;
        applyInstrumentTint(c.night);
        const std::vector<TraceCall>& calls = simhost::trace();
        // One glColor4f is the whole tint. It stays current for the quads that follow, as
        // drawAtlasQuad sets no colour.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].name, "glColor4f");
        EXPECT_EQ(calls[0].arg(0), c.r);
        EXPECT_EQ(calls[0].arg(1), c.g);
        EXPECT_EQ(calls[0].arg(2), c.b);
        // The opacity goes through as alpha and does not scale the colour: at night with 0.5, red
        // is still 0.7.
        EXPECT_EQ(calls[0].arg(3), c.opacity);
    }
}

TEST_F(PrimitivesTest, SmallAndMediumFontsDrawEveryDigitFromItsCell) {
    std::snprintf(textBuffer, textBufferSize, "%s", "0123456789");
    drawSmallDigits(10, 20);
    std::vector<Glyph> small = glyphsOf(simhost::readDrawRecords());
    ASSERT_EQ(small.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        // Small digits advance by 4 and their cells are 6 apart for a height of 5. Digit 7 lands
        // at x = 10 + 28 = 38 with t from 480 + 42 = 522 to 527.
        EXPECT_EQ(small[k], (Glyph{10.0 + 4 * k, 20, 3, 5, 564, 480.0 + 6 * k, 567, 485.0 + 6 * k}))
            << "small " << k;
    }

    // The buffer is not refilled, so the medium font also shows that drawing the small one left
    // the text intact.
    simhost::clearTrace();
    drawMediumDigits(-3, 7);
    std::vector<Glyph> medium = glyphsOf(simhost::readDrawRecords());
    ASSERT_EQ(medium.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        // Medium cells are stacked without a gap, 9 high and 9 apart: digit 9 has t from 460 + 81
        // = 541 to 550.
        EXPECT_EQ(medium[k], (Glyph{-3.0 + 6 * k, 7, 5, 9, 240, 460.0 + 9 * k, 245, 469.0 + 9 * k}))
            << "medium " << k;
    }
}

TEST_F(PrimitivesTest, OtherCharactersLeaveTheirCellEmptyButAdvance) {
    struct Case {
        bool medium;
        const char* text;
        std::vector<Glyph> glyphs;
    };
    // In " 40" the space moves the pen from 50 to 54, where the 4 is drawn from t = 480 + 4 x 6 =
    // 504. In "12.3" the point takes 62 to 68, a full medium advance. Text without digits draws no
    // quads.
    const Case cases[] = {
        {false, " 40", {{54, 0, 3, 5, 564, 504, 567, 509}, {58, 0, 3, 5, 564, 480, 567, 485}}},
        {true,
         "12.3",
         {{50, 0, 5, 9, 240, 469, 245, 478},
          {56, 0, 5, 9, 240, 478, 245, 487},
          {68, 0, 5, 9, 240, 487, 245, 496}}},
        {true, "-9", {{56, 0, 5, 9, 240, 541, 245, 550}}},
        {false, "  . ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.text << "\"");
        simhost::clearTrace();
        std::snprintf(textBuffer, textBufferSize, "%s", c.text);
        if (c.medium) {
            drawMediumDigits(50, 0);
        } else {
            drawSmallDigits(50, 0);
        }
        EXPECT_EQ(glyphsOf(simhost::readDrawRecords()), c.glyphs);
    }
}

TEST_F(PrimitivesTest, SmallAndMediumFontsBindAndEnableEvenForNoText) {
    for (void (*draw)(float, float) : {drawSmallDigits, drawMediumDigits}) {
        simhost::clearTrace();
        textBuffer[0] = '\0';
        draw(0, 0);
        const std::vector<TraceCall>& calls = simhost::trace();
        // The bind and the enable come before any glyph is considered, and an empty text does not
        // even open a glBegin.
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].name, "XPLMBindTexture2d");
        EXPECT_EQ(calls[0].arg(0), 7.0);
        EXPECT_EQ(calls[0].arg(1), 0.0);
        EXPECT_EQ(calls[1].name, "glEnable");
        EXPECT_EQ(calls[1].textArg(0), "GL_TEXTURE_2D");
    }
}

TEST_F(PrimitivesTest, BaroFontDrawsHundredthsFromItsOwnFormatting) {
    flightData.baroInHg = 29.92f;
    // Emptied to show that the function writes the text itself. Whatever a caller had in the
    // shared buffer is lost.
    textBuffer[0] = '\0';
    drawBaroDigits(377, 197);
    EXPECT_STREQ(textBuffer, "2992");
    // It binds nothing and enables nothing: the panel has done both.
    for (const TraceCall& call : simhost::trace()) {
        EXPECT_NE(call.name, "XPLMBindTexture2d");
        EXPECT_NE(call.name, "glEnable");
    }
    const std::vector<Glyph> glyphs = glyphsOf(simhost::readDrawRecords());
    // These digits lie side by side in the atlas, 6 apart: 2 starts at s = 38 and 9 at 38 + 7 x 6
    // = 80. The pen advances by 7, from 377 to 384, 391 and 398.
    const std::vector<Glyph> expected = {{377, 197, 5, 7, 38, 342, 43, 349},
                                         {384, 197, 5, 7, 80, 342, 85, 349},
                                         {391, 197, 5, 7, 80, 342, 85, 349},
                                         {398, 197, 5, 7, 38, 342, 43, 349}};
    EXPECT_EQ(glyphs, expected);
}

TEST_F(PrimitivesTest, RotatedGroupTurnsAboutThePivotPlusTheOrigin) {
    panelState.x = 10;
    panelState.y = -20;
    // Begin leaves a matrix pushed that only end pops, so the two must be paired. Whatever is
    // drawn between them turns with the group.
    beginRotatedGroup(83, 224, 91.5f);
    endRotatedGroup();
    const std::vector<TraceCall>& calls = simhost::trace();
    const std::vector<std::string> expected = {"glPushMatrix", "glTranslated", "glRotatef",
                                               "glTranslated", "glPopMatrix"};
    ASSERT_EQ(callNames(), expected);
    // The pivot with the origin added: 83 + 10 = 93 and 224 - 20 = 204.
    EXPECT_EQ(calls[1].arg(0), 93.0);
    EXPECT_EQ(calls[1].arg(1), 204.0);
    EXPECT_EQ(calls[1].arg(2), 0.0);
    // The angle reaches glRotatef unchanged, in degrees, about the z axis.
    EXPECT_EQ(calls[2].arg(0), 91.5);
    EXPECT_EQ(calls[2].arg(1), 0.0);
    EXPECT_EQ(calls[2].arg(2), 0.0);
    EXPECT_EQ(calls[2].arg(3), 1.0);
    // The second translation undoes the first, so quads inside the group keep their usual panel
    // coordinates and only turn about the pivot.
    EXPECT_EQ(calls[3].arg(0), -93.0);
    EXPECT_EQ(calls[3].arg(1), -204.0);
    EXPECT_EQ(calls[3].arg(2), 0.0);
}
