// Every lamp reads as lit, and as the lamp it is: lumora-sim renders both panels with each lamp lit
// and with none, by day and under the night tint. The lit lamp's luminance (linear light,
// averaged over the lamp as the pictures show it) is at least three times its unlit place's, and
// its colour is the one a pilot knows it by, at night as by day: gear down green, gear in transit
// red, the outer marker blue, the middle marker amber, the inner marker white. The lamps are
// found from the pixels that change when they light.
#include "sim/tests/panel_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace sim::test {
namespace {

struct Lamp {
    const char* name;
    std::vector<Setting> lit;
    int places; // how many lamps light
};

const Lamp lamps[] = {
    {"outer marker", {{"sim/cockpit2/radios/indicators/outer_marker_lit", 1}}, 1},
    {"middle marker", {{"sim/cockpit2/radios/indicators/middle_marker_lit", 1}}, 1},
    {"inner marker", {{"sim/cockpit2/radios/indicators/inner_marker_lit", 1}}, 1},
    {"stall warning", {{"sim/cockpit2/annunciators/stall_warning", 1}}, 1},
    {"parking brake", {{"sim/cockpit2/controls/parking_brake_ratio", 1}}, 1},
    {"gear down", {{"sim/flightmodel2/gear/deploy_ratio", 1}}, 3},
    {"gear in transit", {{"sim/flightmodel2/gear/deploy_ratio", 0.5}}, 3},
};

constexpr const char* lightsRef = "sim/cockpit/electrical/cockpit_lights_on";

std::string momentName(Panel panel, bool night, const std::string& lamp) {
    return std::string(panel == Panel::ga ? "ga" : "glass") + (night ? "-night-" : "-day-") + lamp;
}

struct Box {
    int left, top, right, bottom; // pixel columns and rows, inclusive
};

// The places where the two pictures differ: groups of touching changed pixels, as boxes.
std::vector<Box> changedPlaces(const PanelPicture& a, const PanelPicture& b) {
    const Image& x = a.image;
    std::vector<char> changed(x.pixels.size(), 0);
    a.forEachPanelPixel([&](PanelPoint, size_t i) {
        const Rgba& p = x.pixels[i];
        const Rgba& q = b.image.pixels[i];
        changed[i] = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 12;
    });
    std::vector<Box> places;
    for (const std::vector<size_t>& group : touchingGroups(x, changed)) {
        if (group.size() < 6)
            continue;
        Box box{x.width, x.height, -1, -1};
        for (const size_t i : group) {
            const int column = static_cast<int>(i % x.width), row = static_cast<int>(i / x.width);
            box = {std::min(box.left, column), std::min(box.top, row), std::max(box.right, column),
                   std::max(box.bottom, row)};
        }
        places.push_back(box);
    }
    return places;
}

double meanLuminance(const Image& image, const Box& box) {
    double total = 0;
    for (int row = box.top; row <= box.bottom; ++row)
        for (int column = box.left; column <= box.right; ++column)
            total += relativeLuminance(image.at(column, row));
    return total / ((box.right - box.left + 1) * (box.bottom - box.top + 1));
}

class LampContrast : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::vector<Moment> moments;
        for (Panel panel : {Panel::ga, Panel::glass})
            for (bool night : {false, true}) {
                const Setting lights{lightsRef, night ? 1.0 : 0.0};
                moments.push_back({momentName(panel, night, "unlit"), panel, {lights}});
                for (const Lamp& lamp : lamps) {
                    std::vector<Setting> settings = lamp.lit;
                    settings.push_back(lights);
                    moments.push_back({momentName(panel, night, lamp.name), panel, settings});
                }
            }
        rendered = renderMoments(moments, LUMORA_LAMPS_OUT, pictures, renderError);
    }

    static inline std::map<std::string, PanelPicture> pictures;
    static inline bool rendered = false;
    static inline std::string renderError;
};

