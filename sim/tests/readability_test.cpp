// Every needle, pointer and counter reads its value on the printed face. lumora-sim renders the
// built module with the built atlas at steady values; the test finds from the pixels where each
// needle points (its line fitted to the pixels it lights), finds the printed graduations in the
// same pictures (the marks' own pixels), and checks the needle against the printed value within
// half a graduation. Counters are read by matching their cells against the glyphs cut from the
// atlas picture. Nothing here uses the renderer's mappings: only the pivots and cells the panels
// place, and the graduation each printed scale carries (a mark every 5 kt from 40 kt, ...).
#include "sim/profile.h"
#include "sim/scene.h"
#include "sim/tests/panel_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>

namespace sim::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* airspeedRef = "sim/cockpit2/gauges/indicators/airspeed_kts_pilot";
constexpr const char* altitudeRef = "sim/flightmodel/misc/h_ind";
constexpr const char* verticalSpeedRef = "sim/cockpit2/gauges/indicators/vvi_fpm_pilot";
constexpr const char* headingRef = "sim/flightmodel/position/magpsi";
constexpr const char* headingBugRef = "sim/cockpit2/autopilot/heading_dial_deg_mag_pilot";

// ---- what the pictures hold --------------------------------------------------------------------

struct GaState {
    double airspeed, altitude, verticalSpeed, heading;
    bool readAltimeter = true;
};
// Each row is one moment; the instruments are read independently, every needle clear of where
// the references put it. Above 10,000 ft the hands run on and the ten-thousands pointer reads;
// at 19,990 ft the two hands stand 3 degrees apart.
const GaState chosenGaStates[] = {
    {20, 1500, 250, 5},      {40, 2380, 500, 45},      {45, 3150, -500, 87},
    {62.5, 4120, 1000, 90},  {80, 6840, -1000, 123},   {100, 7470, 1500, 180},
    {118, 9680, -1500, 212}, {125, 8420, 2000, 270},   {140, 1730, -2000, 305},
    {155, 5990, 2250, 359},  {180, 6380, -3000, 12.5}, {200, 2870, 3500, 147},
    {0, 8990, -3500, 233},   {70, 10050, 700, 200},    {110, 15500, -700, 250},
    {150, 19990, 1200, 300}, {95, 35000, -1200, 30},
};

struct GlassState {
    double verticalSpeed, airspeed, altitude;
};
const GlassState chosenGlassStates[] = {
    {0, 0, 0},           {250, 7, 50},       {500, 45, 420},     {-500, 88, 1290},
    {1000, 99, 4560},    {-1000, 100, 9990}, {1500, 123, 12340}, {-1500, 150, 19990},
    {2000, 199, 30000},  {-2000, 205, 870},  {3000, 64, 2610},   {-3000, 117, 7080},
    {4000, 181, 15430},  {-4000, 36, 990},   {6000, 140, 11110}, {-6000, 172, 23450},
    {5000, 108, 6660},   {2750, 77, 3330},   {-2750, 93, 5550},  {5200, 133, 8880},
    {-5200, 166, 14440},
};

// Moments of the second recorded flight (its profile's time): the 45-degree left turn and the
// 35-degree right turn through north above 10,000 ft, the dive through 10,000 ft, the zoom
// climb, the stall warning and the dive after it. The GA altimeter is read wherever its pointers
// stand apart: at 60 s (11,010 ft) the short hand lies under the ten-thousands pointer, 3 degrees
// away, and at 96 s (9,977 ft) the two hands overlap.
struct FlightMoment {
    double time;
    bool readAltimeter;
};
constexpr FlightMoment flightMoments[] = {{34, true},  {60, false}, {96, false},
                                          {128, true}, {138, true}, {150, true}};

double flightValue(const Profile& flight, const char* dataref, double time) {
    for (const Track& track : flight.tracks)
        if (track.dataref == dataref)
            return sampleTrack(track, time).value_or(NAN);
    return NAN;
}

// The chosen states, then the flight's moments. The Glass counters' drums stand still at whole
// knots and tens of feet: the flight's values there are taken at the whole knot and ten below.
std::vector<GaState> gaStates;
std::vector<GlassState> glassStates;

bool readFlightStates(std::string& error) {
    gaStates.assign(std::begin(chosenGaStates), std::end(chosenGaStates));
    glassStates.assign(std::begin(chosenGlassStates), std::end(chosenGlassStates));
    std::ifstream in(LUMORA_SECOND_FLIGHT);
    std::stringstream text;
    text << in.rdbuf();
    ParseResult parsed = parseProfile(text.str(), LUMORA_SECOND_FLIGHT);
    if (!parsed.ok) {
        error = parsed.error.text();
        return false;
    }
    for (const FlightMoment& moment : flightMoments) {
        const auto at = [&](const char* dataref) {
            return flightValue(parsed.profile, dataref, moment.time);
        };
        gaStates.push_back({at(airspeedRef), at(altitudeRef), at(verticalSpeedRef), at(headingRef),
                            moment.readAltimeter});
        glassStates.push_back({at(verticalSpeedRef), std::floor(at(airspeedRef)),
                               10 * std::floor(at(altitudeRef) / 10)});
    }
    return true;
}

std::vector<Setting> gaSettings(const GaState& s) {
    // the heading bug stands well away from the lubber line
    return {{airspeedRef, s.airspeed},
            {altitudeRef, s.altitude},
            {verticalSpeedRef, s.verticalSpeed},
            {headingRef, s.heading},
            {headingBugRef, std::fmod(s.heading + 150, 360)}};
}

std::string gaName(size_t k) {
    return "ga-" + std::to_string(k);
}

// The heading bug on the heading and a few degrees either side of it.
const double bugOffsets[] = {-4, -2, 0, 2, 4};
std::string bugName(double offset) {
    return "ga-bug-" + std::to_string(static_cast<int>(offset));
}
std::string glassName(size_t k) {
    return "glass-" + std::to_string(k);
}

// Two references with every needle between two marks (32.5 and 162.5 kt, -2,250 and 2,750
// ft/min; the altimeter's hands as at 590 and 5,290 ft): their darker pixels are the bare faces
// with their marks. The altitudes, -9,410 and 95,290 ft, put the ten-thousands pointer at 326 and
// 343 degrees, away from every reading, and show the low-altitude flag in one of them only. The
// GA needles' dark outlines darken what they pass over, so a GA needle is found where it
// outshines both references; the Glass needle, plain white, where it outshines the bare face.
const GaState gaFaceA{32.5, -9410, -2250, 0}, gaFaceB{162.5, 95290, 2750, 0};
const GlassState glassFaceA{0, 0, 0}, glassFaceB{3000, 0, 0};

