// The flight FlightGear flew (sim/flights/bikf-ils-10.csv) read back from the Glass panel's
// pixels: at each chosen moment the heading readout, the DME text, the counters' whole digits and
// the marker lamps must show what the recording holds there. The glyphs are cut from the built
// atlas, so the check follows the artwork; the expected values come from the recorded profile.
#include "sim/image.h"
#include "sim/profile.h"
#include "sim/tests/process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace sim {
namespace {

namespace fs = std::filesystem;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The atlas picture the artwork was painted as (the atlas's own pixels, top row first): texel
// (s, t) is at column s, row height - 1 - t.
struct Atlas {
    Image picture;
    Rgba texel(int s, int t) const { return picture.at(s, picture.height - 1 - t); }
};

double luminance(double r, double g, double b) {
    return 0.299 * r + 0.587 * g + 0.114 * b;
}

// A window of the panel, in panel units from its bottom-left corner; the Glass panel is drawn at
// the screen's bottom-left corner at scale 1, one unit a pixel.
struct Window {
    int x, y, w, h;
};

double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    double ma = 0, mb = 0;
    for (size_t k = 0; k < a.size(); ++k) {
        ma += a[k] / a.size();
        mb += b[k] / b.size();
    }
    double both = 0, aa = 0, bb = 0;
    for (size_t k = 0; k < a.size(); ++k) {
        both += (a[k] - ma) * (b[k] - mb);
        aa += (a[k] - ma) * (a[k] - ma);
        bb += (b[k] - mb) * (b[k] - mb);
    }
    return aa > 0 && bb > 0 ? both / std::sqrt(aa * bb) : 0;
}

// How alike the rendered window and the atlas region from (s, t) are, 0 to 1. A glyph is drawn
// in its colours over whatever lies below: the picture's brightness follows the glyph's coverage
// (dark ink on a light box or light on dark) or, where the glyph is opaque, its own brightness.
double likeness(const Image& screen, const Atlas& atlas, Window window, int s, int t) {
    std::vector<double> seen, coverage, brightness;
    for (int j = 0; j < window.h; ++j) {
        for (int i = 0; i < window.w; ++i) {
            const Rgba& p = screen.at(window.x + i, screen.height - 1 - (window.y + j));
            seen.push_back(luminance(p.r, p.g, p.b));
            Rgba texel = atlas.texel(s + i, t + j);
            coverage.push_back(texel.a);
            brightness.push_back(luminance(texel.r, texel.g, texel.b) * texel.a / 255.0);
        }
    }
    return std::max(std::fabs(correlation(seen, coverage)),
                    std::fabs(correlation(seen, brightness)));
}

// The digit whose glyph the window clearly shows, -1 for none. cellOf(k) is digit k's
// bottom-left texel. A clean cell matches its digit fully and the next likeliest digit at most
// about 0.8; a readout box's frame line crossing a row of the glyph brings the match down to about
// 0.87, the others staying below 0.7.
template <typename Cell>
int readDigit(const Image& screen, const Atlas& atlas, Window window, Cell cellOf) {
    int best = -1;
    double bestScore = -1, secondScore = -1;
    for (int k = 0; k <= 9; ++k) {
        auto [s, t] = cellOf(k);
        double score = likeness(screen, atlas, window, s, t);
        if (score > bestScore) {
            secondScore = bestScore;
            bestScore = score;
            best = k;
        } else if (score > secondScore) {
            secondScore = score;
        }
    }
    return bestScore > 0.8 && bestScore - secondScore > 0.1 ? best : -1;
}

// The medium font: 5 x 9 glyphs, 6 units apart, glyph k at s 240, t 460 + 9k.
std::string readMediumText(const Image& screen, const Atlas& atlas, int x, int y, int cells) {
    std::string text;
    for (int c = 0; c < cells; ++c) {
        int digit = readDigit(screen, atlas, {x + 6 * c, y, 5, 9}, [](int k) {
            return std::pair{240, 460 + 9 * k};
        });
        text += digit < 0 ? '?' : static_cast<char>('0' + digit);
    }
    return text;
}

// The counters' digit strip: 6 x 12 cells, digit k at s 516, t 398 + 12k.
int readCounterDigit(const Image& screen, const Atlas& atlas, int x, int y) {
    return readDigit(screen, atlas, {x, y, 6, 12}, [](int k) {
        return std::pair{516, 398 + 12 * k};
    });
}

// Whether the window shows the lamp's lit sprite: its opaque texels drawn as they are.
bool showsSprite(const Image& screen, const Atlas& atlas, Window window, int s, int t) {
    int opaque = 0, same = 0;
    for (int j = 0; j < window.h; ++j) {
        for (int i = 0; i < window.w; ++i) {
            Rgba texel = atlas.texel(s + i, t + j);
            if (texel.a != 255) {
                continue;
            }
            ++opaque;
            const Rgba& p = screen.at(window.x + i, screen.height - 1 - (window.y + j));
            same += std::abs(p.r - texel.r) <= 12 && std::abs(p.g - texel.g) <= 12 &&
                    std::abs(p.b - texel.b) <= 12;
        }
    }
    return opaque > 0 && same >= 0.9 * opaque;
}

// The moments, by profile time; what the panel must show there is the profile's value, as
// lumora-sim plays it (each float within its tolerance of the recording).
struct Moment {
    double time;
    const char* what;
};

const Moment moments[] = {
    {43, "rotation"},
    {215, "climbing left turn"},
    {256, "slip"},
    {273.6, "over the outer marker outbound, descending right turn"},
    {660, "on the localiser and glideslope"},
    {722.6, "outer marker"},
    {797.6, "middle marker"},
    {818.5, "inner marker"},
};

class RealFlight : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string text = readText(LUMORA_REAL_FLIGHT);
        ParseResult parsed = parseProfile(text, LUMORA_REAL_FLIGHT);
        ASSERT_TRUE(parsed.ok) << parsed.error.text();
        recorded = new Profile(parsed.profile);

