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

// Each picture is shrunk by shrinkFactor and laid out in rows of the given number of columns;
// each column takes its widest picture's width and each row its tallest picture's height.
Image composeContactSheet(const std::string& title, const std::vector<SheetCell>& cells,
                          int columns, int shrinkFactor);

} // namespace sim
