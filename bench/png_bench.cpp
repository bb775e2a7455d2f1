// How lumora-sim's pictures encode as PNG: bytes and milliseconds a picture for each colour type,
// zlib level and row filter tried, on pictures it wrote (lumora-sim's own choice, RGB unfiltered
// at level 6, was made from these figures).
//   png_bench PICTURE.png...
#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Picture {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    // Four bytes a pixel, top row first and no padding between rows; encode finds its rows by that
    // layout.
    std::vector<png_byte> rgba;
};

// Reads in two steps: the begin call parses the header and fills in the size, the finish call
// decodes into the buffer sized in between. False if either step fails.
bool load(const char* path, Picture& picture) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        return false;
    }
    // Must come before PNG_IMAGE_SIZE, which works out the bytes from the format. Whatever colour
    // type the file has, libpng converts it to 8-bit RGBA.
    image.format = PNG_FORMAT_RGBA;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) != 0;
}

// libpng calls this many times for one picture, with a piece of the stream each time; the io
// pointer is the vector encode passed to png_set_write_fn.
void append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<png_byte>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flush(png_structp) {}

struct Setting {
    const char* name;
    bool rgb;
    int level;
    // Otherwise a PNG_FILTER_ mask, none of which is negative.
    int filters; // -1: libpng's adaptive choice among all five
};

constexpr Setting settings[] = {
    {"RGBA, level 6, adaptive filters", false, 6, -1},
    {"RGB, level 6, adaptive filters", true, 6, -1},
    {"RGB, level 1, adaptive filters", true, 1, -1},
    {"RGB, level 1, no filter", true, 1, PNG_FILTER_NONE},
    {"RGB, level 3, no filter", true, 3, PNG_FILTER_NONE},
    {"RGB, level 6, no filter", true, 6, PNG_FILTER_NONE},
    {"RGB, level 9, no filter", true, 9, PNG_FILTER_NONE},
    {"RGB, level 6, sub filter", true, 6, PNG_FILTER_SUB},
    {"RGB, level 6, up filter", true, 6, PNG_FILTER_UP},
    {"RGB, level 6, Paeth filter", true, 6, PNG_FILTER_PAETH},
};

// Encodes into memory, so no disk time is measured, and returns the size of the whole PNG stream.
size_t encode(const Picture& picture, const Setting& setting) {
    std::vector<png_byte> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, append, flush);
    png_set_compression_level(png, setting.level);
    if (setting.filters >= 0) {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, setting.filters);
    }
    png_set_IHDR(png, info, picture.width, picture.height, 8,
                 setting.rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (setting.rgb) {
        // When writing, this makes libpng drop the fourth byte of each pixel, so RGB settings take
        // the same RGBA rows and lose only the alpha.
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    for (png_uint_32 y = 0; y < picture.height; ++y) {
        // size_t keeps the offset from wrapping at 32 bits in a huge picture. At width 1024, row 2
        // starts at byte 2 * 1024 * 4 = 8192.
        png_write_row(png, &picture.rgba[size_t{y} * picture.width * 4]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out.size();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<Picture> pictures;
    for (int k = 1; k < argc; ++k) {
        Picture picture;
        if (!load(argv[k], picture)) {
            std::fprintf(stderr, "png_bench: cannot read %s\n", argv[k]);
            return 1;
        }
        pictures.push_back(std::move(picture));
    }
    // Also keeps the averages below from dividing by zero.
    if (pictures.empty()) {
        std::fprintf(stderr, "usage: png_bench PICTURE.png...\n");
        return 2;
    }
    std::printf("%zu pictures; per picture, the best of 3 rounds:\n", pictures.size());
    for (const Setting& setting : settings) {
        double best = 0;
        size_t bytes = 0;
        for (int round = 0; round < 3; ++round) {
            // Starts again each round, so the total covers one pass over the pictures, not three.
            bytes = 0;
            auto start = std::chrono::steady_clock::now();
            for (const Picture& picture : pictures) {
                bytes += encode(picture, setting);
            }
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            // The first round sets the value, as the initial 0 would win every minimum: rounds of
            // 50, 47 and 49 ms give 47.
            best = round == 0 ? ms : std::min(best, ms);
        }
        std::printf("  %-34s %9zu bytes %7.1f ms\n", setting.name, bytes / pictures.size(),
                    best / static_cast<double>(pictures.size()));
    }
    return 0;
}