class Readability : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!readFlightStates(renderError))
            return;
        std::vector<Moment> moments;
        moments.push_back({"ga-face-a", Panel::ga, gaSettings(gaFaceA)});
        moments.push_back({"ga-face-b", Panel::ga, gaSettings(gaFaceB)});
        for (size_t k = 0; k < std::size(gaStates); ++k)
            moments.push_back({gaName(k), Panel::ga, gaSettings(gaStates[k])});
        auto glass = [](const GlassState& s) {
            return std::vector<Setting>{{verticalSpeedRef, s.verticalSpeed},
                                        {airspeedRef, s.airspeed},
                                        {altitudeRef, s.altitude}};
        };
        for (const auto& [name, rate] :
             {std::pair{"ga-climb-pegged", 5200.0}, std::pair{"ga-descent-pegged", -5200.0}})
            moments.push_back({name, Panel::ga, gaSettings({100, 3000, rate, 90})});
        for (double offset : bugOffsets)
            moments.push_back(
                {bugName(offset), Panel::ga, {{headingRef, 100}, {headingBugRef, 100 + offset}}});
        for (int pitch : {-10, 10})
            moments.push_back({"ga-pitch-" + std::to_string(pitch),
                               Panel::ga,
                               {{"sim/flightmodel/position/theta", double(pitch)}}});
        moments.push_back({"glass-face-a", Panel::glass, glass(glassFaceA)});
        moments.push_back({"glass-face-b", Panel::glass, glass(glassFaceB)});
        for (size_t k = 0; k < std::size(glassStates); ++k)
            moments.push_back({glassName(k), Panel::glass, glass(glassStates[k])});
        rendered = renderMoments(moments, LUMORA_READABILITY_OUT, pictures, renderError);
        if (rendered) {
            gaFace = darkerOf(pictures["ga-face-a"], pictures["ga-face-b"]);
            glassFace = darkerOf(pictures["glass-face-a"], pictures["glass-face-b"]);
            gaNeedlesElsewhere = lighterOf(pictures["ga-face-a"], pictures["ga-face-b"]);
        }
    }

    static inline std::map<std::string, PanelPicture> pictures;
    // the faces with their marks, and what a needle in another place must outshine
    static inline PanelPicture gaFace, glassFace, gaNeedlesElsewhere;
    static inline bool rendered = false;
    static inline std::string renderError;
};

// ---- measuring ---------------------------------------------------------------------------------

double clockwise(PanelPoint pivot, PanelPoint p) {
    const double a = std::atan2(p.x - pivot.x, p.y - pivot.y) * 180 / std::numbers::pi;
    return a < 0 ? a + 360 : a;
}

// The signed difference of two angles, -180 to 180.
double angleBetween(double a, double b) {
    return std::remainder(a - b, 360.0);
}

double whiteInk(Rgba c) {
    return std::min({c.r, c.g, c.b});
}
// A printed mark: white, or the red of a limit line, against a dark dial or a coloured arc.
double whiteOrRedInk(Rgba c) {
    return std::max(whiteInk(c), static_cast<double>(c.r) - std::max(c.g, c.b));
}

double sampleBilinear(const PanelPicture& picture, double x, double y, double (*ink)(Rgba)) {
    const double fx = x - 0.5, fy = y - 0.5;
    const double x0 = std::floor(fx), y0 = std::floor(fy);
    double total = 0;
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            Rgba c;
            if (!picture.pixel(x0 + dx + 0.5, y0 + dy + 0.5, c))
                continue;
            const double wx = dx ? fx - x0 : 1 - (fx - x0);
            const double wy = dy ? fy - y0 : 1 - (fy - y0);
            total += wx * wy * ink(c);
        }
    return total;
}

// The centres of the marks crossing the circle of radius r about the pivot, clockwise from 12
// o'clock in degrees, in increasing order.
std::vector<double> marksOnCircle(const PanelPicture& face, PanelPoint pivot, double r,
                                  double (*ink)(Rgba)) {
    constexpr double step = 0.05, threshold = 110;
    const int samples = static_cast<int>(360 / step);
    std::vector<double> level(samples);
    int quiet = 0;
    for (int i = 0; i < samples; ++i) {
        const double a = i * step * std::numbers::pi / 180;
        level[i] = sampleBilinear(face, pivot.x + r * std::sin(a), pivot.y + r * std::cos(a), ink);
        if (level[i] < level[quiet])
            quiet = i;
    }
    // scanned from the quietest place, so that no mark is cut by the start
    std::vector<double> marks;
    double weight = 0, moment = 0;
    for (int n = 0; n <= samples; ++n) {
        const double excess = n < samples ? level[(quiet + n) % samples] - threshold : 0;
        if (excess > 0) {
            weight += excess;
            moment += excess * (quiet + n) * step;
        } else if (weight > 0) {
            marks.push_back(std::fmod(moment / weight, 360));
            weight = moment = 0;
        }
    }
    std::sort(marks.begin(), marks.end());
    return marks;
}

struct Line {
    PanelPoint through;
    double dx = 0, dy = 0; // unit direction, away from the pivot
    double leftmost = 0;   // the needle's lit pixel farthest left
};

// The line along the pixels where a needle outshines the references (the weighted principal
// axis), among the pixels that `keep` accepts. Nothing when there are too few.
template <typename Keep>
std::optional<Line> needleLine(const PanelPicture& picture, const PanelPicture& elsewhere,
                               PanelPoint pivot, double brighter, Keep keep) {
    double w = 0, mx = 0, my = 0;
    std::vector<std::pair<PanelPoint, double>> lit;
    picture.forEachPanelPixel([&](PanelPoint p, size_t i) {
        const double gain = luma(picture.image.pixels[i]) - luma(elsewhere.image.pixels[i]);
        if (gain > brighter && keep(p)) {
            lit.push_back({p, gain});
            w += gain;
            mx += gain * p.x;
            my += gain * p.y;
        }
    });
    if (lit.size() < 5)
        return std::nullopt;
    mx /= w;
    my /= w;
    double sxx = 0, sxy = 0, syy = 0;
    for (const auto& [p, gain] : lit) {
        sxx += gain * (p.x - mx) * (p.x - mx);
        sxy += gain * (p.x - mx) * (p.y - my);
        syy += gain * (p.y - my) * (p.y - my);
    }
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    Line line{{mx, my}, std::cos(angle), std::sin(angle), 1e9};
    for (const auto& [p, gain] : lit)
        line.leftmost = std::min(line.leftmost, p.x - 0.5);
    if (line.dx * (mx - pivot.x) + line.dy * (my - pivot.y) < 0) {
        line.dx = -line.dx;
        line.dy = -line.dy;
    }
    return line;
}

