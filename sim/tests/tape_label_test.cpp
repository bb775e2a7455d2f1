// The Glass tapes' labels read right wherever the tape stands between pixel rows. lumora-sim
// renders the Glass panel at scales 1.0 and 1.4 with the tapes at ten sub-pixel phases each (the
// labels' heights falling a tenth of a window pixel apart), and each label is read digit by digit
// from the pixels: every cell is matched against the figures cut from a calibration picture whose
// labels are known, and must be nearer its own figure than half the way to any other. The labels
// expected, and where, come from the fed values and the tapes' printed scale: 1.5 units per knot
// and 0.2 units per foot, the fed value on the centre line y = 95, a label every 10 kt or 100 ft
// whose figures stand 3 units below its tick, three cells of 3 x 5 units 4 apart.
#include "sim/tests/panel_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <sstream>

namespace sim::test {
namespace {

constexpr const char* airspeedRef = "sim/cockpit2/gauges/indicators/airspeed_kts_pilot";
constexpr const char* altitudeRef = "sim/flightmodel/misc/h_ind";

struct Tape {
    const char* name;
    double unitsPerValue, labelStep, labelX;
    double boxBottom, boxTop; // the readout box over the tape's middle hides the labels there
};
constexpr Tape speedTape = {"airspeed", 1.5, 10, 157, 81, 108};
constexpr Tape altitudeTape = {"altitude", 0.2, 100, 309, 79, 110};
constexpr double tapeBottom = 32, tapeTop = 157, centreLine = 95;
constexpr double cellWidth = 3, cellHeight = 5, cellAdvance = 4, belowTick = 3;

struct Scale {
    const char* name;
    double factor; // the scale the commands step to: 1.0, and 1.4 in single precision
    int largerPresses;
};
const Scale scales[] = {{"1.0", 1.0, 0}, {"1.4", static_cast<double>(1.4f), 2}};

// The tapes' values at the calibration moments: every label stands on a whole panel unit, and
// between them the labels the tapes show whole carry all ten figures. The phases start from the
// first.
struct TapeValues {
    double speed, altitude;
};
const TapeValues calibrations[] = {{60, 3300}, {100, 6600}};
constexpr double calibrationSpeed = 60, calibrationAltitude = 3300;
constexpr int phases = 10;

// The value that puts every label a tenth of a window pixel further down than the last: a label
// of a tape moves by `unitsPerValue` x scale pixels per unit of value.
double phaseValue(double start, const Tape& tape, double scale, int phase) {
    return start + phase * 0.1 / (tape.unitsPerValue * scale);
}

std::string momentName(const Scale& scale, int phase) {
    return std::string(scale.name) + "-" + std::to_string(phase);
}

std::string calibrationName(const Scale& scale, size_t k) {
    return std::string(scale.name) + "-calibration-" + std::to_string(k);
}

// One label as the tape should show it: its text ("%3d") and where its figures' bottom-left
// corner lies in window pixels.
struct ExpectedLabel {
    std::string text;
    double x, y;
};

std::vector<ExpectedLabel> expectedLabels(const Tape& tape, double value, double scale) {
    std::vector<ExpectedLabel> labels;
    const double first = std::floor((value - 80 / tape.unitsPerValue) / tape.labelStep);
    for (double k = first; k * tape.labelStep <= value + 80 / tape.unitsPerValue; ++k) {
        const double label = k * tape.labelStep;
        const double bottom = centreLine + tape.unitsPerValue * (label - value) - belowTick;
        // read only the labels the tape's window shows whole, a pixel clear of its edges and of
        // the readout box
        const double low = scale * bottom, high = scale * (bottom + cellHeight);
        if (label < 0 || low < scale * tapeBottom + 1 || high > scale * tapeTop - 1 ||
            (high > scale * tape.boxBottom - 1 && low < scale * tape.boxTop + 1))
            continue;
        char text[16];
        std::snprintf(text, sizeof text, "%3d", static_cast<int>(label));
        labels.push_back({text, scale * tape.labelX, scale * bottom});
    }
    return labels;
}

// A figure as the pixels show it: normalised ink (0 the tape, 1 the figures' white) over a block
// from a pixel left of and below the pixel edge nearest the cell's corner, as wide as the cell
// (to the whole pixel) and a pixel taller each way; the next figure starts beyond it.
struct Block {
    int width = 0, height = 0;
    std::vector<double> ink;
};

struct Inks {
    double tape = 0, white = 0;
};

Block cutBlock(const Image& screen, const Inks& inks, double x, double y, double scale, int dx,
               int dy) {
    Block block;
    block.width = static_cast<int>(std::ceil(cellWidth * scale)) + 1;
    block.height = static_cast<int>(std::ceil(cellHeight * scale)) + 2;
    const int left = static_cast<int>(std::lround(x)) - 1 + dx;
    const int bottom = static_cast<int>(std::lround(y)) - 1 + dy;
    for (int row = 0; row < block.height; ++row)
        for (int column = 0; column < block.width; ++column) {
            const int px = left + column, py = bottom + row;
            double v = 0;
            if (px >= 0 && px < screen.width && py >= 0 && py < screen.height)
                v = (luma(screen.at(px, screen.height - 1 - py)) - inks.tape) /
                    (inks.white - inks.tape);
            block.ink.push_back(v);
        }
    return block;
}

double distance(const Block& a, const Block& b) {
    double sum = 0;
    for (size_t i = 0; i < a.ink.size() && i < b.ink.size(); ++i)
        sum += (a.ink[i] - b.ink[i]) * (a.ink[i] - b.ink[i]);
    return sum;
}

double inkOf(const Block& a) {
    double sum = 0;
    for (double v : a.ink)
        sum += v * v;
    return sum;
}

// The figures of one scale, cut from the calibration picture.
struct Figures {
    std::array<std::optional<Block>, 10> digit;
    // half the distance from each figure to the nearest other: a cell read as a figure must lie
    // nearer than that
    std::array<double, 10> margin{};
};

class TapeLabels : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::vector<Moment> moments;
        for (const Scale& scale : scales) {
            std::vector<std::string> larger(scale.largerPresses, "sim/view/lumora_panel_larger");
            for (size_t k = 0; k < std::size(calibrations); ++k)
                moments.push_back({calibrationName(scale, k),
                                   Panel::glass,
                                   {{airspeedRef, calibrations[k].speed},
                                    {altitudeRef, calibrations[k].altitude}},
                                   k == 0 ? larger : std::vector<std::string>{}});
            for (int phase = 0; phase < phases; ++phase)
                moments.push_back(
                    {momentName(scale, phase),
                     Panel::glass,
                     {{airspeedRef, phaseValue(calibrationSpeed, speedTape, scale.factor, phase)},
                      {altitudeRef,
                       phaseValue(calibrationAltitude, altitudeTape, scale.factor, phase)}}});
        }
        rendered = renderMoments(moments, LUMORA_TAPE_LABELS_OUT, pictures, renderError);
    }

