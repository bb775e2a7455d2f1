// The recording OpenGL and the draw-record reader on calls made here directly: the panels' tests
// trust both to turn a frame into what it puts on the screen.
#include "host/draw_records.h"
#include "host/sim_host.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <limits>

namespace {

// The reset gives each test an empty trace, a matrix depth of 0 and zeroed counters, on which the
// exact counts below depend.
class DrawRecords : public testing::Test {
protected:
    void SetUp() override { simhost::reset(); }
};

// Draws from the bottom-right corner, then bottom-left, top-left and top-right, with t0 at the
// bottom. The region is given in whole atlas units; dividing by 1024, a power of two, loses no
// bits, so the reader can get back the same whole numbers.
void texturedQuad(float x, float y, float w, float h, float s0, float t0, float s1, float t1) {
    glBegin(GL_QUADS);
    glTexCoord2f(s1 / 1024.0f, t0 / 1024.0f);
    glVertex2f(x + w, y);
    glTexCoord2f(s0 / 1024.0f, t0 / 1024.0f);
    glVertex2f(x, y);
    glTexCoord2f(s0 / 1024.0f, t1 / 1024.0f);
    glVertex2f(x, y + h);
    glTexCoord2f(s1 / 1024.0f, t1 / 1024.0f);
    glVertex2f(x + w, y + h);
    glEnd();
}

TEST_F(DrawRecords, ARotatedGroupUnderTheScaleGivesAngleScreenPivotAndCorners) {
    // One texture unit and blending are switched on here, which the textured and blended checks
    // rely on.
    XPLMSetGraphicsState(0, 1, 0, 1, 1, 0, 0);
    XPLMBindTexture2d(7, 0);
    glColor4f(0.7f, 0.35f, 0.4f, 0.5f);
    glPushMatrix();
    glScalef(2.0f, 2.0f, 1.0f);
    glPushMatrix();
    // Moving to the pivot, turning and moving back by the same amount is the pattern the reader
    // reports as a rotation.
    glTranslated(83.0, 224.0, 0.0);
    glRotatef(-90.0f, 0.0f, 0.0f, 1.0f);
    glTranslated(-83.0, -224.0, 0.0);
    texturedQuad(78, 219, 10, 63, 223, 206, 233, 269);
    glPopMatrix();
    glPopMatrix();

    const simhost::DrawRecords frame = simhost::readDrawRecords();
    EXPECT_TRUE(frame.problems.empty());
    ASSERT_EQ(frame.quads.size(), 1u);
    const simhost::Quad& needle = frame.quads[0];
    EXPECT_TRUE(needle.showsRegion(223, 206, 233, 269));
    // The search returns the address of the quad held in the records, not of a copy.
    EXPECT_EQ(&needle, frame.findQuad(223, 206, 233, 269));
    ASSERT_EQ(needle.rotations.size(), 1u);
    EXPECT_EQ(needle.rotationAngle(), -90.0f);
    EXPECT_EQ(needle.rotations[0].pivot.x, 83.0);
    // The pivot itself stays in panel units, while the screen pivot has gone through the outer
    // scale: 83 x 2 = 166.
    EXPECT_EQ(needle.rotations[0].screenPivot.x, 166.0);
    EXPECT_EQ(needle.rotations[0].screenPivot.y, 448.0);
    // This angle is worked out from the matrix and needs a tolerance; rotationAngle gives the
    // argument of glRotatef and is compared exactly.
    EXPECT_NEAR(needle.matrixAngle, -90.0, 1e-12);
    // Clockwise a quarter turn about (83, 224), then doubled: (88, 219) lands at (156, 438).
    EXPECT_NEAR(needle.corners[0].x, 156.0, 1e-9);
    EXPECT_NEAR(needle.corners[0].y, 438.0, 1e-9);
    // Around the pivot the quad reaches from -5 to 5 in x and from -5 to 58 in y. The clockwise
    // turn puts the y range along x and the x range along y, so left is 83 - 5 and top 224 + 5,
    // both doubled.
    EXPECT_NEAR(needle.left(), 2 * (83 - 5), 1e-9);
    EXPECT_NEAR(needle.top(), 2 * (224 + 5), 1e-9);
    EXPECT_TRUE(needle.textured);
    EXPECT_TRUE(needle.blended);
    EXPECT_EQ(needle.texture, 7u);
    EXPECT_EQ(needle.colour.b, 0.4f);
    EXPECT_EQ(needle.colour.a, 0.5f);
    EXPECT_EQ(frame.matrixDepth, 0);
}

TEST_F(DrawRecords, TranslationsThatAreNotTheIdiomAreNoRotation) {
    glPushMatrix();
    glTranslated(10.0, 0.0, 0.0);
    glRotatef(30.0f, 0.0f, 0.0f, 1.0f);
    glTranslated(-9.0, 0.0, 0.0); // not back by the pivot
    texturedQuad(0, 0, 1, 1, 0, 0, 1, 1);
    glPopMatrix();
    const simhost::DrawRecords frame = simhost::readDrawRecords();
    ASSERT_EQ(frame.quads.size(), 1u);
    EXPECT_TRUE(frame.quads[0].rotations.empty());
    // The matrix still turns the quad by 30 degrees, although no rotation with a pivot is
    // reported.
    EXPECT_NEAR(frame.quads[0].matrixAngle, 30.0, 1e-9);
}

TEST_F(DrawRecords, StateAtTheEndLinesScissorsAndFaults) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(10, 20, 30, 40);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    glVertex2d(0.5, 1.0);
    glVertex2d(4.5, 1.0);
    glEnd();
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(1, 0);
    glVertex2f(1, 1);
    glVertex2f(0, 1);
    glVertex2f(5, 5); // a fifth vertex
    glEnd();
    glVertex2f(9, 9); // outside glBegin/glEnd
    // The balanced pair brings the depth back to 0, so the extra pop after it takes it to -1.
    glPushMatrix();
    glPopMatrix();
    glPopMatrix();