// Where the line, followed away from the pivot, crosses the circle of radius r.
double angleAtRadius(const Line& line, PanelPoint pivot, double r) {
    const double ox = line.through.x - pivot.x, oy = line.through.y - pivot.y;
    const double b = ox * line.dx + oy * line.dy;
    const double t = -b + std::sqrt(std::max(0.0, b * b - (ox * ox + oy * oy - r * r)));
    return clockwise(pivot, {line.through.x + t * line.dx, line.through.y + t * line.dy});
}

// A printed scale: its marks' values in increasing order and where each lies (an angle or a
// height, increasing with the value).
struct PrintedScale {
    std::vector<double> values, places;

    // Where the face puts v, read between its marks, and half the graduation there.
    bool locate(double v, double& place, double& halfGraduation) const {
        for (size_t i = 0; i + 1 < values.size(); ++i) {
            if (v < values[i] || v > values[i + 1])
                continue;
            const double span = places[i + 1] - places[i];
            place = places[i] + (v - values[i]) / (values[i + 1] - values[i]) * span;
            halfGraduation = span / 2;
            if (v == values[i] && i > 0)
                halfGraduation = std::min(halfGraduation, (places[i] - places[i - 1]) / 2);
            if (v == values[i + 1] && i + 2 < values.size())
                halfGraduation = std::min(halfGraduation, (places[i + 2] - places[i + 1]) / 2);
            return true;
        }
        return false;
    }
};

// A dial's marks as a scale: `values` are the marks' values clockwise from the first mark,
// `firstAt` the angle nearest which the first mark lies; a full circle repeats the first mark
// one turn on with the value `turn`.
std::optional<PrintedScale> dialScale(const std::vector<double>& marks, double firstAt,
                                      const std::vector<double>& values,
                                      std::optional<double> turn = std::nullopt) {
    if (marks.size() != values.size())
        return std::nullopt;
    size_t first = 0;
    for (size_t i = 0; i < marks.size(); ++i)
        if (std::abs(angleBetween(marks[i], firstAt)) <
            std::abs(angleBetween(marks[first], firstAt)))
            first = i;
    PrintedScale scale;
    for (size_t n = 0; n < marks.size(); ++n) {
        const double a = marks[(first + n) % marks.size()];
        scale.values.push_back(values[n]);
        scale.places.push_back(marks[first] + std::fmod(a - marks[first] + 360, 360));
    }
    if (turn) {
        scale.values.push_back(*turn);
        scale.places.push_back(marks[first] + 360);
    }
    return scale;
}

std::string describeMarks(const std::vector<double>& marks) {
    std::ostringstream text;
    text << marks.size() << " marks at";
    for (double m : marks)
        text << ' ' << std::round(m * 10) / 10;
    return text.str();
}

// Checks that a needle at `angle` reads `value` on the dial's scale.
void expectReads(const PrintedScale& scale, double value, double angle, const std::string& what) {
    double place = 0, half = 0;
    ASSERT_TRUE(scale.locate(value, place, half)) << what << ": " << value << " is off the scale";
    EXPECT_LE(std::abs(angleBetween(angle, place)), half)
        << what << " at " << value << ": the needle points at " << angle
        << " degrees, the face prints the value at " << place << " (half a graduation is " << half
        << ")";
}

// ---- the GA dials -------------------------------------------------------------------------------

std::vector<double> steps(double from, double to, double step) {
    std::vector<double> values;
    for (double v = from; v <= to + 1e-9; v += step)
        values.push_back(v);
    return values;
}

template <typename... Parts> std::vector<double> joined(const Parts&... parts) {
    std::vector<double> all;
    (all.insert(all.end(), parts.begin(), parts.end()), ...);
    return all;
}

TEST_F(Readability, GaAirspeedNeedleReadsItsSpeed) {
    ASSERT_TRUE(rendered) << renderError;
    const PanelPoint pivot{83, 224};
    // a mark every 10 kt up to 40, then every 5 kt to 205; the 180 kt line is red
    const std::vector<double> marks = marksOnCircle(gaFace, pivot, 57, whiteOrRedInk);
    const auto scale = dialScale(marks, 0, joined(steps(0, 30, 10), steps(40, 205, 5)));
    ASSERT_TRUE(scale) << describeMarks(marks);
    for (size_t k = 0; k < std::size(gaStates); ++k) {
        const auto line =
            needleLine(pictures[gaName(k)], gaNeedlesElsewhere, pivot, 40, [&](PanelPoint p) {
                const double r = std::hypot(p.x - pivot.x, p.y - pivot.y);
                return r > 15 && r < 45;
            });
        ASSERT_TRUE(line) << "no airspeed needle at " << gaStates[k].airspeed << " kt";
        expectReads(*scale, gaStates[k].airspeed, angleAtRadius(*line, pivot, 57), "airspeed");
    }
}

// The weighted mean direction, clockwise from 12, of the pixels that `keep` accepts and where
// the picture outshines `elsewhere` by more than `brighter`; nothing when there are too few.
template <typename Keep>
std::optional<double> litDirection(const PanelPicture& picture, const PanelPicture& elsewhere,
                                   PanelPoint pivot, double brighter, Keep keep) {
    double sx = 0, sy = 0;
    int count = 0;
    picture.forEachPanelPixel([&](PanelPoint p, size_t i) {
        const double gain = luma(picture.image.pixels[i]) - luma(elsewhere.image.pixels[i]);
        if (gain <= brighter || !keep(p))
            return;
        const double a = clockwise(pivot, p) * std::numbers::pi / 180;
        sx += gain * std::sin(a);
        sy += gain * std::cos(a);
        ++count;
    });
    if (count < 4)
        return std::nullopt;
    const double a = std::atan2(sx, sy) * 180 / std::numbers::pi;
    return a < 0 ? a + 360 : a;
}

