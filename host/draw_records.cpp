// Replays a trace through a model of the fixed-function state the panels use: the modelview
// stack, the current colour and texture coordinate, capabilities, the bound texture.
#include "host/draw_records.h"

#include "host/gl_enumerants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace simhost {

namespace {

// readDrawRecords feeds the calls in trace order to one Replay, whose step picks a handler by name
// and updates the simulated state. Vertices gather between glBegin and glEnd; end then cuts them
// into quads or segments, which are stored already transformed. Position and texture coordinate
// are kept per vertex, while matrix, colour and capabilities are taken as they stand at glEnd.
// Malformed sequences add a line to problems and the replay goes on.
constexpr int64_t glLinesMode = 1;
constexpr int64_t glLineLoopMode = 2;
constexpr int64_t glLineStripMode = 3;
constexpr int64_t glQuadsMode = 7;

// Column-major, as OpenGL keeps it: element (row r, column c) is m[c * 4 + r].
using Matrix = std::array<double, 16>;

Matrix identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// The product applies b first, then a. With a = translation(10, 0, 0) and b = scaling(2, 2, 2), x
// = 3 goes to 2 * 3 + 10 = 16.
Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix out{};
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += a[k * 4 + r] * b[c * 4 + k];
            }
            out[c * 4 + r] = sum;
        }
    }
    return out;
}

Matrix translation(double x, double y, double z) {
    Matrix m = identity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

Matrix scaling(double x, double y, double z) {
    Matrix m = identity();
    m[0] = x;
    m[5] = y;
    m[10] = z;
    return m;
}

// The rotation glRotate makes: degrees counter-clockwise about the normalised axis.
Matrix rotation(double degrees, double x, double y, double z) {
    const double length = std::sqrt(x * x + y * y + z * z);
    // A zero axis has no direction, and dividing by its length would fill the matrix with NaN.
    if (length == 0) {
        return identity();
    }
    x /= length;
    y /= length;
    z /= length;
    const double radians = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double t = 1 - c;
    Matrix m = identity();
    // Elements 3, 7, 11 and 15 keep their identity values. For 90 degrees about z, m[0] is about
    // 0, m[1] is 1 and m[4] is -1, so (1, 0) lands on (0, 1).
    m[0] = x * x * t + c;
    m[1] = y * x * t + z * s;
    m[2] = x * z * t - y * s;
    m[4] = x * y * t - z * s;
    m[5] = y * y * t + c;
    m[6] = y * z * t + x * s;
    m[8] = x * z * t + y * s;
    m[9] = y * z * t - x * s;
    m[10] = z * z * t + c;
    return m;
}

// Takes the point at z = 0 and w = 1 and leaves out the resulting z and w, which is enough for
// flat drawing under translations, rotations and scalings.
Point apply(const Matrix& m, Point p) {
    return {m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]};
}

// A stack level and how far the idiom push, translate(p), rotate, translate(-p) has got in it.
struct Level {
    Matrix matrix = identity();
    // Kept apart from matrix because the pivot is given in the coordinates in force at the push,
    // before the group's own transforms.
    Matrix atPush = identity();
    int step = 0; // 0 nothing yet, 1 translated, 2 rotated, 3 complete, -1 not the idiom
    Point pivot;
    float angle = 0;
    // Stays false for the bottom level, so transforms made without a push are never taken for a
    // rotated group.
    bool pushed = false;
};

struct Replay {
    DrawRecords out;
    std::vector<Level> stack{Level{}};
    bool modelview = true;
    Colour colour;
    Point tex;
    uint32_t texture = 0;
    // A reference into out, so capability changes land directly in the result. A copied Replay
    // would still refer to the original's map.
    std::map<uint32_t, bool>& enabled = out.enabled;
    float lineWidth = 1.0f;
    int64_t mode = -1;                             // inside glBegin when >= 0
    std::vector<std::pair<Point, Point>> vertices; // vertex, texture coordinate
    size_t firstVertexIndex = 0;

    bool on(uint32_t cap) const {
        const auto it = enabled.find(cap);
        return it != enabled.end() && it->second;
    }

    // Walks the stack from the bottom, which puts the outermost group first. A level counts only
    // once its closing translate has been seen, so a primitive drawn between the rotate and that
    // translate does not list the group.
    std::vector<Rotation> rotations() const {
        std::vector<Rotation> out;
        for (const Level& level : stack) {
            if (level.step == 3) {
                out.push_back({level.angle, level.pivot, apply(level.atPush, level.pivot)});
            }
        }
        return out;
    }