    const simhost::DrawRecords frame = simhost::readDrawRecords();
    ASSERT_EQ(frame.lines.size(), 1u);
    EXPECT_EQ(frame.lines[0].ends[1].x, 4.5);
    EXPECT_EQ(frame.lines[0].width, 2.0f);
    EXPECT_TRUE(frame.lines[0].scissored);
    // The first four vertices still make a quad; the fifth is reported and adds none.
    ASSERT_EQ(frame.untexturedQuads().size(), 1u);
    ASSERT_EQ(frame.scissorBoxes.size(), 1u);
    EXPECT_EQ(frame.scissorBoxes[0].height, 40);
    EXPECT_TRUE(frame.isEnabled(GL_SCISSOR_TEST));
    EXPECT_FALSE(frame.isEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(frame.matrixDepth, -1);
    EXPECT_EQ(frame.lowestMatrixDepth, -1);
    // One problem each for the fifth vertex, the vertex outside glBegin and glEnd, and the pop
    // without a push.
    EXPECT_EQ(frame.problems.size(), 3u);
}

TEST_F(DrawRecords, TraceLinesKeepEveryBitOfTheArguments) {
    glVertex2f(0.1f, -0.0f);
    glTranslated(0.1, -1e300, 0.0);
    glColor4f(std::numeric_limits<float>::denorm_min(), 1.0f, 16777215.0f, 1.0f);
    XPLMDebugString("Lumora: \"quoted\"\n");
    XPLMFindDataRef("no/such/ref");
    const auto& calls = simhost::trace();
    ASSERT_EQ(calls.size(), 5u);
    // Nine significant digits identify any float and seventeen any double, so two different values
    // never print alike. The sign of a negative zero is kept too.
    EXPECT_EQ(calls[0].line(), "glVertex2f(0.100000001, -0)");
    EXPECT_EQ(calls[1].line(), "glTranslated(0.10000000000000001, -1.0000000000000001e+300, 0)");
    EXPECT_EQ(calls[2].line(), "glColor4f(1.40129846e-45, 1, 16777215, 1)");
    EXPECT_EQ(calls[3].line(), "XPLMDebugString(\"Lumora: \\\"quoted\\\"\\n\")");
    EXPECT_EQ(calls[4].line(), "XPLMFindDataRef(\"no/such/ref\") -> null");
}

TEST_F(DrawRecords, AnUploadKeepsTheBytesTheUnpackAlignmentReads) {
    // Three 3-byte pixels a row: rows of 9 bytes padded to 12 under the default alignment of 4.
    unsigned char pixels[12 + 9];
    // Each byte holds its own index, so the last byte kept shows where reading stopped.
    for (unsigned k = 0; k < sizeof pixels; ++k) {
        pixels[k] = static_cast<unsigned char>(k);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 3, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 3, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    const auto& calls = simhost::trace();
    ASSERT_EQ(calls.size(), 3u);
    // The last row is not padded: 12 + 9 = 21, the size of the array, not 24.
    EXPECT_EQ(calls[0].bytes.size(), 21u);
    // With an alignment of 1 the rows are packed, 2 x 9 = 18 bytes, and the last one read has
    // index 17.
    EXPECT_EQ(calls[2].bytes.size(), 18u);
    EXPECT_EQ(calls[2].bytes.back(), 17);
    // Finding the text at position 0 makes this a test of the line's beginning, which leaves the
    // hash value open.
    EXPECT_EQ(calls[2].line().rfind("glTexImage2D(GL_TEXTURE_2D, 0, 3, 3, 2, 0, GL_RGB, "
                                    "GL_UNSIGNED_BYTE, 18 bytes fnv1a 0x",
                                    0),
              0u);
}

TEST_F(DrawRecords, NothingIsKeptWhileRecordingIsOffButCallsAreCounted) {
    simhost::setRecording(false);
    simhost::defineInt("sim/graphics/view/view_type", 1017);
    XPLMDataRef ref = XPLMFindDataRef("sim/graphics/view/view_type");
    EXPECT_EQ(XPLMGetDatai(ref), 1017);
    glBegin(GL_QUADS);
    glEnd();
    EXPECT_TRUE(simhost::trace().empty());
    // Only XPLMGetDatai counts as a read; defining the dataref and looking it up do not.
    EXPECT_EQ(simhost::counters().dataReads, 1);
    EXPECT_EQ(simhost::counters().glCalls, 2);
    EXPECT_EQ(simhost::readCount("sim/graphics/view/view_type"), 1);
}

} // namespace