// How far p lies from the ray out of the pivot at `degrees`; behind the pivot, nowhere near.
double offRay(PanelPoint pivot, PanelPoint p, double degrees) {
    const double r = std::hypot(p.x - pivot.x, p.y - pivot.y);
    const double off = angleBetween(clockwise(pivot, p), degrees) * std::numbers::pi / 180;
    return std::abs(off) > std::numbers::pi / 2 ? 1e9 : r * std::abs(std::sin(off));
}

// A broad hand read as a pilot reads it: the direction whose strip, as wide as the hand, holds
// the most light, then the mean direction of the light inside that strip.
template <typename Keep>
std::optional<double> broadHandDirection(const PanelPicture& picture, const PanelPicture& elsewhere,
                                         PanelPoint pivot, double halfWidth, Keep keep) {
    std::vector<std::pair<PanelPoint, double>> lit;
    picture.forEachPanelPixel([&](PanelPoint p, size_t i) {
        const double gain = luma(picture.image.pixels[i]) - luma(elsewhere.image.pixels[i]);
        if (gain > 40 && keep(p))
            lit.push_back({p, gain});
    });
    if (lit.size() < 5)
        return std::nullopt;
    double best = 0, bestScore = -1;
    for (double a = 0; a < 360; a += 0.25) {
        double score = 0;
        for (const auto& [p, gain] : lit)
            if (offRay(pivot, p, a) <= halfWidth)
                score += gain;
        if (score > bestScore) {
            bestScore = score;
            best = a;
        }
    }
    double sx = 0, sy = 0;
    for (const auto& [p, gain] : lit)
        if (offRay(pivot, p, best) <= halfWidth) {
            const double a = clockwise(pivot, p) * std::numbers::pi / 180;
            sx += gain * std::sin(a);
            sy += gain * std::cos(a);
        }
    const double a = std::atan2(sx, sy) * 180 / std::numbers::pi;
    return a < 0 ? a + 360 : a;
}

// Three pointers on one pivot: the thin ten-thousands pointer alone reaches past 48 units (its
// triangle rides the graduations), the long hand alone from 39 to 45, the broad short hand lies
// within 29 and is read from 19 out, where a long hand more than 16 degrees away is clear of it
// (nearer, the two are read together). Each is found where the others' pixels are not: the
// pointer's stem, which crosses both hands, is left out of theirs.
TEST_F(Readability, GaAltimeterPointersReadTheirAltitudeTo35000Feet) {
    ASSERT_TRUE(rendered) << renderError;
    const PanelPoint pivot{391, 225};
    // 50 marks: every 20 ft for the long hand, every 200 ft for the short one, every 2000 ft for
    // the ten-thousands pointer
    const std::vector<double> marks = marksOnCircle(gaFace, pivot, 53, whiteInk);
    const auto hundreds = dialScale(marks, 0, steps(0, 980, 20), 1000);
    const auto thousands = dialScale(marks, 0, steps(0, 9800, 200), 10000);
    const auto tenThousands = dialScale(marks, 0, steps(0, 98000, 2000), 100000);
    ASSERT_TRUE(hundreds && thousands && tenThousands) << describeMarks(marks);
    const auto radius = [&](PanelPoint p) { return std::hypot(p.x - pivot.x, p.y - pivot.y); };
    for (size_t k = 0; k < std::size(gaStates); ++k) {
        if (!gaStates[k].readAltimeter)
            continue;
        const double altitude = gaStates[k].altitude;
        SCOPED_TRACE(testing::Message() << altitude << " ft");
        const PanelPicture& picture = pictures[gaName(k)];
        const auto pointer =
            litDirection(picture, gaNeedlesElsewhere, pivot, 40,
                         [&](PanelPoint p) { return radius(p) > 48 && radius(p) < 59; });
        ASSERT_TRUE(pointer) << "no ten-thousands pointer";
        const auto clearOfPointer = [&](PanelPoint p) { return offRay(pivot, p, *pointer) > 2.5; };
        const auto longHand =
            litDirection(picture, gaNeedlesElsewhere, pivot, 40, [&](PanelPoint p) {
                return radius(p) > 39.5 && radius(p) < 44.5 && clearOfPointer(p);
            });
        const auto shortHand =
            broadHandDirection(picture, gaNeedlesElsewhere, pivot, 2.9, [&](PanelPoint p) {
                return radius(p) > 19 && radius(p) < 28 && clearOfPointer(p);
            });
        ASSERT_TRUE(longHand && shortHand) << "the hands";
        expectReads(*hundreds, std::fmod(altitude, 1000), *longHand, "long hand");
        expectReads(*thousands, std::fmod(altitude, 10000), *shortHand, "short hand");
        expectReads(*tenThousands, altitude, *pointer, "ten-thousands pointer");
    }
}

// The GA vertical-speed face's marks clockwise from zero at 9 o'clock: climbs clockwise and
// descents anticlockwise, a mark every 100 ft/min to 2000, then at 2500, 3000 and 3500 either
// way; the stop pin at 3 o'clock is no mark.
std::optional<PrintedScale> gaVerticalSpeedMarks(const PanelPicture& face, PanelPoint pivot,
                                                 std::string& found) {
    const std::vector<double> marks = marksOnCircle(face, pivot, 55, whiteInk);
    found = describeMarks(marks);
    return dialScale(marks, 270,
                     joined(steps(0, 2000, 100), steps(2500, 3500, 500), steps(-3500, -2500, 500),
                            steps(-2000, -100, 100)));
}

// The GA vertical-speed needle's direction, clockwise from 12.
std::optional<double> gaVerticalSpeedNeedle(const PanelPicture& picture,
                                            const PanelPicture& elsewhere, PanelPoint pivot) {
    const auto line = needleLine(picture, elsewhere, pivot, 40, [&](PanelPoint p) {
        const double r = std::hypot(p.x - pivot.x, p.y - pivot.y);
        return r > 15 && r < 45;
    });
    if (!line)
        return std::nullopt;
    return angleAtRadius(*line, pivot, 55);
}

