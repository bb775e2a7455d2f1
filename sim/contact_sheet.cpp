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

} // namespace

Image composeContactSheet(const std::string& title, const std::vector<SheetCell>& cells,
                          int columns, int shrinkFactor) {
    columns = std::max(1, std::min(columns, static_cast<int>(cells.size())));
    int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
    // Each column is as wide as its widest picture and each row as tall as its tallest, so that
    // pictures of different sizes (a panel at several scales) sit side by side unshrunk.
    std::vector<Image> thumbnails;
    std::vector<int> columnLeft(columns + 1, margin);
    std::vector<int> rowTop(rows + 1, titleHeight);
    std::vector<int> columnWidth(columns, 0);
    std::vector<int> rowHeight(rows, 0);
    for (size_t i = 0; i < cells.size(); ++i) {
        thumbnails.push_back(shrink(cells[i].picture, shrinkFactor));
        int column = static_cast<int>(i) % columns;
        int row = static_cast<int>(i) / columns;
        columnWidth[column] = std::max(columnWidth[column], thumbnails.back().width);
        rowHeight[row] = std::max(rowHeight[row], thumbnails.back().height);
    }
    for (int column = 0; column < columns; ++column) {
        columnLeft[column + 1] = columnLeft[column] + columnWidth[column] + margin;
    }
    for (int row = 0; row < rows; ++row) {
        rowTop[row + 1] = rowTop[row] + rowHeight[row] + captionHeight + margin;
    }
    int width = columnLeft[columns];
    int height = rowTop[rows] + margin;

    Image sheet(width, height, Rgba{32, 34, 38, 255});
    for (size_t i = 0; i < thumbnails.size(); ++i) {
        int column = static_cast<int>(i) % columns;
        int row = static_cast<int>(i) / columns;
        paste(sheet, thumbnails[i], columnLeft[column], rowTop[row]);
    }

    // The text goes on with cairo, over the opaque sheet (so premultiplied and straight agree).
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    cairo_surface_flush(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const Rgba& p = sheet.at(x, y);
            row[x] = 0xff000000u | (uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b;
        }
    }
    cairo_surface_mark_dirty(surface);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, 0.93, 0.93, 0.9);
    putText(cairo, margin, 27, 18, title);
    cairo_set_source_rgb(cairo, 0.85, 0.86, 0.88);
    for (size_t i = 0; i < cells.size(); ++i) {
        int column = static_cast<int>(i) % columns;
        int row = static_cast<int>(i) / columns;
        putText(cairo, columnLeft[column] + 2, rowTop[row] + rowHeight[row] + 16, 13,
                cells[i].caption);
    }
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            uint32_t v = row[x];
            sheet.at(x, y) = {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 255};
        }
    }
    cairo_surface_destroy(surface);
    return sheet;
}

} // namespace sim
