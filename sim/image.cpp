/*
 * Reads and writes PNG files through libpng and crops, shrinks, pastes and compares RGBA images. A
 * picture is written by open, then write for one or more bands, then finish, all sharing the
 * heap-held PngWriter::File; writePng is the case of a single band. An error inside libpng jumps
 * back to the setjmp of the method that called it, which returns false with the reason. A failed
 * writing step goes through File::fail, which also removes the temporary file. The path gets its
 * new contents only by the rename in finish.
 */
#include "sim/image.h"

#include "sim/excerpt.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <png.h>
#include <unistd.h>

namespace sim {

// Both factors are widened before they are multiplied: 50000 x 50000 would overflow an int.
Image::Image(int w, int h, Rgba fill)
    : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors by longjmp; the handler keeps the message for the caller.
void onPngError(png_structp png, png_const_charp message) {
    // The pointer given to png_create_write_struct or png_create_read_struct: a string of the
    // caller's that outlives the jump.
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message;
    // libpng does not allow an error handler to return. The jump lands at the last setjmp made on
    // this png.
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Pictures of the screen hold long runs of one colour and few gradients: unfiltered rows at
// zlib's default level are smaller than libpng's adaptive filtering and several times faster
// (BENCHMARKS.md).
constexpr int compressionLevel = 6;

} // namespace

// All that a half-written file owns. It stays at one address on the heap because libpng keeps
// pointers to it, and to its pngError, from one call to the next.
struct PngWriter::File {
    std::string path;
    std::string temporary; // empty once renamed, or before it is made
    std::FILE* stream = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string pngError;
    int writeErrno = 0; // why the last write to the stream failed
    // Counts down from the height: write refuses a band taller than this, and finish needs it at
    // zero.
    int rowsLeft = 0;
    int width = 0;

    // The reason of a failed step, and the temporary file gone.
    bool fail(std::string& error) {
        // After a failed write both reasons are set, but pngError then says only "Write Error":
        // errno's text names the cause, so it goes first.
        error = writeErrno != 0
                    ? "cannot write " + pathExcerpt(path) + ": " + std::strerror(writeErrno)
                    : pathExcerpt(path) + ": " + pngError;
        discard();
        return false;
    }
    // May run at any stage and more than once: each resource is released only if held, and its
    // member is then cleared.
    void discard() {
        if (png) {
            // Also sets png and info to null, which makes a later write or finish refuse to go on.
            png_destroy_write_struct(&png, &info);
        }
        if (stream) {
            std::fclose(stream);
            stream = nullptr;
        }
        if (!temporary.empty()) {
            unlink(temporary.c_str());
            temporary.clear();
        }
    }
};

namespace {

void writeToStream(png_structp png, png_bytep data, png_size_t length) {
    auto* file = static_cast<PngWriter::File*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, file->stream) != length) {
        // Saved at once: png_error does not return, and later calls may change errno.
        file->writeErrno = errno;
        png_error(png, "Write Error");
    }
}

void flushStream(png_structp png) {
    auto* file = static_cast<PngWriter::File*>(png_get_io_ptr(png));
    if (std::fflush(file->stream) != 0) {
        file->writeErrno = errno;
        png_error(png, "Write Error");
    }
}

// A new file beside path, hidden, with the mode a new file of that name would get.
int createTemporaryBeside(const std::string& path, std::string& temporary) {
    // The process id keeps two processes apart, the counter two pictures of one process.
    static unsigned counter = 0;
    // The same folder means the same file system, which rename needs. For a bare "a.png" the
    // folder is empty and the name is relative to the current directory.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = ".lumora-sim-" + std::to_string(getpid()) + "-" +
                                 std::to_string(counter++) + ".png.tmp";
        temporary = (folder / name).string();
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken is worth another try; any other failure goes back with errno
        // still telling why.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

} // namespace

PngWriter::PngWriter() = default;

PngWriter::~PngWriter() {
    if (file) {
        file->discard();
    }
}