TEST_F(Readability, GaVerticalSpeedNeedleReadsItsRate) {
    ASSERT_TRUE(rendered) << renderError;
    const PanelPoint pivot{387, 82};
    std::string found;
    const auto turn = gaVerticalSpeedMarks(gaFace, pivot, found);
    ASSERT_TRUE(turn) << found;
    // the same marks in increasing value: the descents lie anticlockwise of zero
    std::vector<std::pair<double, double>> byValue;
    for (size_t i = 0; i < turn->values.size(); ++i) {
        const double v = turn->values[i], a = turn->places[i];
        byValue.push_back({v, v < 0 ? a - 360 : a});
    }
    std::sort(byValue.begin(), byValue.end());
    PrintedScale scale;
    for (const auto& [v, a] : byValue) {
        scale.values.push_back(v);
        scale.places.push_back(a);
    }
    for (size_t k = 0; k < std::size(gaStates); ++k) {
        const auto needle = gaVerticalSpeedNeedle(pictures[gaName(k)], gaNeedlesElsewhere, pivot);
        ASSERT_TRUE(needle) << "no vertical-speed needle at " << gaStates[k].verticalSpeed;
        expectReads(scale, gaStates[k].verticalSpeed, *needle, "GA vertical speed");
    }
}

// Beyond the last marks a climb and a descent meet the stop pin from either side: each needle
// stands past its own 3500 mark and short of the point halfway to the other's, where the pin is,
// by at least a degree and a half.
TEST_F(Readability, GaVerticalSpeedPeggedClimbAndDescentReadApart) {
    ASSERT_TRUE(rendered) << renderError;
    const PanelPoint pivot{387, 82};
    std::string found;
    const auto turn = gaVerticalSpeedMarks(gaFace, pivot, found);
    ASSERT_TRUE(turn) << found;
    const auto placeOf = [&](double value) {
        const auto at = std::find(turn->values.begin(), turn->values.end(), value);
        return turn->places[at - turn->values.begin()];
    };
    const double climbMark = placeOf(3500), descentMark = placeOf(-3500);
    const double pin = (climbMark + descentMark) / 2;
    for (const auto& [name, climbing] :
         {std::pair{"ga-climb-pegged", true}, std::pair{"ga-descent-pegged", false}}) {
        SCOPED_TRACE(name);
        const auto needle = gaVerticalSpeedNeedle(pictures[name], gaNeedlesElsewhere, pivot);
        ASSERT_TRUE(needle);
        // on the face's clockwise count from zero at 9 o'clock
        const double place = placeOf(0) + std::fmod(*needle - placeOf(0) + 720, 360);
        if (climbing) {
            EXPECT_GT(place, climbMark);
            EXPECT_LT(place, pin - 1.5);
        } else {
            EXPECT_GT(place, pin + 1.5);
            EXPECT_LT(place, descentMark);
        }
    }
    EXPECT_NE(pictures["ga-climb-pegged"].image.pixels, pictures["ga-descent-pegged"].image.pixels);
}

bool orange(Rgba c) {
    return c.r > 180 && c.g > 80 && c.g < 200 && c.b < 100;
}

// The mean direction of the pixels of a colour that `keep` accepts, clockwise from 12.
template <typename Colour, typename Keep>
std::optional<double> colourDirection(const PanelPicture& picture, PanelPoint pivot,
                                      Colour isColour, Keep keep) {
    double sx = 0, sy = 0;
    int count = 0;
    picture.forEachPixel(pivot.x - 60, pivot.y - 60, pivot.x + 60, pivot.y + 60,
                         [&](PanelPoint p, Rgba c) {
                             if (!isColour(c) || !keep(p))
                                 return;
                             const double a = clockwise(pivot, p) * std::numbers::pi / 180;
                             sx += std::sin(a);
                             sy += std::cos(a);
                             ++count;
                         });
    if (count < 4)
        return std::nullopt;
    const double a = std::atan2(sx, sy) * 180 / std::numbers::pi;
    return a < 0 ? a + 360 : a;
}

template <typename Keep>
std::optional<double> orangeDirection(const PanelPicture& picture, PanelPoint pivot, Keep keep) {
    return colourDirection(picture, pivot, orange, keep);
}

TEST_F(Readability, GaHeadingCardReadsItsHeadingUnderTheLubberLine) {
    ASSERT_TRUE(rendered) << renderError;
    const PanelPoint pivot{233, 84};
    for (size_t k = 0; k < std::size(gaStates); ++k) {
        const double heading = gaStates[k].heading;
        const PanelPicture& picture = pictures[gaName(k)];
        const auto radius = [&](PanelPoint p) { return std::hypot(p.x - pivot.x, p.y - pivot.y); };
        // the pointer: the orange lubber mark at the top of the fixed overlay
        const auto lubber = orangeDirection(picture, pivot, [&](PanelPoint p) {
            return radius(p) > 47 && radius(p) < 58 &&
                   std::abs(angleBetween(clockwise(pivot, p), 0)) < 20;
        });
        // the card's orange N, at the card's zero
        const auto north = orangeDirection(
            picture, pivot, [&](PanelPoint p) { return radius(p) > 31 && radius(p) < 46; });
        ASSERT_TRUE(lubber && north) << "heading " << heading;
        // the card's marks every 5 degrees, named by their place from the N; the lubber line
        // covers the marks under it, so the reading lies between the nearest marks each side
        std::optional<double> before, after;
        double beforeValue = 0, afterValue = 0;
        for (double mark : marksOnCircle(picture, pivot, 53, whiteInk)) {
            const double offset = angleBetween(mark, *lubber);
            const double value = 5 * std::round(angleBetween(mark, *north) / 5);
            if (offset < 0 && (!before || offset > angleBetween(*before, *lubber))) {
                before = mark;
                beforeValue = value;
            }
            if (offset > 0 && (!after || offset < angleBetween(*after, *lubber))) {
                after = mark;
                afterValue = value;
            }
        }
        ASSERT_TRUE(before && after) << "heading " << heading << ": no card marks";
        const double span = angleBetween(*after, *before);
        const double reading = beforeValue + angleBetween(*lubber, *before) / span *
                                                 std::fmod(afterValue - beforeValue + 360, 360);
        EXPECT_LE(std::abs(angleBetween(reading, heading)), 2.5)
            << "heading " << heading << " reads " << reading << " under the lubber line";
    }
}

// ---- the GA attitude indicator -----------------------------------------------------------------