    // Multiplies m on the right, as OpenGL does, then advances the level's step. After a push,
    // translate (83, 50), rotate 90 about (0, 0, -1), translate (-83, -50) takes step through 1, 2
    // and 3 with pivot (83, 50) and angle -90. One more transform in that level sets it to -1.
    void transform(const Matrix& m, int kind, const TraceCall& call) {
        if (!modelview) {
            return;
        }
        Level& top = stack.back();
        top.matrix = multiply(top.matrix, m);
        // The matrix is already updated here, so positions stay right even where the idiom is not
        // followed.
        if (!top.pushed || top.step == -1) {
            return;
        }
        // kind: 0 translate, 1 rotate about z, 2 anything else
        const bool aboutZ = kind == 1 && call.arg(1) == 0 && call.arg(2) == 0 && call.arg(3) != 0;
        if (top.step == 0 && kind == 0) {
            top.pivot = {call.arg(0), call.arg(1)};
            top.step = 1;
        } else if (top.step == 1 && aboutZ) {
            // Turning about -z is the opposite turn about +z, so the sign moves into the angle.
            // The axis length does not matter, since rotation normalises it.
            top.angle = static_cast<float>(call.arg(0) * (call.arg(3) > 0 ? 1 : -1));
            top.step = 2;
        } else if (top.step == 2 && kind == 0 && call.arg(0) == -top.pivot.x &&
                   call.arg(1) == -top.pivot.y) {
            top.step = 3;
        } else {
            top.step = -1;
        }
    }

    void emitQuad(size_t first) {
        Quad q;
        q.traceIndex = firstVertexIndex;
        const Matrix& m = stack.back().matrix;
        for (int k = 0; k < 4; ++k) {
            q.vertices[k] = vertices[first + k].first;
            q.corners[k] = apply(m, q.vertices[k]);
            // Scaling by a power of two does not round, so a coordinate passed as 89 / 1024 reads
            // back as exactly 89 and showsRegion can compare with ==.
            q.tex[k] = {vertices[first + k].second.x * 1024.0,
                        vertices[first + k].second.y * 1024.0};
        }
        q.s0 = std::min({q.tex[0].x, q.tex[1].x, q.tex[2].x, q.tex[3].x});
        q.s1 = std::max({q.tex[0].x, q.tex[1].x, q.tex[2].x, q.tex[3].x});
        q.t0 = std::min({q.tex[0].y, q.tex[1].y, q.tex[2].y, q.tex[3].y});
        q.t1 = std::max({q.tex[0].y, q.tex[1].y, q.tex[2].y, q.tex[3].y});
        q.colour = colour;
        q.textured = on(gl::texture2d);
        q.scissored = on(gl::scissorTest);
        q.blended = on(gl::blend);
        q.texture = texture;
        q.rotations = rotations();
        // The first column is where the x axis goes, so its direction gives the turn as long as x
        // is not mirrored. atan2 can return -180 for a half turn when m[1] is negative zero or a
        // tiny negative; that is folded to 180 to keep the range (-180, 180].
        double degrees = std::atan2(m[1], m[0]) * 180.0 / std::numbers::pi;
        if (degrees <= -180.0) {
            degrees += 360.0;
        }
        q.matrixAngle = degrees;
        out.quads.push_back(std::move(q));
    }

    // Takes indices, not points, so that strips and loops can use one vertex as the end of a
    // segment and the start of the next.
    void emitSegment(size_t a, size_t b) {
        Segment s;
        s.traceIndex = firstVertexIndex;
        const Matrix& m = stack.back().matrix;
        s.vertices[0] = vertices[a].first;
        s.vertices[1] = vertices[b].first;
        s.ends[0] = apply(m, s.vertices[0]);
        s.ends[1] = apply(m, s.vertices[1]);
        s.colour = colour;
        s.width = lineWidth;
        s.textured = on(gl::texture2d);
        s.scissored = on(gl::scissorTest);
        s.smooth = on(gl::lineSmooth);
        s.rotations = rotations();
        out.lines.push_back(std::move(s));
    }

