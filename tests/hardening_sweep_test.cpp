// Any value the simulator can hand over draws a sound frame: every one of the 31 sampled values
// set to NaN, the infinities, the float extremes, values beyond 32-bit integers, -0.0, the
// smallest subnormal and a few ordinary values, one field at a time and all together, with a GA
// and a Glass frame drawn at each. A frame is sound when it is well formed (no stray vertex, no
// open primitive), bounded, leaves the matrix stack balanced and the scissor test off, and every
// glyph it draws is a cell of its font. Run under the sanitizer build, any undefined conversion or
// overflow on the way aborts the test.
#include "host/simulator_datarefs.h"
#include "plugin/render/atlas_regions.h"
#include "tests/support/host_session.h"
#include "tests/support/reference_interface.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Field {
    const char* dataref;
    float ordinary; // the value the field holds while another one is swept
};

// The 31 sampled datarefs with an ordinary flight around them.
const Field fields[] = {
    {"sim/cockpit/electrical/cockpit_lights_on", 0},
    {"sim/graphics/view/view_type", 1017},
    {"sim/aircraft/view/acf_Vno", 129},
    {"sim/aircraft/view/acf_Vfe", 85},
    {"sim/aircraft/view/acf_Vne", 163},
    {"sim/cockpit2/annunciators/stall_warning", 0},
    {"sim/cockpit2/gauges/indicators/airspeed_kts_pilot", 112.5f},
    {"sim/cockpit2/gauges/indicators/vvi_fpm_pilot", 650},
    {"sim/flightmodel/position/magpsi", 271.5f},
    {"sim/flightmodel/misc/h_ind", 4491},
    {"sim/cockpit2/autopilot/heading_dial_deg_mag_pilot", 280},
    {"sim/flightmodel/position/theta", 3.5f},
    {"sim/flightmodel/position/phi", -12},
    {"sim/cockpit2/controls/parking_brake_ratio", 0},
    {"sim/cockpit2/radios/indicators/outer_marker_lit", 0},
    {"sim/cockpit2/radios/indicators/middle_marker_lit", 1},
    {"sim/cockpit2/radios/indicators/inner_marker_lit", 0},
    {"sim/flightmodel/misc/turnrate_roll2", 8},
    {"sim/flightmodel/misc/slip", 1.5f},
    {"sim/cockpit2/radios/actuators/nav1_course_deg_mag_pilot", 265},
    {"sim/cockpit2/radios/actuators/nav1_obs_deg_mag_pilot", 266},
    {"sim/cockpit2/radios/indicators/nav1_hdef_dots_pilot", -0.7f},
    {"sim/cockpit2/radios/indicators/nav1_vdef_dots_pilot", 0.4f},
    {"sim/cockpit2/radios/indicators/nav1_has_dme", 1},
    {"sim/cockpit2/radios/indicators/nav1_dme_distance_nm", 7.3f},
    {"sim/cockpit2/radios/indicators/nav1_dme_time_min", 3.9f},
    {"sim/flightmodel2/gear/deploy_ratio", 0.5f},
    {"sim/cockpit2/gauges/actuators/barometer_setting_in_hg_pilot", 29.92f},
    {"sim/cockpit2/autopilot/flight_director_mode", 2},
    {"sim/cockpit2/autopilot/flight_director_pitch_deg", 4},
    {"sim/cockpit2/autopilot/flight_director_roll_deg", -9},
};
static_assert(std::size(fields) == 31);

// One swept value: what a float field gets and what an integer field gets.
struct Extreme {
    const char* name;
    float asFloat;
    int asInt;
};

void PrintTo(const Extreme& extreme, std::ostream* out) {
    *out << extreme.name;
}

constexpr float twoTo31 = 2147483648.0f;

const Extreme extremes[] = {
    {"NaN", std::numeric_limits<float>::quiet_NaN(), 0},
    {"PlusInfinity", std::numeric_limits<float>::infinity(), INT_MAX},
    {"MinusInfinity", -std::numeric_limits<float>::infinity(), INT_MIN},
    {"PlusFltMax", FLT_MAX, INT_MAX},
    {"MinusFltMax", -FLT_MAX, INT_MIN},
    {"PlusTwoTo31", twoTo31, INT_MAX},
    {"MinusTwoTo31", -twoTo31, INT_MIN},
    {"PlusBillion", 1e9f, 1000000000},
    {"MinusBillion", -1e9f, -1000000000},
    {"MinusZero", -0.0f, -1},
    {"SmallestSubnormal", std::numeric_limits<float>::denorm_min(), 1},
    {"Zero", 0.0f, 0},
    {"One", 1.0f, 1},
    {"MinusOne", -1.0f, -1},
    {"Ordinary", 123.4567f, 7},
    {"NearCarry", 99999.99f, 1024},
};

