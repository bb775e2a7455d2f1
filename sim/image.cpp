#include "sim/image.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <png.h>

namespace sim {

Image::Image(int w, int h, Rgba fill)
    : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors by longjmp; the handler keeps the message for the caller.
void onPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message;
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

} // namespace

bool writePng(const std::string& path, const Image& image, std::string& error) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string pngError;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &pngError, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory writing " + path;
        return false;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = path + ": " + pngError;
        return false;
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(reinterpret_cast<const png_byte*>(&image.at(0, y)));
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(file.get()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool readPng(const std::string& path, Image& image, std::string& error) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    std::string pngError;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &pngError, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory reading " + path;
        return false;
    }
    Image result;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = path + ": " + pngError;
        return false;
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    // Whatever the file holds, read it as 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    result = Image(static_cast<int>(png_get_image_width(png, info)),
                   static_cast<int>(png_get_image_height(png, info)));
    rows.resize(static_cast<size_t>(result.height));
    for (int y = 0; y < result.height; ++y) {
        rows[static_cast<size_t>(y)] = reinterpret_cast<png_bytep>(&result.at(0, y));
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    image = std::move(result);
    return true;
}

Image crop(const Image& image, int x, int y, int width, int height) {
    int x0 = std::clamp(x, 0, image.width);
    int y0 = std::clamp(y, 0, image.height);
    int x1 = std::clamp(x + width, x0, image.width);
    int y1 = std::clamp(y + height, y0, image.height);
    Image result(x1 - x0, y1 - y0);
    for (int row = y0; row < y1; ++row) {
        std::copy_n(&image.at(x0, row), x1 - x0, &result.at(0, row - y0));
    }
    return result;
}

Image shrink(const Image& image, int factor) {
    if (factor <= 1) {
        return image;
    }
    Image result(image.width / factor, image.height / factor);
    const int area = factor * factor;
    for (int y = 0; y < result.height; ++y) {
        for (int x = 0; x < result.width; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    const Rgba& p = image.at(x * factor + dx, y * factor + dy);
                    sum[0] += p.r;
                    sum[1] += p.g;
                    sum[2] += p.b;
                    sum[3] += p.a;
                }
            }
            result.at(x, y) = {static_cast<uint8_t>((sum[0] + area / 2) / area),
                               static_cast<uint8_t>((sum[1] + area / 2) / area),
                               static_cast<uint8_t>((sum[2] + area / 2) / area),
                               static_cast<uint8_t>((sum[3] + area / 2) / area)};
        }
    }
    return result;
}

void paste(Image& target, const Image& source, int x, int y) {
    for (int row = 0; row < source.height; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= target.height) {
            continue;
        }
        for (int column = 0; column < source.width; ++column) {
            int tx = x + column;
            if (tx >= 0 && tx < target.width) {
                target.at(tx, ty) = source.at(column, row);
            }
        }
    }
}

Comparison compareImages(const Image& expected, const Image& actual, int tolerance) {
    Comparison result;
    result.sameSize = expected.width == actual.width && expected.height == actual.height;
    if (!result.sameSize) {
        return result;
    }
    result.difference = Image(actual.width, actual.height, Rgba{0, 0, 0, 255});
    for (size_t i = 0; i < actual.pixels.size(); ++i) {
        const Rgba& e = expected.pixels[i];
        const Rgba& a = actual.pixels[i];
        int worst = std::max(
            {std::abs(e.r - a.r), std::abs(e.g - a.g), std::abs(e.b - a.b), std::abs(e.a - a.a)});
        result.worstChannel = std::max(result.worstChannel, worst);
        if (worst > tolerance) {
            ++result.pixelsBeyond;
        }
        if (worst > 0) {
            int level = std::min(255, 64 + worst * 4);
            result.difference.pixels[i] = {static_cast<uint8_t>(level), 0,
                                           static_cast<uint8_t>(worst > tolerance ? 0 : 96), 255};
        }
    }
    return result;
}

} // namespace sim