    void end(size_t index) {
        if (mode < 0) {
            out.problems.push_back("glEnd without glBegin at call " + std::to_string(index));
            return;
        }
        const size_t n = vertices.size();
        if (mode == glQuadsMode) {
            // Only whole groups of four become quads: 10 vertices give quads at 0 and 4, and the
            // last two are reported below.
            for (size_t k = 0; k + 4 <= n; k += 4) {
                emitQuad(k);
            }
            if (n % 4 != 0) {
                out.problems.push_back("GL_QUADS with " + std::to_string(n) + " vertices");
            }
        } else if (mode == glLinesMode) {
            for (size_t k = 0; k + 2 <= n; k += 2) {
                emitSegment(k, k + 1);
            }
            if (n % 2 != 0) {
                out.problems.push_back("GL_LINES with " + std::to_string(n) + " vertices");
            }
        } else if (mode == glLineStripMode || mode == glLineLoopMode) {
            // Written as k + 1 < n because n is unsigned: with no vertices, n - 1 would wrap to a
            // huge count.
            for (size_t k = 0; k + 1 < n; ++k) {
                emitSegment(k, k + 1);
            }
            // Closes the loop: 4 vertices give 3 segments above and a fourth from the last back to
            // the first. With two vertices the closing segment would only retrace the first.
            if (mode == glLineLoopMode && n > 2) {
                emitSegment(n - 1, 0);
            }
        } else {
            out.problems.push_back("primitive mode " + std::to_string(mode) + " not read");
        }
        // Reset for unread modes too, or the next glBegin would be reported as nested.
        mode = -1;
        vertices.clear();
    }

    void vertex(Point p, size_t index) {
        if (mode < 0) {
            out.problems.push_back("vertex outside glBegin/glEnd at call " + std::to_string(index));
            return;
        }
        if (vertices.empty()) {
            firstVertexIndex = index;
        }
        // The vertex takes the texture coordinate current at this moment, so a glTexCoord call
        // affects only the vertices after it.
        vertices.push_back({p, tex});
    }

    void step(const TraceCall& call, size_t index) {
        // Names not listed below are passed over without a problem entry. The z of glVertex3f is
        // not kept.
        const std::string& n = call.name;
        if (n == "glVertex2f" || n == "glVertex2d" || n == "glVertex2i" || n == "glVertex3f") {
            vertex({call.arg(0), call.arg(1)}, index);
        } else if (n == "glTexCoord2f" || n == "glTexCoord2d") {
            tex = {call.arg(0), call.arg(1)};
        } else if (n == "glColor4f") {
            colour = {static_cast<float>(call.arg(0)), static_cast<float>(call.arg(1)),
                      static_cast<float>(call.arg(2)), static_cast<float>(call.arg(3))};
        } else if (n == "glColor3f") {
            colour = {static_cast<float>(call.arg(0)), static_cast<float>(call.arg(1)),
                      static_cast<float>(call.arg(2)), 1.0f};
        } else if (n == "glColor4ub") {
            colour = {
                static_cast<float>(call.arg(0) / 255.0), static_cast<float>(call.arg(1) / 255.0),
                static_cast<float>(call.arg(2) / 255.0), static_cast<float>(call.arg(3) / 255.0)};
        } else if (n == "glBegin") {
            if (mode >= 0) {
                out.problems.push_back("glBegin inside glBegin at call " + std::to_string(index));
            }
            // A nested glBegin starts afresh: the vertices gathered for the unfinished primitive
            // are dropped.
            mode = call.intArg(0);
            vertices.clear();
        } else if (n == "glEnd") {
            end(index);
        } else if (n == "glEnable" || n == "glDisable") {
            enabled[static_cast<uint32_t>(call.intArg(0))] = n == "glEnable";
        } else if (n == "glBindTexture") {
            // The texture name is the second argument here, after the target; XPLMBindTexture2d
            // has it first.
            texture = static_cast<uint32_t>(call.intArg(1));
        } else if (n == "XPLMBindTexture2d") {
            texture = static_cast<uint32_t>(call.intArg(0));
        } else if (n == "XPLMSetGraphicsState") {
            enabled[gl::fog] = call.intArg(0) != 0;
            // This argument is a number of texture units, not a flag; one or more turns texturing
            // on.
            enabled[gl::texture2d] = call.intArg(1) > 0;
            enabled[gl::lighting] = call.intArg(2) != 0;
            enabled[gl::alphaTest] = call.intArg(3) != 0;
            enabled[gl::blend] = call.intArg(4) != 0;
            enabled[gl::depthTest] = call.intArg(5) != 0;
        } else if (n == "glLineWidth") {
            lineWidth = static_cast<float>(call.arg(0));
        } else if (n == "glScissor") {
            out.scissorBoxes.push_back(
                {index, static_cast<int>(call.intArg(0)), static_cast<int>(call.intArg(1)),
                 static_cast<int>(call.intArg(2)), static_cast<int>(call.intArg(3))});
        } else if (n == "glMatrixMode") {
            // While another matrix is selected, pushes, pops, loads and transforms are ignored, so
            // they cannot disturb the modelview stack.
            modelview = call.intArg(0) == gl::modelview;
        } else if (n == "glPushMatrix") {
            if (modelview) {
                Level level;
                // The new level inherits the matrix but starts at step 0, so each push can begin
                // its own group.
                level.matrix = stack.back().matrix;
                level.atPush = level.matrix;
                level.pushed = true;
                stack.push_back(level);
                ++out.matrixDepth;
            }
        } else if (n == "glPopMatrix") {
            if (modelview) {
                // The depth is counted even when there is nothing to pop: push, pop, pop goes 1,
                // 0, -1. A later push brings it back to 0, and lowestMatrixDepth still shows the
                // stray pop.
                --out.matrixDepth;
                out.lowestMatrixDepth = std::min(out.lowestMatrixDepth, out.matrixDepth);
                // The bottom level is never removed, because stack.back() is used without a check
                // elsewhere.
                if (stack.size() > 1) {
                    stack.pop_back();
                } else {
                    out.problems.push_back("glPopMatrix on an empty stack at call " +
                                           std::to_string(index));
                }
            }
        } else if (n == "glLoadIdentity") {
            if (modelview) {
                stack.back().matrix = identity();
                // The matrix no longer builds on the one at the push, so atPush could not place a
                // pivot on the screen.
                stack.back().step = -1;
            }
        } else if (n == "glTranslatef" || n == "glTranslated") {
            transform(translation(call.arg(0), call.arg(1), call.arg(2)), 0, call);
        } else if (n == "glScalef" || n == "glScaled") {
            transform(scaling(call.arg(0), call.arg(1), call.arg(2)), 2, call);
        } else if (n == "glRotatef" || n == "glRotated") {
            transform(rotation(call.arg(0), call.arg(1), call.arg(2), call.arg(3)), 1, call);
        }
    }
};

} // namespace

