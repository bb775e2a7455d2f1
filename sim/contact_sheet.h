// A contact sheet: the moments of a flight side by side, each with its caption.
#pragma once

#include "sim/image.h"

#include <string>
#include <vector>

namespace sim {

struct SheetCell {
    Image picture;
    std::string caption;
};

// Writes the sheet as a PNG file: the pictures laid out in rows of the given number of columns,
// each column as wide as its widest picture and each row as tall as its tallest. The sheet is
// written a row of pictures at a time and never held whole. False with the reason in error.
bool writeContactSheet(const std::string& path, const std::string& title,
                       const std::vector<SheetCell>& cells, int columns, std::string& error);

} // namespace sim