// The weighted height of the pixels in the box that `ink` picks, with how many there are.
template <typename Ink>
std::pair<double, int> heightOf(const PanelPicture& picture, double x0, double y0, double x1,
                                double y1, Ink ink) {
    double sum = 0;
    int count = 0;
    picture.forEachPixel(x0, y0, x1, y1, [&](PanelPoint p, Rgba c) {
        if (ink(c)) {
            sum += p.y;
            ++count;
        }
    });
    return {count ? sum / count : 0, count};
}

bool orange(Rgba c);

TEST_F(Readability, GaAircraftSymbolMeetsThePitchLinesItFlies) {
    ASSERT_TRUE(rendered) << renderError;
    // the wings' middle, the reference the pilot holds against the horizon
    const PanelPicture& level = pictures["ga-face-a"];
    const auto [wings, wingPixels] = heightOf(level, 208, 215, 221, 240, orange);
    ASSERT_GT(wingPixels, 0) << "no wing";
    // between the wings, clear of the centre pointer, the horizon in level flight and the 10
    // degree lines at 10 degrees of pitch either way: a white line 24 units long
    const auto white = [](Rgba c) { return whiteInk(c) > 200; };
    const std::pair<const char*, const PanelPicture*> attitudes[] = {
        {"level flight", &level},
        {"10 degrees nose up", &pictures["ga-pitch-10"]},
        {"10 degrees nose down", &pictures["ga-pitch--10"]},
    };
    for (const auto& [name, picture] : attitudes) {
        const auto [left, leftCount] = heightOf(*picture, 225, wings - 4, 231, wings + 4, white);
        const auto [right, rightCount] = heightOf(*picture, 241, wings - 4, 247, wings + 4, white);
        ASSERT_GT(leftCount, 0) << name << ": the line is hidden left of the pointer";
        ASSERT_GT(rightCount, 0) << name << ": the line is hidden right of the pointer";
        EXPECT_LE(std::abs((left + right) / 2 - wings), 0.25)
            << name << ": the line lies at " << (left + right) / 2 << ", the wings at " << wings;
    }
}

bool yellow(Rgba c) {
    return c.r > 180 && c.g > 150 && c.b < 90;
}

// The Glass symbol's wings on the ladder's horizon in level flight, which shows left of them.
TEST_F(Readability, GlassAircraftSymbolSitsOnTheHorizonInLevelFlight) {
    ASSERT_TRUE(rendered) << renderError;
    const PanelPicture& level = pictures["glass-face-a"];
    const auto [wings, wingPixels] = heightOf(level, 205, 90, 222, 102, yellow);
    const auto [horizon, horizonPixels] =
        heightOf(level, 188, 90, 200, 102, [](Rgba c) { return whiteInk(c) > 200; });
    ASSERT_GT(wingPixels, 0) << "no wing";
    ASSERT_GT(horizonPixels, 0) << "no horizon";
    EXPECT_LE(std::abs(wings - horizon), 0.25)
        << "the wings stand at " << wings << ", the horizon at " << horizon;
}

// The bank scale over the Glass attitude display marks 0, 10, 20, 30, 45 and 60 degrees either
// way, each where a bank of that much puts the roll pointer.
TEST_F(Readability, GlassBankScaleMarksEveryStandardBankTo60Degrees) {
    ASSERT_TRUE(rendered) << renderError;
    std::vector<double> marks;
    for (double mark : marksOnCircle(glassFace, {239, 96}, 66.5, whiteInk))
        if (std::abs(angleBetween(mark, 0)) < 70)
            marks.push_back(angleBetween(mark, 0));
    std::sort(marks.begin(), marks.end());
    const std::vector<double> banks = {-60, -45, -30, -20, -10, 0, 10, 20, 30, 45, 60};
    ASSERT_EQ(marks.size(), banks.size()) << describeMarks(marks);
    for (size_t i = 0; i < banks.size(); ++i)
        EXPECT_LE(std::abs(marks[i] - banks[i]), 1.0) << "the mark for " << banks[i] << " degrees";
}

bool cyan(Rgba c) {
    return c.b > 150 && c.g > 120 && c.r < 110;
}

// Set on the heading, or a few degrees off it, the heading bug stays apart from the lubber index
// over it: each is found by its own colour where it should be, the lubber index on the heading
// within a degree, the bug within 2 degrees of its setting (what the index covers of it pushes
// the rest outward: the bug is some 11 degrees wide).
TEST_F(Readability, GaHeadingBugStaysApartFromTheLubberLineNearTheHeading) {
    ASSERT_TRUE(rendered) << renderError;
    const PanelPoint pivot{233, 84};
    const auto radius = [&](PanelPoint p) { return std::hypot(p.x - pivot.x, p.y - pivot.y); };
    for (const double offset : bugOffsets) {
        SCOPED_TRACE(testing::Message() << "the bug " << offset << " degrees off the heading");
        const PanelPicture& picture = pictures[bugName(offset)];
        const auto rim = [&](PanelPoint p) {
            return radius(p) > 47 && radius(p) < 58 &&
                   std::abs(angleBetween(clockwise(pivot, p), 0)) < 20;
        };
        const auto lubber = orangeDirection(picture, pivot, rim);
        const auto bug = colourDirection(picture, pivot, cyan, rim);
        ASSERT_TRUE(lubber) << "no lubber index";
        ASSERT_TRUE(bug) << "no heading bug";
        EXPECT_LE(std::abs(angleBetween(*lubber, 0)), 1.0) << "the lubber index at " << *lubber;
        EXPECT_LE(std::abs(angleBetween(*bug, offset)), 2.0) << "the bug at " << *bug;
    }
}

// ---- the Glass vertical speed -------------------------------------------------------------------

struct WindowMark {
    PanelPoint centre;          // weighted by its ink
    double left = 0, right = 0; // its pixels' extent across
    std::vector<PanelPoint> pixels;
};