        fs::path work = fs::path(LUMORA_REAL_FLIGHT_OUT);
        fs::remove_all(work);
        fs::create_directories(work);
        fs::path glass = work / "glass.csv";
        std::ofstream(glass) << text << "\ncommand,1,sim/view/lumora_select\n";
        std::vector<std::string> arguments = {
            LUMORA_SIM_EXE, "--quiet", "--xplane", LUMORA_SIM_XPLANE, "--profile",
            glass.string(), "--fps",   "2",        "--out-dir",       work.string()};
        for (const Moment& moment : moments) {
            arguments.push_back("--at");
            arguments.push_back(std::to_string(moment.time));
        }
        test::Finished run = test::runProgram(arguments);
        ASSERT_EQ(run.status, 0) << run.output;
    }
    static void TearDownTestSuite() {
        delete recorded;
        recorded = nullptr;
    }

    static double value(const std::string& dataref, double time) {
        for (const Track& track : recorded->tracks) {
            if (track.dataref == dataref && track.element == -1) {
                std::optional<double> v = sampleTrack(track, time);
                EXPECT_TRUE(v) << dataref << " has no value at " << time;
                return v.value_or(0);
            }
        }
        ADD_FAILURE() << "the recording has no " << dataref;
        return 0;
    }

    static Profile* recorded;
};

Profile* RealFlight::recorded = nullptr;

// The plug-in holds each value as a float.
float recordedFloat(double value) {
    return static_cast<float>(value);
}

TEST_F(RealFlight, ThePanelShowsTheRecordedValues) {
    Atlas atlas;
    std::string error;
    ASSERT_TRUE(readPng(LUMORA_ATLAS_PNG, atlas.picture, error)) << error;
    int countersRead = 0;
    int lampsLit = 0;
    for (const Moment& moment : moments) {
        SCOPED_TRACE(std::string(moment.what) + " at " + std::to_string(moment.time) + " s");
        char name[64];
        std::snprintf(name, sizeof name, "at-%gs.png", moment.time);
        Image screen;
        ASSERT_TRUE(readPng((fs::path(LUMORA_REAL_FLIGHT_OUT) / name).string(), screen, error))
            << error;
        double t = moment.time;

        // The heading readout: the whole degrees of the magnetic heading, three digits.
        float heading = recordedFloat(value("sim/flightmodel/position/magpsi", t));
        char expected[64];
        std::snprintf(expected, sizeof expected, "%03d", static_cast<int>(heading));
        EXPECT_EQ(readMediumText(screen, atlas, 66, 156, 3), expected) << "heading " << heading;

        // The DME: distance and time, each digit in its cell.
        if (value("sim/cockpit2/radios/indicators/nav1_has_dme", t) != 0) {
            std::snprintf(
                expected, sizeof expected, "%3.1f        %4.2f",
                recordedFloat(value("sim/cockpit2/radios/indicators/nav1_dme_distance_nm", t)),
                recordedFloat(value("sim/cockpit2/radios/indicators/nav1_dme_time_min", t)));
            std::string shown = readMediumText(screen, atlas, 48, 15, 18);
            for (size_t c = 0; c < std::strlen(expected); ++c) {
                if (expected[c] >= '0' && expected[c] <= '9') {
                    EXPECT_EQ(shown[c], expected[c]) << "DME text " << expected << ", cell " << c;
                }
            }
        }

        // The airspeed counter's tens and hundreds, unless its ones drum is carrying into them
        // (from x9 kt on they roll between two digits).
        double airspeed =
            std::fabs(recordedFloat(value("sim/cockpit2/gauges/indicators/airspeed_kts_pilot", t)));
        int knots = static_cast<int>(airspeed);
        if (knots % 10 != 9) {
            EXPECT_EQ(readCounterDigit(screen, atlas, 155, 88), knots / 10 % 10) << airspeed;
            if (knots >= 100) {
                EXPECT_EQ(readCounterDigit(screen, atlas, 148, 88), knots / 100 % 10) << airspeed;
            }
            ++countersRead;
        }

        // The altitude counter's hundreds and thousands, unless they roll (from x91 ft on).
        double altitude = std::fabs(recordedFloat(value("sim/flightmodel/misc/h_ind", t)));
        int feet = static_cast<int>(altitude);
        if (feet % 100 <= 90) {
            EXPECT_EQ(readCounterDigit(screen, atlas, 326, 89), feet / 100 % 10) << altitude;
            if (feet >= 1000) {
                EXPECT_EQ(readCounterDigit(screen, atlas, 319, 89), feet / 1000 % 10) << altitude;
            }
            ++countersRead;
        }

        // The marker lamps: the outer before the middle before the inner one, one lit at most.
        const char* lamps[] = {"outer", "middle", "inner"};
        bool litBefore = false;
        for (int k = 0; k < 3; ++k) {
            bool lit =
                value(std::string("sim/cockpit2/radios/indicators/") + lamps[k] + "_marker_lit",
                      t) != 0;
            bool shown = showsSprite(screen, atlas, {144 + 11 * k, 161, 11, 9}, 932 + 12 * k, 989);
            EXPECT_EQ(shown, lit && !litBefore) << lamps[k] << " marker lamp";
            lampsLit += shown;
            litBefore = litBefore || lit;
        }
    }
    // The moments were chosen so that most counters stand still and each lamp is lit once.
    EXPECT_GE(countersRead, 12);
    EXPECT_EQ(lampsLit, 4);
}

} // namespace
} // namespace sim