bool PngWriter::open(const std::string& path, int width, int height, bool opaque,
                     std::string& error) {
    if (file) {
        file->discard();
    }
    file = std::make_unique<File>();
    file->path = path;
    file->rowsLeft = height;
    file->width = width;
    int fd = createTemporaryBeside(path, file->temporary);
    if (fd < 0) {
        file->writeErrno = errno;
        // Nothing was created, so discard must not unlink whatever may have that name.
        file->temporary.clear();
        return file->fail(error);
    }
    file->stream = fdopen(fd, "wb");
    if (!file->stream) {
        file->writeErrno = errno;
        close(fd);
        return file->fail(error);
    }
    file->png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &file->pngError, onPngError, onPngWarning);
    file->info = file->png ? png_create_info_struct(file->png) : nullptr;
    if (!file->info) {
        file->pngError = "out of memory";
        return file->fail(error);
    }
    // A jump buffer is dead once the function that set it returns, so open, write and finish each
    // set their own before their first libpng call that can fail.
    if (setjmp(png_jmpbuf(file->png))) {
        return file->fail(error);
    }
    png_set_write_fn(file->png, file.get(), writeToStream, flushStream);
    png_set_compression_level(file->png, compressionLevel);
    png_set_filter(file->png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(file->png, file->info, static_cast<png_uint_32>(width),
                 static_cast<png_uint_32>(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(file->png, file->info);
    if (opaque) {
        // The rows given are RGBA: the alpha byte is left out.
        png_set_filler(file->png, 0, PNG_FILLER_AFTER);
    }
    return true;
}

bool PngWriter::write(const Image& band, std::string& error) {
    // The width must match because libpng reads a full picture row from each pointer. A refusal
    // here does not discard the file: a band that fits may still follow.
    if (!file || !file->png || band.width != file->width || band.height > file->rowsLeft) {
        error = "internal error: a band of rows that does not fit the picture";
        return false;
    }
    if (setjmp(png_jmpbuf(file->png))) {
        return file->fail(error);
    }
    for (int y = 0; y < band.height; ++y) {
        png_write_row(file->png,
                      const_cast<png_bytep>(reinterpret_cast<const png_byte*>(&band.at(0, y))));
    }
    file->rowsLeft -= band.height;
    return true;
}

bool PngWriter::finish(std::string& error) {
    if (!file || !file->png || file->rowsLeft != 0) {
        error = "internal error: a picture finished before its last row";
        return false;
    }
    if (setjmp(png_jmpbuf(file->png))) {
        return file->fail(error);
    }
    png_write_end(file->png, nullptr);
    png_destroy_write_struct(&file->png, &file->info);
    std::FILE* stream = file->stream;
    // Taken out of the record so that discard, called by fail, does not close it a second time.
    file->stream = nullptr;
    // Buffered bytes may meet a full disk only now. Flushing apart from closing lets errno be
    // saved before fclose can change it.
    if (std::fflush(stream) != 0) {
        file->writeErrno = errno;
        std::fclose(stream);
        return file->fail(error);
    }
    // The rename comes only after a close that succeeded, and replaces an older file of that name
    // in one step.
    if (std::fclose(stream) != 0 || rename(file->temporary.c_str(), file->path.c_str()) != 0) {
        file->writeErrno = errno;
        return file->fail(error);
    }
    file->temporary.clear();
    file.reset();
    return true;
}

bool isOpaque(const Image& image) {
    return std::all_of(image.pixels.begin(), image.pixels.end(),
                       [](const Rgba& p) { return p.a == 255; });
}

// The first failing step ends the chain, and the writer's destructor then removes what is left of
// the file.
bool writePng(const std::string& path, const Image& image, std::string& error) {
    PngWriter writer;
    return writer.open(path, image.width, image.height, isOpaque(image), error) &&
           writer.write(image, error) && writer.finish(error);
}

bool readPng(const std::string& path, Image& image, std::string& error) {
    // Here File is the closing pointer declared above, not PngWriter::File.
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = "cannot open " + pathExcerpt(path);
        return false;
    }
    std::string pngError;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &pngError, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory reading " + pathExcerpt(path);
        return false;
    }
    // Built before setjmp, since a jump back over their construction would skip their destructors.
    // The caller's image is replaced only at the end, so a failed read leaves it as it was.
    Image result;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = pathExcerpt(path) + ": " + pngError;
        return false;
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    // Whatever the file holds, read it as 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Adds an opaque alpha only where the picture has none; png_set_expand has already turned a
    // transparency chunk into alpha.
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    result = Image(static_cast<int>(png_get_image_width(png, info)),
                   static_cast<int>(png_get_image_height(png, info)));
    // Reading through a table of all rows lets libpng do the passes of an interlaced picture. It
    // writes straight into result, which must keep its size until then.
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
    // The right edge comes from the unclipped x: x -10 and width 30 give columns 0 to 19. The
    // lower bound x0 keeps the size from going negative when the part lies outside.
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
            // Half the area is added to round to nearest: with factor 2, a sum of 10 gives (10 +
            // 2) / 4 = 3, not 2.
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
        // The other fields keep their defaults, so a worstChannel of 0 means equality only when
        // sameSize is true.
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
            // Starts at 64 so that a difference of 1 shows, as 68; from 48 on it stays at 255.
            int level = std::min(255, 64 + worst * 4);
            // Blue marks a difference within the tolerance: with tolerance 2, a worst of 2 gives
            // (72, 0, 96) and 3 gives (76, 0, 0).
            result.difference.pixels[i] = {static_cast<uint8_t>(level), 0,
                                           static_cast<uint8_t>(worst > tolerance ? 0 : 96), 255};
        }
    }
    return result;
}

} // namespace sim
