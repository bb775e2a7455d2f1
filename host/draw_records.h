// Reads a recorded trace as the picture it draws: every quad and line with where it lands on the
// screen, what part of the atlas it shows, and the state it was drawn in. For tests.
//
//   simhost::clearTrace();
//   simhost::drawWindows();
//   const simhost::DrawRecords frame = simhost::readDrawRecords();
//   const simhost::Quad* needle = frame.findQuad(89, 207, 99, 270);  // GA airspeed needle, 160 kt
//   ASSERT_NE(needle, nullptr);
//   EXPECT_EQ(needle->rotationAngle(), 91.5f);             // counter-clockwise degrees
//   EXPECT_EQ(needle->rotations[0].pivot.x, 83.0);         // panel units, with the origin
//   EXPECT_EQ(frame.matrixDepth, 0);
//   EXPECT_FALSE(frame.isEnabled(GL_SCISSOR_TEST));
//
// The matrix stack is simulated in double precision from the start of the trace given, starting
// from the identity: glPushMatrix, glPopMatrix, glLoadIdentity, glScalef/d, glTranslatef/d,
// glRotatef/d (about any axis; the panels rotate about z). XPLMSetGraphicsState sets texturing
// (texture units > 0), GL_ALPHA_TEST, GL_BLEND, GL_DEPTH_TEST and GL_FOG as the simulator does;
// XPLMBindTexture2d and glBindTexture set the bound texture.
//
// Angles, positions and texture coordinates are read back exactly as the module passed them:
// where the drawing's arithmetic is fixed, compare with EXPECT_EQ against a literal float, so
// that a constant off by its last bit fails; a tolerance belongs only where the matrix is applied.
#pragma once

#include "host/trace.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace simhost {

struct Point {
    double x = 0;
    double y = 0;
};

struct Colour {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

// One rotated group a primitive is drawn in: the idiom push, translate(p), rotate, translate(-p).
struct Rotation {
    float angle = 0.0f; // degrees, counter-clockwise positive, as passed to glRotatef
    Point pivot;        // as passed to the first glTranslate: panel units, panel origin included
    Point screenPivot;  // where the pivot lies on the screen (the matrix at the push applied)
};

struct Quad {
    size_t traceIndex = 0; // index of its first glVertex in the trace
    Point vertices[4];     // as passed, in drawing order
    Point corners[4];      // on the screen: the vertices after the modelview matrix
    Point tex[4];          // texture coordinates x 1024 (atlas units), per vertex
    // The atlas rectangle shown: the smallest and largest s and t over the four vertices.
    double s0 = 0, t0 = 0, s1 = 0, t1 = 0;
    Colour colour;
    bool textured = false;           // GL_TEXTURE_2D on
    bool scissored = false;          // GL_SCISSOR_TEST on
    bool blended = false;            // GL_BLEND on
    uint32_t texture = 0;            // bound texture name
    std::vector<Rotation> rotations; // outermost first; empty when not rotated

    // Bounding box of the screen corners.
    double left() const;
    double right() const;
    double bottom() const;
    double top() const;
    // The innermost group's angle, or 0 when not rotated.
    float rotationAngle() const { return rotations.empty() ? 0.0f : rotations.back().angle; }
    bool showsRegion(double rs0, double rt0, double rs1, double rt1) const {
        return s0 == rs0 && t0 == rt0 && s1 == rs1 && t1 == rt1;
    }
    // Total rotation of the modelview matrix, degrees counter-clockwise in (-180, 180].
    double matrixAngle = 0;
};

struct Segment {
    size_t traceIndex = 0;
    Point vertices[2];
    Point ends[2]; // on the screen
    Colour colour;
    float width = 1.0f; // glLineWidth in force
    bool textured = false;
    bool scissored = false;
    bool smooth = false; // GL_LINE_SMOOTH on
    std::vector<Rotation> rotations;
};

struct ScissorBox {
    size_t traceIndex = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

struct DrawRecords {
    std::vector<Quad> quads;              // every GL_QUADS quad, textured or not, in drawing order
    std::vector<Segment> lines;           // every GL_LINES segment
    std::vector<ScissorBox> scissorBoxes; // every glScissor call, in order
    int matrixDepth = 0;                  // pushes minus pops at the end (0 when balanced)
    int lowestMatrixDepth = 0;            // below 0: a pop without its push
    std::map<uint32_t, bool> enabled;     // each capability enabled or disabled, state at the end
    Colour colour;                        // current colour at the end
    uint32_t texture = 0;                 // bound texture at the end
    // Anything malformed: a vertex outside glBegin/glEnd, a quad missing vertices, an unended
    // glBegin, a primitive of another mode. Empty for a well-formed frame.
    std::vector<std::string> problems;

    // State at the end; a capability never touched reads false.
    bool isEnabled(uint32_t capability) const;
    std::vector<Quad> texturedQuads() const;
    std::vector<Quad> untexturedQuads() const;
    // Quads whose atlas rectangle is exactly (s0, t0)-(s1, t1), in atlas units.
    std::vector<Quad> quadsShowing(double s0, double t0, double s1, double t1) const;
    // The first of those, or null.
    const Quad* findQuad(double s0, double t0, double s1, double t1) const;
};

DrawRecords readDrawRecords(const std::vector<TraceCall>& calls);
DrawRecords readDrawRecords(); // of the whole current trace()

} // namespace simhost
