// lumora-art: paints the instrument atlas and writes it as the plug-in's Lumora.tga.
//   lumora-art OUTPUT.tga [--png COPY.png]
#include "art/atlas_file.h"
#include "art/canvas.h"
#include "art/painters.h"

#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Returns the exit status, so main can report and leave in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "lumora-art: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::string output, png;
    for (int i = 1; i < argc; ++i) {
        // A trailing --png without a name falls through to the error, as does a second output
        // name. A repeated --png replaces the earlier one.
        if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc)
            png = argv[++i];
        else if (argv[i][0] != '-' && output.empty())
            output = argv[i];
        else
            return fail(std::string("unexpected argument \"") + argv[i] +
                        "\"; usage: lumora-art OUTPUT.tga [--png COPY.png]");
    }
    if (output.empty())
        return fail("usage: lumora-art OUTPUT.tga [--png COPY.png]");

    std::string error;
    // Fonts come first, so a missing one ends the run before anything is painted or written.
    if (!loadFonts(error))
        return fail(error);

    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, atlasSize, atlasSize);
    cairo_t* cr = cairo_create(surface);
    paintAtlas(cr);
    cairo_destroy(cr);
    // Checked before the pixels are read, since a surface in error may have no data.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return fail(cairo_status_to_string(cairo_surface_status(surface)));

    const std::vector<uint8_t> pixels = extractAtlasPixels(surface);
    // The copy needs the live surface, but its failure is reported only after the TGA is written,
    // so the atlas is still produced.
    const bool pngWritten =
        png.empty() || cairo_surface_write_to_png(surface, png.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!writeAtlasTga(output, pixels, atlasSize, atlasSize, error))
        return fail(error);
    if (!pngWritten)
        return fail("cannot write " + png);
    return 0;
}