TEST_F(LampContrast, LitLampsOutshineTheirUnlitPlacesThreeTimesByDayAndNight) {
    ASSERT_TRUE(rendered) << renderError;
    for (Panel panel : {Panel::ga, Panel::glass})
        for (bool night : {false, true})
            for (const Lamp& lamp : lamps) {
                const std::string name = momentName(panel, night, lamp.name);
                const PanelPicture& lit = pictures[name];
                const PanelPicture& unlit = pictures[momentName(panel, night, "unlit")];
                const std::vector<Box> places = changedPlaces(lit, unlit);
                EXPECT_EQ(places.size(), static_cast<size_t>(lamp.places))
                    << name << ": the lamps that light";
                for (const Box& place : places) {
                    const double on = meanLuminance(lit.image, place);
                    const double off = meanLuminance(unlit.image, place);
                    EXPECT_GE(on, 3 * off)
                        << name << " at pixels " << place.left << "-" << place.right << " x "
                        << place.top << "-" << place.bottom << ": lit " << on << ", unlit " << off;
                }
            }
}

// The mean colour of the pixels that changed when the lamp lit.
struct MeanColour {
    double r = 0, g = 0, b = 0;

    // Hue in degrees (0 red, 120 green, 240 blue) and saturation (0 grey to 1 pure), as HSV has
    // them.
    double saturation() const {
        const double high = std::max({r, g, b}), low = std::min({r, g, b});
        return high > 0 ? (high - low) / high : 0;
    }
    double hue() const {
        const double high = std::max({r, g, b}), low = std::min({r, g, b});
        if (high == low)
            return 0;
        double h = high == r   ? 60 * (g - b) / (high - low)
                   : high == g ? 120 + 60 * (b - r) / (high - low)
                               : 240 + 60 * (r - g) / (high - low);
        return h < 0 ? h + 360 : h;
    }
};

MeanColour changedColour(const PanelPicture& lit, const PanelPicture& unlit) {
    MeanColour mean;
    int count = 0;
    lit.forEachPanelPixel([&](PanelPoint, size_t i) {
        const Rgba& p = lit.image.pixels[i];
        const Rgba& q = unlit.image.pixels[i];
        if (std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) <= 12)
            return;
        mean.r += p.r;
        mean.g += p.g;
        mean.b += p.b;
        ++count;
    });
    if (count > 0) {
        mean.r /= count;
        mean.g /= count;
        mean.b /= count;
    }
    return mean;
}

// The hue between two angles, -180 to 180.
double hueApart(double a, double b) {
    return std::remainder(a - b, 360.0);
}

struct LampColour {
    const char* lamp;
    std::optional<double> hue; // none for a white lamp
};

const LampColour lampColours[] = {
    {"gear down", 130},    {"gear in transit", 0},         {"outer marker", 220},
    {"middle marker", 45}, {"inner marker", std::nullopt},
};

TEST_F(LampContrast, EachLitLampKeepsItsOwnColourByDayAndNight) {
    ASSERT_TRUE(rendered) << renderError;
    for (Panel panel : {Panel::ga, Panel::glass})
        for (bool night : {false, true}) {
            const PanelPicture& unlit = pictures[momentName(panel, night, "unlit")];
            std::vector<double> hues;
            for (const LampColour& lamp : lampColours) {
                const std::string name = momentName(panel, night, lamp.lamp);
                const MeanColour colour = changedColour(pictures[name], unlit);
                if (!lamp.hue) {
                    // white: no hue of its own
                    EXPECT_LT(colour.saturation(), 0.2) << name;
                    continue;
                }
                // a coloured lamp: plainly coloured, and within 30 degrees of its hue
                EXPECT_GT(colour.saturation(), 0.3) << name;
                EXPECT_LE(std::abs(hueApart(colour.hue(), *lamp.hue)), 30)
                    << name << ": hue " << colour.hue() << " (mean " << colour.r << ", " << colour.g
                    << ", " << colour.b << ")";
                hues.push_back(colour.hue());
            }
            // so no two coloured lamps are taken for each other
            for (size_t i = 0; i < hues.size(); ++i)
                for (size_t j = i + 1; j < hues.size(); ++j)
                    EXPECT_GE(std::abs(hueApart(hues[i], hues[j])), 30)
                        << momentName(panel, night, "") << lampColours[i].lamp << " and "
                        << lampColours[j].lamp;
        }
}

} // namespace
} // namespace sim::test
