// The atlas as the plug-in reads it: straight (not premultiplied) RGBA rows from t = 0 up, and
// the 32-bit run-length encoded TGA file that holds them.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

// Rows from the bottom of the picture (t = 0) up, 4 bytes per pixel: red, green, blue, alpha.
// Transparent pixels take their opaque neighbours' colour (alpha stays 0), so a linearly
// filtered edge fades to the picture's own colour rather than to black.
std::vector<uint8_t> extractAtlasPixels(cairo_surface_t* surface);

// TGA type 10, 32 bits, bottom-left origin (descriptor 0x08): the first stored row is t = 0.
// Packets never cross a row. Returns false with a message when the file cannot be written.
bool writeAtlasTga(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
                   std::string& error);
