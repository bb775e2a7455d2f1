#include "sim/contact_sheet.h"

#include <algorithm>
#include <cairo.h>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace sim {

namespace {

constexpr int margin = 12;
constexpr int captionHeight = 22;
constexpr int titleHeight = 40;

void putText(cairo_t* cairo, double x, double y, double size, const std::string& text) {
    cairo_select_font_face(cairo, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cairo, size);
    cairo_move_to(cairo, x, y);
    cairo_show_text(cairo, text.c_str());
}

constexpr Rgba background{32, 34, 38, 255};

// Draws text on the sheet's rows top to top + height, across its width, through a cairo surface of
// those rows alone (the sheet is opaque, so premultiplied and straight agree). The strip holds the
// sheet's rows from stripTop on; draw works in the sheet's coordinates.
template <typename Draw>
void drawOnStrip(Image& strip, int stripTop, int top, int height, const Draw& draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, strip.width, height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    auto pixelRow = [&](int y) {
        return reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    };
    const int first = top - stripTop;
    cairo_surface_flush(surface);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = pixelRow(y);
        for (int x = 0; x < strip.width; ++x) {
            const Rgba& p = strip.at(x, first + y);
            row[x] = 0xff000000u | (uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b;
        }
    }
    cairo_surface_mark_dirty(surface);
    cairo_t* cairo = cairo_create(surface);
    cairo_translate(cairo, 0, -top);
    draw(cairo);
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixelRow(y);
        for (int x = 0; x < strip.width; ++x) {
            uint32_t v = row[x];
            strip.at(x, first + y) = {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 255};
        }
    }
    cairo_surface_destroy(surface);
}

} // namespace

bool writeContactSheet(const std::string& path, const std::string& title,
                       const std::vector<SheetCell>& cells, int columns, std::string& error) {
    columns = std::max(1, std::min(columns, static_cast<int>(cells.size())));
    int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
    // Each column is as wide as its widest picture and each row as tall as its tallest, so that
    // pictures of different sizes (a panel at several scales) sit side by side unshrunk.
    std::vector<int> columnLeft(columns + 1, margin);
    std::vector<int> rowTop(rows + 1, titleHeight);
    std::vector<int> columnWidth(columns, 0);
    std::vector<int> rowHeight(rows, 0);
    bool opaque = true;
    for (size_t i = 0; i < cells.size(); ++i) {
        int column = static_cast<int>(i) % columns;
        int row = static_cast<int>(i) / columns;
        columnWidth[column] = std::max(columnWidth[column], cells[i].picture.width);
        rowHeight[row] = std::max(rowHeight[row], cells[i].picture.height);
        opaque = opaque && isOpaque(cells[i].picture);
    }
    for (int column = 0; column < columns; ++column) {
        columnLeft[column + 1] = columnLeft[column] + columnWidth[column] + margin;
    }
    for (int row = 0; row < rows; ++row) {
        rowTop[row + 1] = rowTop[row] + rowHeight[row] + captionHeight + margin;
    }
    int width = columnLeft[columns];
    int height = rowTop[rows] + margin;

    PngWriter png;
    if (!png.open(path, width, height, opaque, error)) {
        return false;
    }
    // The title, then each row of pictures with its captions below, then the bottom margin.
    Image strip(width, titleHeight, background);
    drawOnStrip(strip, 0, 0, titleHeight, [&](cairo_t* cairo) {
        cairo_set_source_rgb(cairo, 0.93, 0.93, 0.9);
        putText(cairo, margin, 27, 18, title);
    });
    if (!png.write(strip, error)) {
        return false;
    }
    for (int row = 0; row < rows; ++row) {
        strip = Image(width, rowTop[row + 1] - rowTop[row], background);
        for (int column = 0; column < columns; ++column) {
            size_t i = static_cast<size_t>(row * columns + column);
            if (i < cells.size()) {
                paste(strip, cells[i].picture, columnLeft[column], 0);
            }
        }
        int captionTop = rowTop[row] + rowHeight[row];
        drawOnStrip(strip, rowTop[row], captionTop, captionHeight, [&](cairo_t* cairo) {
            cairo_set_source_rgb(cairo, 0.85, 0.86, 0.88);
            for (int column = 0; column < columns; ++column) {
                size_t i = static_cast<size_t>(row * columns + column);
                if (i < cells.size()) {
                    putText(cairo, columnLeft[column] + 2, captionTop + 16, 13, cells[i].caption);
                }
            }
        });
        if (!png.write(strip, error)) {
            return false;
        }
    }
    return png.write(Image(width, margin, background), error) && png.finish(error);
}

} // namespace sim
