// Every lamp reads as lit: lumora-sim renders both panels with each lamp lit and with none, by day
// and under the night tint, and the lit lamp's luminance (linear light, averaged over the lamp
// as the pictures show it) is at least three times its unlit place's. The lamps are found from
// the pixels that change when they light.
#include "sim/tests/panel_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    std::vector<size_t> stack;
    for (size_t start = 0; start < changed.size(); ++start) {
        if (!changed[start])
            continue;
        Box box{x.width, x.height, -1, -1};
        int count = 0;
        stack.push_back(start);
        changed[start] = 0;
        while (!stack.empty()) {
            const size_t i = stack.back();
            stack.pop_back();
            const int column = static_cast<int>(i % x.width), row = static_cast<int>(i / x.width);
            box = {std::min(box.left, column), std::min(box.top, row), std::max(box.right, column),
                   std::max(box.bottom, row)};
            ++count;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int c = column + dx, r = row + dy;
                    if (c < 0 || r < 0 || c >= x.width || r >= x.height)
                        continue;
                    const size_t j = static_cast<size_t>(r) * x.width + c;
                    if (changed[j]) {
                        changed[j] = 0;
                        stack.push_back(j);
                    }
                }
        }
        if (count >= 6)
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

} // namespace
} // namespace sim::test