    static inline std::map<std::string, PanelPicture> pictures;
    static inline bool rendered = false;
    static inline std::string renderError;
};

// The tape's grey left of the labels, and the brightest figure pixel of the calibration labels.
Inks findInks(const Image& screen, double scale) {
    Inks inks;
    inks.tape = luma(
        screen.at(static_cast<int>(150 * scale), screen.height - 1 - static_cast<int>(60 * scale)));
    for (int y = static_cast<int>(tapeBottom * scale); y < static_cast<int>(tapeTop * scale); ++y)
        for (int x = static_cast<int>(157 * scale); x < static_cast<int>(169 * scale); ++x)
            inks.white = std::max(inks.white, luma(screen.at(x, screen.height - 1 - y)));
    return inks;
}

// Cuts each figure from a calibration picture's labels; every instance of a figure must look
// alike.
bool cutFigures(const Image& screen, const Inks& inks, double scale, const TapeValues& values,
                Figures& figures, std::string& error) {
    for (const Tape* tape : {&speedTape, &altitudeTape})
        for (const ExpectedLabel& label :
             expectedLabels(*tape, tape == &speedTape ? values.speed : values.altitude, scale))
            for (size_t cell = 0; cell < label.text.size(); ++cell) {
                const char c = label.text[cell];
                if (c == ' ')
                    continue;
                const Block block = cutBlock(screen, inks, label.x + cell * cellAdvance * scale,
                                             label.y, scale, 0, 0);
                std::optional<Block>& figure = figures.digit[c - '0'];
                if (!figure) {
                    figure = block;
                } else if (distance(*figure, block) > 0.05 * inkOf(block)) {
                    error = std::string("the figure ") + c + " looks different in \"" + label.text +
                            "\" from its first instance";
                    return false;
                }
            }
    return true;
}

