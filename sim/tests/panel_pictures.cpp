/*
 * Turns a list of moments into a CSV profile, has one lumora-sim run play it, and loads one PNG
 * per moment as a PanelPicture. A moment's place in the list fixes its time, and that time ties
 * together the profile rows, the --at arguments and the picture file names. The other functions
 * work on loaded pictures: they convert between panel units and pixels, weigh colours, merge two
 * pictures and collect touching pixels. Image rows count down from the top while panel y counts
 * up, so conversions go through the image height.
 */
#include "sim/tests/panel_pictures.h"

#include "sim/tests/process.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace sim::test {

namespace fs = std::filesystem;

namespace {

// The panels' sizes in panel units.
constexpr int gaWidth = 475, gaHeight = 320;
constexpr int glassWidth = 378, glassHeight = 182;

constexpr double firstMoment = 11; // the splash shows for the first ten seconds
constexpr double holdAround = 0.3; // each value holds this long either side of its moment

// Moment 0 is at 11 s and moment 1 at 12 s. With holdAround at 0.3, their rows stand at 10.7,
// 11.3, 11.7 and 12.3, which leaves 11.3 to 11.7 for values to change.
double momentTime(size_t index) {
    return firstMoment + static_cast<double>(index);
}

// Nine significant digits drop the rounding noise of sums such as 11 - 0.45, which prints as
// 10.55, and whole times print bare, as 11. The picture's file name is looked up in this same
// form.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// One table holding every dataref any moment sets; each moment's row is written twice, before
// and after its time, so that the values hold steady across it.
std::string profileText(const std::vector<Moment>& moments) {
    std::vector<std::string> columns;
    std::set<std::string> seen;
    for (const Moment& moment : moments)
        for (const Setting& setting : moment.settings)
            if (seen.insert(setting.dataref).second)
                columns.push_back(setting.dataref);

    std::ostringstream text;
    text << "screen,1024,768\ntime";
    for (const std::string& column : columns)
        text << ',' << column;
    text << '\n';
    for (size_t k = 0; k < moments.size(); ++k) {
        std::ostringstream row;
        for (const std::string& column : columns) {
            double value = column == "sim/cockpit2/gauges/actuators/barometer_setting_in_hg_pilot"
                               ? 29.92
                               : 0.0;
            // The search does not stop at a match, so when a moment sets one dataref twice, the
            // last setting wins.
            for (const Setting& setting : moments[k].settings)
                if (setting.dataref == column)
                    value = setting.value;
            row << ',' << number(value);
        }
        for (double offset : {-holdAround, holdAround})
            text << number(momentTime(k) + offset) << row.str() << '\n';
    }
    // The select command switches from one panel to the other and the choice lasts, so it is
    // written only where the panel changes. For ga, glass, glass there is one, at 11.5.
    Panel shown = Panel::ga;
    for (size_t k = 0; k < moments.size(); ++k) {
        if (moments[k].panel != shown) {
            text << "command," << number(momentTime(k) - 0.5) << ",sim/view/lumora_select\n";
            shown = moments[k].panel;
        }
        // The commands follow the panel switch in list order, 0.05 s apart: for moment 1 at 11.55,
        // 11.6 and so on. Nine fit before the moment itself; a tenth would fall on it.
        double at = momentTime(k) - 0.45;
        for (const std::string& command : moments[k].commands) {
            text << "command," << number(at) << ',' << command << '\n';
            at += 0.05;
        }
    }
    return text.str();
}

} // namespace

bool PanelPicture::pixel(double x, double y, Rgba& colour) const {
    const int column = static_cast<int>(std::floor(x));
    // In a picture 768 high, y 0.5 gives row 767, the bottom one, and y 768 gives row 0. Flooring
    // before the cast keeps a slightly negative x at column -1, where plain truncation would make
    // it 0.
    const int row = static_cast<int>(std::floor(image.height - y));
    if (column < 0 || row < 0 || column >= image.width || row >= image.height)
        return false;
    colour = image.at(column, row);
    return true;
}

PanelPoint PanelPicture::centreOf(int column, int row) const {
    return {column + 0.5, image.height - row - 0.5};
}