// An int dataref takes the integer, a float or array dataref the float, as the simulator types it.
void setField(const Field& field, float asFloat, int asInt) {
    const simhost::SimulatorDataref* published = simhost::findSimulatorDataref(field.dataref);
    ASSERT_NE(published, nullptr) << field.dataref << " is not published by the simulator";
    simhost::setDataref(field.dataref, published->type == simhost::DatarefType::Int
                                           ? static_cast<double>(asInt)
                                           : static_cast<double>(asFloat));
}

void setOrdinaryFlight() {
    for (const Field& field : fields) {
        setField(field, field.ordinary, static_cast<int>(field.ordinary));
    }
}

// A glyph font or the counters' strip, as the region catalogue lays it out.
struct GlyphStrip {
    AtlasRegionId id;
    bool rolls; // a drum or rolling cell: any t inside the painted strip
};

const GlyphStrip glyphStrips[] = {
    {regionBaroFont, false},  {regionSmallFont, false},   {regionMediumFont, false},
    {regionDigitStrip, true}, {regionAltitudeDrum, true},
};

// A textured quad is a glyph of a strip when it is as wide as the strip's cell and starts in its
// column; it must then show one whole cell (a font) or lie inside the painted strip (a drum).
std::string checkGlyph(const simhost::Quad& quad) {
    for (const GlyphStrip& strip : glyphStrips) {
        const AtlasRegion& r = atlasRegions[strip.id];
        const int cellWidth = r.s1 - r.s0;
        const int lastS0 = r.s0 + r.stepS * (r.cells - 1);
        if (quad.s1 - quad.s0 != cellWidth || quad.s0 < r.s0 || quad.s0 > lastS0) {
            continue;
        }
        std::ostringstream where;
        where << r.name << " quad at s " << quad.s0 << ".." << quad.s1 << ", t " << quad.t0 << ".."
              << quad.t1;
        if (strip.rolls) {
            const double lowest = r.t0 - r.paintBelow;
            const double highest = r.t1 + r.stepT * (r.cells - 1) + r.paintAbove;
            if (!(quad.t0 >= lowest && quad.t1 <= highest && quad.t1 > quad.t0)) {
                return where.str() + " leaves the strip";
            }
            return {};
        }
        for (int k = 0; k < r.cells; ++k) {
            if (quad.s0 == r.s0 + k * r.stepS && quad.t0 == r.t0 + k * r.stepT &&
                quad.t1 == r.t1 + k * r.stepT) {
                return {};
            }
        }
        return where.str() + " is no cell of its font";
    }
    return {};
}

void expectSoundFrame(const simhost::DrawRecords& frame) {
    EXPECT_TRUE(frame.problems.empty()) << frame.problems.front();
    EXPECT_EQ(frame.matrixDepth, 0);
    EXPECT_GE(frame.lowestMatrixDepth, 0);
    EXPECT_FALSE(frame.isEnabled(GL_SCISSOR_TEST));
    // The busiest ordinary frame draws about a hundred quads and thirty lines.
    EXPECT_LT(frame.quads.size(), 400u);
    EXPECT_LT(frame.lines.size(), 100u);
    for (const simhost::Quad& quad : frame.quads) {
        if (quad.textured) {
            const std::string problem = checkGlyph(quad);
            EXPECT_TRUE(problem.empty()) << problem;
        }
    }
}

class ExtremeValueSweep : public ::testing::TestWithParam<Extreme> {
protected:
    void SetUp() override { session.startPastTheSplash(); }

    // A GA frame, then a Glass frame; the select command switches between them.
    void drawBothPanels() {
        for (const char* panel : {"GA", "Glass"}) {
            SCOPED_TRACE(panel);
            expectSoundFrame(session.frame());
            session.press(reference::command::select);
        }
    }

    hosttest::HostSession session;
};

TEST_P(ExtremeValueSweep, OneFieldAtATimeThenAllTogether) {
    const Extreme& extreme = GetParam();
    for (const Field& field : fields) {
        SCOPED_TRACE(field.dataref);
        setOrdinaryFlight();
        setField(field, extreme.asFloat, extreme.asInt);
        drawBothPanels();
    }
    SCOPED_TRACE("all together, shown in every view");
    session.press(reference::command::forceOn);
    for (const Field& field : fields) {
        setField(field, extreme.asFloat, extreme.asInt);
    }
    drawBothPanels();
    // At every scale and opacity the ladders reach.
    for (int step = 0; step < 8; ++step) {
        session.press(step < 4 ? reference::command::larger : reference::command::smaller);
        session.press(reference::command::transparency);
        drawBothPanels();
    }
}

INSTANTIATE_TEST_SUITE_P(Hardening, ExtremeValueSweep, ::testing::ValuesIn(extremes),
                         [](const ::testing::TestParamInfo<Extreme>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