// Half the distance from each figure to the nearest other; false when a figure is missing.
bool measureMargins(Figures& figures, std::string& error) {
    for (int d = 0; d < 10; ++d) {
        if (!figures.digit[d]) {
            error = "no figure " + std::to_string(d) + " in the calibration labels";
            return false;
        }
        figures.margin[d] = 1e9;
        for (int other = 0; other < 10; ++other)
            if (other != d)
                figures.margin[d] = std::min(
                    figures.margin[d], distance(*figures.digit[d], *figures.digit[other]) / 2);
    }
    return true;
}

// The figure a cell shows, at the best of the pixel offsets about its place, or '?' when it lies
// no nearer one figure than half the way to another; ' ' when it holds almost no ink.
char readCell(const Image& screen, const Inks& inks, const Figures& figures, double x, double y,
              double scale, double& nearest) {
    char best = '?';
    nearest = 1e9;
    double blank = 1e9;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const Block block = cutBlock(screen, inks, x, y, scale, dx, dy);
            blank = std::min(blank, inkOf(block));
            for (int d = 0; d < 10; ++d) {
                const double apart = distance(block, *figures.digit[d]);
                if (apart < nearest) {
                    nearest = apart;
                    best = static_cast<char>('0' + d);
                }
            }
        }
    if (blank < 0.5)
        return ' ';
    return nearest < figures.margin[best - '0'] ? best : '?';
}

TEST_F(TapeLabels, EveryLabelReadsRightAtTenSubPixelPhasesAtScales1And14) {
    ASSERT_TRUE(rendered) << renderError;
    for (const Scale& scale : scales) {
        SCOPED_TRACE(std::string("scale ") + scale.name);
        const Inks inks = findInks(pictures[calibrationName(scale, 0)].image, scale.factor);
        ASSERT_GT(inks.white - inks.tape, 100) << "the labels' figures stand out from the tape";
        Figures figures;
        std::string error;
        for (size_t k = 0; k < std::size(calibrations); ++k)
            ASSERT_TRUE(cutFigures(pictures[calibrationName(scale, k)].image, inks, scale.factor,
                                   calibrations[k], figures, error))
                << error;
        ASSERT_TRUE(measureMargins(figures, error)) << error;

        for (int phase = 0; phase < phases; ++phase) {
            const Image& screen = pictures[momentName(scale, phase)].image;
            for (const Tape* tape : {&speedTape, &altitudeTape}) {
                const double value =
                    phaseValue(tape == &speedTape ? calibrationSpeed : calibrationAltitude, *tape,
                               scale.factor, phase);
                const std::vector<ExpectedLabel> labels =
                    expectedLabels(*tape, value, scale.factor);
                ASSERT_GE(labels.size(), 4u) << tape->name << " at " << value;
                for (const ExpectedLabel& label : labels) {
                    std::string read;
                    std::ostringstream distances;
                    for (size_t cell = 0; cell < label.text.size(); ++cell) {
                        double nearest = 0;
                        read += readCell(screen, inks, figures,
                                         label.x + cell * cellAdvance * scale.factor, label.y,
                                         scale.factor, nearest);
                        distances << ' ' << std::round(nearest * 100) / 100;
                    }
                    EXPECT_EQ(read, label.text)
                        << "the " << tape->name << " tape at " << value << " (phase " << phase
                        << "): the label \"" << label.text << "\" at window y " << label.y
                        << " reads \"" << read << "\" (distances" << distances.str() << ")";
                }
            }
        }
    }
}

} // namespace
} // namespace sim::test
