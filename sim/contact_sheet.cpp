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

// Draws text on one strip of the sheet across its width, rows top to top + height, through a
// cairo surface of the strip alone (the sheet is opaque, so premultiplied and straight agree).
template <typename Draw> void drawOnStrip(Image& sheet, int top, int height, const Draw& draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sheet.width, height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    auto pixelRow = [&](int y) {
        return reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    };
    cairo_surface_flush(surface);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = pixelRow(y);
        for (int x = 0; x < sheet.width; ++x) {
            const Rgba& p = sheet.at(x, top + y);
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
        for (int x = 0; x < sheet.width; ++x) {
            uint32_t v = row[x];
            sheet.at(x, top + y) = {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 255};
        }
    }
    cairo_surface_destroy(surface);
}

} // namespace

Image composeContactSheet(const std::string& title, const std::vector<SheetCell>& cells,
                          int columns, int shrinkFactor) {
    columns = std::max(1, std::min(columns, static_cast<int>(cells.size())));
    int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
    const int factor = std::max(1, shrinkFactor);
    // Each column is as wide as its widest picture and each row as tall as its tallest, so that
    // pictures of different sizes (a panel at several scales) sit side by side unshrunk.
    std::vector<int> columnLeft(columns + 1, margin);
    std::vector<int> rowTop(rows + 1, titleHeight);
    std::vector<int> columnWidth(columns, 0);
    std::vector<int> rowHeight(rows, 0);
    for (size_t i = 0; i < cells.size(); ++i) {
        int column = static_cast<int>(i) % columns;
        int row = static_cast<int>(i) / columns;
        columnWidth[column] = std::max(columnWidth[column], cells[i].picture.width / factor);
        rowHeight[row] = std::max(rowHeight[row], cells[i].picture.height / factor);
    }
    for (int column = 0; column < columns; ++column) {
        columnLeft[column + 1] = columnLeft[column] + columnWidth[column] + margin;
    }
    for (int row = 0; row < rows; ++row) {
        rowTop[row + 1] = rowTop[row] + rowHeight[row] + captionHeight + margin;
    }
    int width = columnLeft[columns];
    int height = rowTop[rows] + margin;

    // One shrunk copy at a time, and the text on strips: a sheet of many moments holds no second
    // copy of itself or of its pictures.
    Image sheet(width, height, Rgba{32, 34, 38, 255});
    for (size_t i = 0; i < cells.size(); ++i) {
        int left = columnLeft[static_cast<int>(i) % columns];
        int top = rowTop[static_cast<int>(i) / columns];
        paste(sheet, factor > 1 ? shrink(cells[i].picture, factor) : cells[i].picture, left, top);
    }
    drawOnStrip(sheet, 0, titleHeight, [&](cairo_t* cairo) {
        cairo_set_source_rgb(cairo, 0.93, 0.93, 0.9);
        putText(cairo, margin, 27, 18, title);
    });
    for (int row = 0; row < rows; ++row) {
        int captionTop = rowTop[row] + rowHeight[row];
        drawOnStrip(sheet, captionTop, captionHeight, [&](cairo_t* cairo) {
            cairo_set_source_rgb(cairo, 0.85, 0.86, 0.88);
            for (int column = 0; column < columns; ++column) {
                size_t i = static_cast<size_t>(row * columns + column);
                if (i < cells.size()) {
                    putText(cairo, columnLeft[column] + 2, captionTop + 16, 13, cells[i].caption);
                }
            }
        });
    }
    return sheet;
}

} // namespace sim
