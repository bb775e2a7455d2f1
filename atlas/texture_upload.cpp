#include "atlas/atlas_image.h"
#include "base/gl_api.h"
#include "panel/panel_state.h"

#include <cstdlib>

void uploadAtlasTexture(AtlasImage& image) {
    glGenTextures(1, &image.textureId);
    glBindTexture(GL_TEXTURE_2D, image.textureId);
    // Rows are packed: a 24-bit row of any width starts right after the previous one.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(image.bitsPerPixel / 8),
                 static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height), 0,
                 image.pixelFormat, GL_UNSIGNED_BYTE, image.pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    std::free(image.pixels);
    image.pixels = nullptr;
    panelState.atlasReady = true;
}