// The marks printed in the scale's window (351 to 367 across, 46 to 143 up): groups of touching
// white pixels (a slanting mark's pixels touch at their corners), in increasing height.
std::vector<WindowMark> windowMarks(const PanelPicture& face) {
    const Image& image = face.image;
    std::vector<char> ink(image.pixels.size(), 0);
    face.forEachPanelPixel([&](PanelPoint p, size_t i) {
        ink[i] =
            p.x > 351 && p.x < 367 && p.y > 46 && p.y < 143 && whiteInk(image.pixels[i]) >= 100;
    });
    std::vector<WindowMark> marks;
    for (const std::vector<size_t>& group : touchingGroups(image, ink)) {
        WindowMark mark;
        mark.left = 1e9;
        mark.right = -1e9;
        double weight = 0, sx = 0, sy = 0;
        for (const size_t i : group) {
            const PanelPoint p =
                face.centreOf(static_cast<int>(i % image.width), static_cast<int>(i / image.width));
            const double w = whiteInk(image.pixels[i]);
            weight += w;
            sx += w * p.x;
            sy += w * p.y;
            mark.left = std::min(mark.left, p.x - 0.5);
            mark.right = std::max(mark.right, p.x + 0.5);
            mark.pixels.push_back(p);
        }
        mark.centre = {sx / weight, sy / weight};
        marks.push_back(mark);
    }
    std::sort(marks.begin(), marks.end(),
              [](const WindowMark& a, const WindowMark& b) { return a.centre.y < b.centre.y; });
    return marks;
}

// The Glass needle is read as a pilot reads it against marks that lie along its own path: by
// which two marks it passes between, and how near it passes each (its distance from each mark's
// centre, across the needle), to a sixth of the graduation there. No reading column is assumed:
// at a printed rate the needle lies along its mark, every pixel of the mark within 1.5 units of
// its centre line, so that a steep needle reads as truly as a level one wherever one looks.
TEST_F(Readability, GlassVerticalSpeedNeedleReadsItsRate) {
    ASSERT_TRUE(rendered) << renderError;
    // zero is the widest mark; above it .5, 1, 2, 4 and 6 thousand ft/min, below the same
    const std::vector<WindowMark> marks = windowMarks(glassFace);
    ASSERT_FALSE(marks.empty());
    const auto width = [](const WindowMark& mark) { return mark.right - mark.left; };
    size_t zero = 0;
    for (size_t i = 0; i < marks.size(); ++i)
        if (width(marks[i]) > width(marks[zero]))
            zero = i;
    const std::vector<double> up = {0.5, 1, 2, 4, 6};
    std::ostringstream found;
    for (const WindowMark& mark : marks)
        found << " (" << mark.centre.x << ", " << mark.centre.y << ")";
    ASSERT_EQ(zero, up.size()) << marks.size() << " marks, the widest is number " << zero << ":"
                               << found.str();
    ASSERT_EQ(marks.size(), 2 * up.size() + 1) << found.str();
    std::vector<double> values;
    double rightmostStart = -1e9;
    for (size_t i = 0; i < marks.size(); ++i) {
        values.push_back(1000 * (i < zero ? -up[zero - 1 - i] : i == zero ? 0 : up[i - zero - 1]));
        rightmostStart = std::max(rightmostStart, marks[i].left);
    }
    for (size_t k = 0; k < std::size(glassStates); ++k) {
        const double rate = glassStates[k].verticalSpeed;
        SCOPED_TRACE(testing::Message() << "Glass vertical speed " << rate);
        const auto line =
            needleLine(pictures[glassName(k)], glassFace, {375, 93}, 60, [](PanelPoint p) {
                return p.x > 351 && p.x < 367 && p.y > 46 && p.y < 143;
            });
        ASSERT_TRUE(line) << "no needle";
        EXPECT_LT(line->leftmost, rightmostStart)
            << "the needle ends at x " << line->leftmost << ", short of some of its marks";
        // each mark's distance across the needle, positive above it
        std::vector<double> across;
        for (const WindowMark& mark : marks)
            across.push_back(line->dx * (mark.centre.y - line->through.y) -
                             line->dy * (mark.centre.x - line->through.x));
        const double sign = line->dx < 0 ? -1 : 1; // the needle runs left from its pivot
        // between the two marks it passes, or just beyond an end mark, read from the last two
        std::optional<size_t> interval;
        for (size_t i = 0; i + 1 < marks.size(); ++i)
            if (sign * across[i] <= 0 && sign * across[i + 1] >= 0)
                interval = i;
        if (!interval)
            interval = sign * across[0] > 0 ? 0 : marks.size() - 2;
        const size_t i = *interval;
        const double below = sign * across[i], above = sign * across[i + 1];
        const double graduation = values[i + 1] - values[i];
        const double reading = values[i] - below / (above - below) * graduation;
        EXPECT_LE(std::abs(reading - rate), graduation / 6)
            << "the needle reads " << reading << " between marks " << graduation << " apart";
        const auto printed = std::find(values.begin(), values.end(), rate);
        if (printed != values.end() && rate != 0) {
            double farthest = 0;
            for (const PanelPoint& p : marks[printed - values.begin()].pixels)
                farthest = std::max(farthest, std::abs(line->dx * (p.y - line->through.y) -
                                                       line->dy * (p.x - line->through.x)));
            EXPECT_LE(farthest, 1.5) << "its mark's pixels lie up to " << farthest
                                     << " across the needle: the needle does not lie along it";
        }
    }
}

// The labels beside the window (from x 369) stand apart: at least one blank row between any two.
TEST_F(Readability, GlassVerticalSpeedLabelsStandApart) {
    ASSERT_TRUE(rendered) << renderError;
    std::vector<std::pair<double, double>> runs; // label bottoms and tops
    bool inLabel = false;
    for (double y = 46.5; y < 143; ++y) {
        bool inked = false;
        for (double x = 369.5; x < 374; ++x) {
            Rgba c;
            inked = inked || (glassFace.pixel(x, y, c) && whiteInk(c) > 150);
        }
        if (inked && !inLabel)
            runs.push_back({y - 0.5, y + 0.5});
        if (inked)
            runs.back().second = y + 0.5;
        inLabel = inked;
    }
    ASSERT_EQ(runs.size(), 6u) << "the labels 6, 2 and 1 either side of zero";
    for (size_t i = 0; i + 1 < runs.size(); ++i)
        EXPECT_GE(runs[i + 1].first - runs[i].second, 2) << "labels " << i << " and " << i + 1;
}

// ---- the Glass counters -------------------------------------------------------------------------

// The counters' glyphs as the atlas picture holds them: digit d in the strip's cell at s 516 to
// 522, t 398 + 12 d to 410 + 12 d; each a 6 x 12 block of coverage from the top row down.
using Glyph = std::array<double, 72>;

