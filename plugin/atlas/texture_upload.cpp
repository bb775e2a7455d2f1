#include "plugin/atlas/atlas_image.h"
#include "plugin/base/gl_api.h"
#include "plugin/base/panel_state.h"
#include "plugin/xplm/xplm_sdk.h"

#include <cstdlib>

uint32_t readLargestTextureSide() {
    // Start-up, not a frame: one of the two times the module reads the driver's state back.
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // A driver that names no limit is taken at its word.
    return largest > 0 ? static_cast<uint32_t>(largest) : 0;
}

void uploadAtlasTexture(AtlasImage& image) {
    // Start-up, not a frame: the other time the module reads the driver's state back.
    GLint previousAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);

    // The simulator hands out names its own textures never take, and keeps the binding it
    // caches right only when plug-ins bind through it.
    int textureName = 0;
    XPLMGenerateTextureNumbers(&textureName, 1);
    image.textureId = static_cast<uint32_t>(textureName);
    XPLMBindTexture2d(textureName, 0);
    // Rows are packed: a 24-bit row of any width starts right after the previous one. The
    // simulator's own uploads expect its alignment back.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(image.bitsPerPixel / 8),
                 static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height), 0,
                 image.pixelFormat, GL_UNSIGNED_BYTE, image.pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    std::free(image.pixels);
    image.pixels = nullptr;
    panelState.atlasReady = true;
}
