/*
 * Turns a finished cairo picture into straight RGBA bytes, then packs such bytes into a run-length
 * encoded TGA file. The pixel step undoes cairo's premultiplication, flips the rows and spreads
 * colour into nearby transparent pixels. The writer expects that same row order and byte layout,
 * and builds the whole file in memory before opening the output. Width and height are passed to it
 * separately and must match the buffer.
 */
#include "art/atlas_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Each pass widens the coloured area by one pixel: an empty pixel takes the mean colour of those
// of its eight neighbours that are filled. A nonzero alpha counts as filled at the start, and
// alpha itself is not written.
void bleedIntoTransparent(std::vector<uint8_t>& rgba, int width, int height, int passes) {
    std::vector<uint8_t> filled(rgba.size() / 4);
    for (size_t i = 0; i < filled.size(); ++i)
        filled[i] = rgba[4 * i + 3] != 0;
    for (int pass = 0; pass < passes; ++pass) {
        // New pixels are marked in a copy, so they feed their neighbours only from the next pass
        // on; marking them in place would smear colour along the scan direction.
        std::vector<uint8_t> next = filled;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const size_t i = size_t(y) * width + x;
                if (filled[i])
                    continue;
                int sum[3] = {0, 0, 0}, count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                            continue;
                        const size_t n = size_t(ny) * width + nx;
                        if (!filled[n])
                            continue;
                        for (int c = 0; c < 3; ++c)
                            sum[c] += rgba[4 * n + c];
                        ++count;
                    }
                }
                if (count) {
                    for (int c = 0; c < 3; ++c)
                        rgba[4 * i + c] = uint8_t(sum[c] / count);
                    next[i] = 1;
                }
            }
        }
        filled.swap(next);
    }
}

} // namespace

std::vector<uint8_t> extractAtlasPixels(cairo_surface_t* surface) {
    // Drawing that cairo still holds back must reach memory before the bytes are read.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (int t = 0; t < height; ++t) {
        // cairo's first row is the top of the picture
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(height - 1 - t) * stride);
        for (int s = 0; s < width; ++s) {
            const uint32_t argb = row[s];
            const unsigned a = argb >> 24;
            uint8_t* out = &rgba[(size_t(t) * width + s) * 4];
            out[3] = uint8_t(a);
            for (int c = 0; c < 3; ++c) {
                // Shifts of 16, 8 and 0 pick red, green and blue. Adding a / 2 rounds to nearest:
                // 64 at alpha 128 gives (16320 + 64) / 128 = 128.
                const unsigned premultiplied = (argb >> (16 - 8 * c)) & 0xff;
                out[c] = a ? uint8_t((premultiplied * 255 + a / 2) / a) : 0;
            }
        }
    }
    bleedIntoTransparent(rgba, width, height, 3);
    return rgba;
}

bool writeAtlasTga(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
                   std::string& error) {
    std::vector<uint8_t> file = {0,
                                 0,
                                 10,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 uint8_t(width & 0xff),
                                 uint8_t(width >> 8),
                                 uint8_t(height & 0xff),
                                 uint8_t(height >> 8),
                                 32,
                                 0x08};
    auto pixelAt = [&](int t, int s) { return &rgba[(size_t(t) * width + s) * 4]; };
    auto same = [](const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, 4) == 0; };
    auto put = [&](const uint8_t* p) {
        file.insert(file.end(), {p[2], p[1], p[0], p[3]}); // blue, green, red, alpha
    };
    for (int t = 0; t < height; ++t) {
        int s = 0;
        while (s < width) {
            int run = 1;
            while (s + run < width && run < 128 && same(pixelAt(t, s), pixelAt(t, s + run)))
                ++run;
            if (run > 1) {
                // The low seven bits hold the count less one, hence the limit of 128: five equal
                // pixels give 0x84.
                file.push_back(uint8_t(0x80 | (run - 1)));
                put(pixelAt(t, s));
                s += run;
                continue;
            }
            // raw packet: up to the next pair of equal pixels
            int raw = 1;
            // For A B C C the raw packet takes A and B, then stops so that the C pair becomes a
            // run. Pixel s itself is sure to belong, as it differs from the next one or ends the
            // row.
            while (s + raw < width && raw < 128 &&
                   !(s + raw + 1 < width && same(pixelAt(t, s + raw), pixelAt(t, s + raw + 1))))
                ++raw;
            file.push_back(uint8_t(raw - 1));
            for (int k = 0; k < raw; ++k)
                put(pixelAt(t, s + k));
            s += raw;
        }
    }
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // Buffered bytes may fail only on closing, so both results count, and the file is closed even
    // after a short write.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