bool readStripGlyphs(std::array<Glyph, 10>& glyphs, std::string& error) {
    Image atlas;
    if (!readPng(LUMORA_ATLAS_PNG, atlas, error))
        return false;
    if (atlas.width != 1024 || atlas.height != 1024) {
        error = "the atlas picture is not 1024 x 1024";
        return false;
    }
    for (int d = 0; d < 10; ++d)
        for (int row = 0; row < 12; ++row)
            for (int column = 0; column < 6; ++column) {
                const int t = 398 + 12 * d + 11 - row; // rows from the top of the cell
                glyphs[d][row * 6 + column] = atlas.at(516 + column, 1023 - t).a / 255.0;
            }
    return true;
}

// The digit a 6 x 12 cell of the panel shows (its bottom-left corner at x, y), or a blank.
char readCell(const PanelPicture& picture, double x, double y, const std::array<Glyph, 10>& glyphs,
              double ink) {
    Glyph seen{};
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < 6; ++column) {
            Rgba c;
            if (picture.pixel(x + column + 0.5, y + 11.5 - row, c))
                seen[row * 6 + column] = luma(c) / ink;
        }
    double best = 0;
    for (double v : seen)
        best += v * v; // against a blank cell
    char shown = ' ';
    for (int d = 0; d < 10; ++d) {
        double distance = 0;
        for (size_t i = 0; i < seen.size(); ++i)
            distance += (seen[i] - glyphs[d][i]) * (seen[i] - glyphs[d][i]);
        if (distance < best) {
            best = distance;
            shown = static_cast<char>('0' + d);
        }
    }
    return shown;
}

// What the counters show for a whole value: the airspeed's hundreds only from 100 kt, its tens
// always; the altitude's ten-thousands from 10,000 ft, its thousands from 1,000 ft, its hundreds
// and tens always.
std::string expectedAirspeed(int knots) {
    std::string text = {char('0' + knots / 100 % 10), char('0' + knots / 10 % 10),
                        char('0' + knots % 10)};
    if (knots < 100)
        text[0] = ' ';
    return text;
}

std::string expectedAltitude(int feet) {
    std::string text = {char('0' + feet / 10000 % 10), char('0' + feet / 1000 % 10),
                        char('0' + feet / 100 % 10), char('0' + feet / 10 % 10)};
    if (feet < 10000)
        text[0] = ' ';
    if (feet < 1000)
        text[1] = ' ';
    return text;
}

TEST_F(Readability, GlassCountersShowTheirValuesInDigitsThePilotReads) {
    ASSERT_TRUE(rendered) << renderError;
    std::array<Glyph, 10> glyphs;
    std::string error;
    ASSERT_TRUE(readStripGlyphs(glyphs, error)) << error;
    // the figures' white as drawn: the brightest pixel of the readouts at 888 kt would do, but
    // the face's own white is the same ink
    double ink = 0;
    glassFace.forEachPixel(145, 81, 172, 108,
                           [&](PanelPoint, Rgba c) { ink = std::max(ink, luma(c)); });
    ASSERT_GT(ink, 200);
    for (size_t k = 0; k < std::size(glassStates); ++k) {
        const PanelPicture& picture = pictures[glassName(k)];
        const int knots = static_cast<int>(glassStates[k].airspeed);
        const int feet = static_cast<int>(glassStates[k].altitude);
        // the cells the counters fill: hundreds, tens and the ones drum's middle cell;
        // ten-thousands, thousands, hundreds and the tens-of-feet drum's middle cell
        const std::string speed = {readCell(picture, 148, 88, glyphs, ink),
                                   readCell(picture, 155, 88, glyphs, ink),
                                   readCell(picture, 162, 88, glyphs, ink)};
        const std::string altitude = {
            readCell(picture, 312, 89, glyphs, ink), readCell(picture, 319, 89, glyphs, ink),
            readCell(picture, 326, 89, glyphs, ink), readCell(picture, 333, 89, glyphs, ink)};
        EXPECT_EQ(speed, expectedAirspeed(knots)) << knots << " kt";
        EXPECT_EQ(altitude, expectedAltitude(feet)) << feet << " ft (the last 0 is printed)";
    }
}

// ---- the Glass attitude display's edges ---------------------------------------------------------

// The attitude picture is clipped to a scissor box whose window-pixel edges are truncated; the
// face over it must cover whatever the box leaves out, at every scale: no pixel of the display
// (panel 183 to 295 across, 32 to 162 up) shows the scene behind the panel.
TEST(GlassAttitudeDisplay, ShowsNoSceneAtAnyScale) {
    std::vector<Moment> moments;
    const std::vector<Setting> banked = {{"sim/flightmodel/position/phi", 30},
                                         {"sim/flightmodel/position/theta", 5}};
    // from 1.0 down to 0.6, then up in steps to 2.0
    moments.push_back({"1.0", Panel::glass, banked});
    moments.push_back({"0.6",
                       Panel::glass,
                       banked,
                       {"sim/view/lumora_panel_smaller", "sim/view/lumora_panel_smaller"}});
    for (const char* scale : {"0.8", "1.0 again", "1.2", "1.4", "1.6", "1.8", "2.0"})
        moments.push_back({scale, Panel::glass, banked, {"sim/view/lumora_panel_larger"}});
    std::map<std::string, PanelPicture> pictures;
    std::string error;
    ASSERT_TRUE(renderMoments(moments, LUMORA_READABILITY_OUT, pictures, error)) << error;
    for (const auto& [name, scale] : std::vector<std::pair<std::string, double>>{{"0.6", 0.6},
                                                                                 {"0.8", 0.8},
                                                                                 {"1.0", 1.0},
                                                                                 {"1.2", 1.2},
                                                                                 {"1.4", 1.4},
                                                                                 {"1.6", 1.6},
                                                                                 {"1.8", 1.8},
                                                                                 {"2.0", 2.0}}) {
        const Image& screen = pictures[name].image;
        int scene = 0;
        const int x0 = static_cast<int>(std::ceil(183 * scale)),
                  x1 = static_cast<int>(std::floor(295 * scale));
        const int y0 = static_cast<int>(std::ceil(32 * scale)),
                  y1 = static_cast<int>(std::floor(162 * scale));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgba shown = screen.at(x, screen.height - 1 - y);
                scene += shown == sceneColour(y, screen.height, false);
            }
        EXPECT_EQ(scene, 0) << "at scale " << name << ", pixels of the scene show in the display";
    }
}

} // namespace
} // namespace sim::test
