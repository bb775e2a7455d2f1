// The Glass panel in the test host: the panel fixture's module, shown and past the splash,
// switched to Glass with the select command. frame() draws one frame and reads it back. At
// scale 1 with the panel origin at (0, 0) screen pixels are panel units.
#pragma once

#include "host/draw_records.h"
#include "host/sim_host.h"
#include "tests/support/panel_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace glasstest {

class GlassFrame : public paneltest::PanelTest {
protected:
    void SetUp() override {
        paneltest::PanelTest::SetUp();
        press(paneltest::command::select);
    }

    simhost::DrawRecords frame() {
        simhost::DrawRecords records = drawFrame();
        EXPECT_TRUE(records.problems.empty()) << records.problems.front();
        return records;
    }

    static void set(const std::string& name, float value) { simhost::setFloat(name, value); }
    static void setInt(const std::string& name, int value) { simhost::setInt(name, value); }
};

// Datarefs by their field names.
inline const char* const airspeed = paneltest::ref::airspeedKts;
inline const char* const altitude = paneltest::ref::altitudeFt;
inline const char* const verticalSpeed = paneltest::ref::verticalSpeedFpm;
inline const char* const heading = paneltest::ref::headingMag;
inline const char* const cockpitLights = paneltest::ref::cockpitLights;

// ---- reading digit fonts back -------------------------------------------------------------------

struct Font {
    double s0, s1;       // glyph column
    double firstT, step; // cell of '0' starts at firstT; digit k at firstT + k * step
    double cellHeight;
    double quadWidth, quadHeight, advance;
};

inline constexpr Font smallFont = {564, 567, 480, 6, 5, 3, 5, 4};
inline constexpr Font mediumFont = {240, 245, 460, 9, 9, 5, 9, 6};

// One glyph quad: its digit, or -1 when the quad is not a well-formed cell of the font.
inline int glyphDigit(const Font& font, const simhost::Quad& quad) {
    // The quad's corners are single-precision sums, so its size is exact only to rounding.
    if (quad.s0 != font.s0 || quad.s1 != font.s1 || quad.t1 - quad.t0 != font.cellHeight ||
        std::fabs(quad.right() - quad.left() - font.quadWidth) > 1e-4 ||
        std::fabs(quad.top() - quad.bottom() - font.quadHeight) > 1e-4) {
        return -1;
    }
    const double k = (quad.t0 - font.firstT) / font.step;
    if (k != std::floor(k) || k < 0 || k > 9) {
        return -1;
    }
    return static_cast<int>(k);
}

inline bool isInFontColumn(const Font& font, const simhost::Quad& quad) {
    return quad.textured && quad.s0 == font.s0 && quad.s1 == font.s1;
}

// A line of text as drawn: one character per advance from the pen's start, ' ' for an empty
// cell, '?' for a quad that is not a glyph of the font or lies off the pen's grid.
struct TextLine {
    double x = 0;
    double y = 0;
    std::string text;
};

// Every line of the font's glyphs whose cells lie in [xFrom, xTo), grouped by height. A line
// starts at the first cell drawn, so leading blanks are counted from xFrom.
inline std::vector<TextLine> readTextLines(const simhost::DrawRecords& records, const Font& font,
                                           double xFrom, double xTo) {
    std::map<double, std::map<double, int>> byHeight;
    for (const simhost::Quad& quad : records.quads) {
        if (isInFontColumn(font, quad) && quad.left() >= xFrom && quad.left() < xTo) {
            byHeight[quad.bottom()][quad.left()] = glyphDigit(font, quad);
        }
    }
    std::vector<TextLine> lines;
    for (const auto& [y, cells] : byHeight) {
        TextLine line{xFrom, y, {}};
        for (const auto& [x, digit] : cells) {
            const double slot = (x - xFrom) / font.advance;
            if (slot != std::floor(slot)) {
                line.text += '?';
                continue;
            }
            line.text.resize(static_cast<size_t>(slot), ' ');
            line.text += digit < 0 ? '?' : static_cast<char>('0' + digit);
        }
        lines.push_back(line);
    }
    return lines;
}

} // namespace glasstest
