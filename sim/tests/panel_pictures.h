// Pictures of the panels at chosen steady moments, rendered by one run of lumora-sim (real
// OpenGL, the built module and atlas), with pixel access in panel units: what the readability
// and lamp tests read as a pilot reads the panel.
#pragma once

#include "sim/image.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace sim::test {

enum class Panel { ga, glass };

struct Setting {
    std::string dataref; // a dataref name as a profile writes it
    double value = 0;
};

// One steady state: every dataref not set holds its default (0, the barometer 29.92).
struct Moment {
    std::string name;
    Panel panel = Panel::ga;
    std::vector<Setting> settings;
    // the plug-in's commands run just before it ("sim/view/lumora_panel_larger", ...)
    std::vector<std::string> commands = {};
};

struct PanelPoint {
    double x = 0, y = 0; // panel units, y up
};

// The screen with the panel where the plug-in starts it: its origin on the screen's bottom-left
// corner. At scale 1 (no resize command) one panel unit is one pixel.
struct PanelPicture {
    Image image;
    int width = 0, height = 0; // the panel's size

    // The pixel whose centre is nearest the panel point; false outside the picture.
    bool pixel(double x, double y, Rgba& colour) const;
    // The panel point at the centre of a pixel.
    PanelPoint centreOf(int column, int row) const;
    // Calls visit(point, colour) for every pixel whose centre lies in the panel rectangle.
    template <typename Visit>
    void forEachPixel(double x0, double y0, double x1, double y1, Visit visit) const {
        for (int row = 0; row < image.height; ++row)
            for (int column = 0; column < image.width; ++column) {
                const PanelPoint p = centreOf(column, row);
                if (p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1)
                    visit(p, image.at(column, row));
            }
    }
    // The pixels of the panel alone, by index into image.pixels.
    template <typename Visit> void forEachPanelPixel(Visit visit) const {
        for (int row = image.height - height; row < image.height; ++row)
            for (int column = 0; column < width && column < image.width; ++column)
                visit(centreOf(column, row), static_cast<size_t>(row) * image.width + column);
    }
};

// Brightness as the eye weighs the channels (0 to 255, not linearised).
double luma(const Rgba& colour);
// Relative luminance of the colour on the screen (sRGB decoded to linear light, 0 to 1).
double relativeLuminance(const Rgba& colour);

// Each channel the smaller, or the larger, of the two pictures'. Of two pictures whose
// needles stand between the marks in different places, the darker is the face with its marks
// and without the needles; a needle elsewhere is brighter than both, that is than the lighter.
PanelPicture darkerOf(const PanelPicture& a, const PanelPicture& b);
PanelPicture lighterOf(const PanelPicture& a, const PanelPicture& b);

// The groups of touching marked pixels (side by side or corner to corner), each as the indices
// of its pixels into image.pixels; `marked` holds one flag per pixel and is used up.
std::vector<std::vector<size_t>> touchingGroups(const Image& image, std::vector<char>& marked);

// Plays the moments (one second apart, after the splash) in one run of lumora-sim and reads
// back their pictures by name. False with the reason when the run or a picture fails.
bool renderMoments(const std::vector<Moment>& moments, const std::filesystem::path& work,
                   std::map<std::string, PanelPicture>& pictures, std::string& error);

} // namespace sim::test