double luma(const Rgba& c) {
    return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

double relativeLuminance(const Rgba& c) {
    // Channels up to 10 take the straight part of the curve, the rest the power part. A grey of
    // 128 comes to about 0.22 here, while luma gives 128, half its range.
    const auto linear = [](uint8_t channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

namespace {
template <typename Pick>
PanelPicture combined(const PanelPicture& a, const PanelPicture& b, Pick pick) {
    PanelPicture result = a;
    for (size_t i = 0; i < result.image.pixels.size() && i < b.image.pixels.size(); ++i) {
        Rgba& p = result.image.pixels[i];
        const Rgba& q = b.image.pixels[i];
        p = {pick(p.r, q.r), pick(p.g, q.g), pick(p.b, q.b), 255};
    }
    return result;
}
} // namespace

PanelPicture darkerOf(const PanelPicture& a, const PanelPicture& b) {
    return combined(a, b, [](uint8_t x, uint8_t y) { return std::min(x, y); });
}

PanelPicture lighterOf(const PanelPicture& a, const PanelPicture& b) {
    return combined(a, b, [](uint8_t x, uint8_t y) { return std::max(x, y); });
}

std::vector<std::vector<size_t>> touchingGroups(const Image& image, std::vector<char>& marked) {
    std::vector<std::vector<size_t>> groups;
    std::vector<size_t> stack;
    for (size_t start = 0; start < marked.size(); ++start) {
        if (!marked[start])
            continue;
        std::vector<size_t>& group = groups.emplace_back();
        stack.push_back(start);
        // A flag is cleared when its pixel is pushed, not when it is popped, so a pixel with
        // several marked neighbours enters the stack, and one group, only once.
        marked[start] = 0;
        while (!stack.empty()) {
            const size_t i = stack.back();
            stack.pop_back();
            group.push_back(i);
            const int column = static_cast<int>(i % image.width);
            const int row = static_cast<int>(i / image.width);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int c = column + dx, r = row + dy;
                    // Without the column check, a pixel at the right edge would count the first
                    // pixel of the next row as its neighbour.
                    if (c < 0 || r < 0 || c >= image.width || r >= image.height)
                        continue;
                    const size_t j = static_cast<size_t>(r) * image.width + c;
                    if (marked[j]) {
                        marked[j] = 0;
                        stack.push_back(j);
                    }
                }
        }
    }
    return groups;
}

bool renderMoments(const std::vector<Moment>& moments, const fs::path& folder,
                   std::map<std::string, PanelPicture>& pictures, std::string& error) {
    // CTest runs each test of a suite in a process of its own, several at once: each renders
    // into a folder of its own
    const fs::path work = folder / std::to_string(getpid());
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path profile = work / "profile.csv";
    // The temporary stream closes at the end of this statement, so the profile is completely
    // written before the program starts.
    std::ofstream(profile) << profileText(moments);
    const fs::path out = work / "pictures";

    std::vector<std::string> arguments = {
        LUMORA_SIM_EXE,   "--quiet", "--xplane", LUMORA_SIM_XPLANE, "--profile",
        profile.string(), "--fps",   "2",        "--out-dir",       out.string()};
    for (size_t k = 0; k < moments.size(); ++k) {
        arguments.push_back("--at");
        arguments.push_back(number(momentTime(k)));
    }
    const Finished run = runProgram(arguments);
    if (run.status != 0) {
        error = "lumora-sim failed (" + std::to_string(run.status) + "): " + run.output;
        return false;
    }
    for (size_t k = 0; k < moments.size(); ++k) {
        PanelPicture picture;
        const fs::path path = out / ("at-" + number(momentTime(k)) + "s.png");
        if (!readPng(path.string(), picture.image, error))
            return false;
        const bool ga = moments[k].panel == Panel::ga;
        picture.width = ga ? gaWidth : glassWidth;
        picture.height = ga ? gaHeight : glassHeight;
        // forEachPanelPixel starts at row image.height - height, which would be negative in a
        // smaller picture.
        if (picture.image.width < picture.width || picture.image.height < picture.height) {
            error = path.string() + " is smaller than the panel";
            return false;
        }
        pictures[moments[k].name] = std::move(picture);
    }
    // Only a full success removes the folder; after a failure the profile and any pictures stay
    // for inspection.
    fs::remove_all(work);
    return true;
}

} // namespace sim::test
