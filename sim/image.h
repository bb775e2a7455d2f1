// RGBA pictures of the screen, as the previewer writes and the tests compare them. Rows are
// stored top row first, as PNG files store them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sim {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels; // width * height, top row first

    Image() = default;
    Image(int w, int h, Rgba fill = {});
    Rgba& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Rgba& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool empty() const { return pixels.empty(); }
};

// A PNG file written a band of rows at a time, RGB when every pixel is opaque (the pictures of
// the screen always are). The rows go to a temporary file in the same folder, which takes the
// file's name only once it is complete: a write that fails (a full disk) or never ends leaves no
// file, whole or cut short, under that name. Each step returns false and says why in error.
class PngWriter {
public:
    PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
    ~PngWriter(); // an unfinished file's temporary goes with it

    bool open(const std::string& path, int width, int height, bool opaque, std::string& error);
    // The next rows, top first: a band as wide as the picture.
    bool write(const Image& band, std::string& error);
    // After the last row: the file under its name.
    bool finish(std::string& error);

    struct File; // the file being written, and libpng's records of it

private:
    std::unique_ptr<File> file;
};

// True when every pixel's alpha is 255.
bool isOpaque(const Image& image);

// PNG files through libpng. Both return false and say why in error.
bool writePng(const std::string& path, const Image& image, std::string& error);
bool readPng(const std::string& path, Image& image, std::string& error);

// The part of the image from column x, row y (top row 0), clipped to the image.
Image crop(const Image& image, int x, int y, int width, int height);
// Averages factor x factor blocks (a box filter); the size is rounded down.
Image shrink(const Image& image, int factor);
// Copies source into target with its top-left corner at (x, y), clipped.
void paste(Image& target, const Image& source, int x, int y);

struct Comparison {
    bool sameSize = false;
    int worstChannel = 0;     // the largest difference of any channel of any pixel
    int64_t pixelsBeyond = 0; // pixels with a channel differing by more than the tolerance
    Image difference;         // black where equal; the differing pixels in red, scaled up
};
Comparison compareImages(const Image& expected, const Image& actual, int tolerance);

} // namespace sim