// Looks at all four corners, here and in the three methods below, because after a rotation any of
// them may be the outermost.
double Quad::left() const {
    return std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
}

double Quad::right() const {
    return std::max({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
}

double Quad::bottom() const {
    return std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
}

double Quad::top() const {
    return std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
}

bool DrawRecords::isEnabled(uint32_t capability) const {
    // find leaves the map unchanged, so asking about an untouched capability adds no entry.
    const auto it = enabled.find(capability);
    return it != enabled.end() && it->second;
}

std::vector<Quad> DrawRecords::texturedQuads() const {
    std::vector<Quad> out;
    std::copy_if(quads.begin(), quads.end(), std::back_inserter(out),
                 [](const Quad& q) { return q.textured; });
    return out;
}

std::vector<Quad> DrawRecords::untexturedQuads() const {
    std::vector<Quad> out;
    std::copy_if(quads.begin(), quads.end(), std::back_inserter(out),
                 [](const Quad& q) { return !q.textured; });
    return out;
}

std::vector<Quad> DrawRecords::quadsShowing(double s0, double t0, double s1, double t1) const {
    std::vector<Quad> out;
    std::copy_if(quads.begin(), quads.end(), std::back_inserter(out),
                 [&](const Quad& q) { return q.showsRegion(s0, t0, s1, t1); });
    return out;
}

const Quad* DrawRecords::findQuad(double s0, double t0, double s1, double t1) const {
    for (const Quad& q : quads) {
        if (q.showsRegion(s0, t0, s1, t1)) {
            // Points into quads, so it is valid only while these records live and quads is not
            // changed.
            return &q;
        }
    }
    return nullptr;
}

DrawRecords readDrawRecords(const std::vector<TraceCall>& calls) {
    Replay replay;
    for (size_t k = 0; k < calls.size(); ++k) {
        replay.step(calls[k], k);
    }
    if (replay.mode >= 0) {
        replay.out.problems.push_back("glBegin without glEnd");
    }
    // Colour and texture are tracked in Replay itself and must be copied over; enabled already
    // lives in out.
    replay.out.colour = replay.colour;
    replay.out.texture = replay.texture;
    // out is a member, not a local variable, so without std::move the records would be copied.
    return std::move(replay.out);
}

DrawRecords readDrawRecords() {
    return readDrawRecords(trace());
}

} // namespace simhost
