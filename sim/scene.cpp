/*
 * Sets real OpenGL state for the host's drawing calls, paints the background of a frame and reads
 * the finished frame back. The hooks are installed once a context is current; after that each
 * frame starts with the scene, and the windows go on top. The scene's texture is kept between
 * frames and filled again only when its contents would differ. Drawing leaves texture unit 0
 * active, texturing off and the colour white, a known start for what is drawn next.
 */
#include "sim/scene.h"

#include "host/sim_host.h"

// Must come before the OpenGL headers, which declare functions such as glActiveTexture only when
// it is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <vector>

namespace sim {

namespace {

void enableIf(GLenum capability, int on) {
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

// The state a plug-in asks of the host: texturing on as many units as it names, the rest off.
void onSetGraphicsState(int fog, int textureUnits, int lighting, int alphaTesting,
                        int alphaBlending, int depthTesting, int depthWriting) {
    enableIf(GL_FOG, fog);
    // With textureUnits at 2, units 0 and 1 are turned on and 2 and 3 off. The enable applies to
    // the active unit, so each is selected in turn, and unit 0 is selected again afterwards.
    for (int unit = 0; unit < 4; ++unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        enableIf(GL_TEXTURE_2D, unit < textureUnits);
    }
    glActiveTexture(GL_TEXTURE0);
    enableIf(GL_LIGHTING, lighting);
    enableIf(GL_ALPHA_TEST, alphaTesting);
    enableIf(GL_BLEND, alphaBlending);
    enableIf(GL_DEPTH_TEST, depthTesting);
    glDepthMask(depthWriting ? GL_TRUE : GL_FALSE);
}

void onBindTexture2d(int textureNum, int textureUnit) {
    // Units out of range go to the nearest valid one: -1 to 0, 5 to 3.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(std::clamp(textureUnit, 0, 3)));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textureNum));
    glActiveTexture(GL_TEXTURE0);
}

} // namespace

void installGraphicsHooks() {
    simhost::GraphicsHooks hooks;
    hooks.setGraphicsState = onSetGraphicsState;
    hooks.bindTexture2d = onBindTexture2d;
    simhost::setGraphicsHooks(hooks);
    // Alpha testing, when a plug-in asks for it, drops only texels with no coverage at all.
    glAlphaFunc(GL_GREATER, 0.0f);
}

Scene::~Scene() {
    // Zero means that nothing was ever drawn. Otherwise the context that owns the texture must
    // still be current here.
    if (texture) {
        glDeleteTextures(1, &texture);
    }
}

void Scene::draw(int width, int height, bool night, const PixelRect* part) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    // Whatever the last frame's windows left on, the scene is drawn plain.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_DEPTH_TEST);
    glLineWidth(1.0f);

    glActiveTexture(GL_TEXTURE0);
    // The width is not compared, because the single column is stretched across any width.
    if (!texture || textureHeight != height || textureNight != night) {
        std::vector<Rgba> column(static_cast<size_t>(height));
        for (int y = 0; y < height; ++y) {
            column[static_cast<size_t>(y)] = sceneColour(y, height, night);
        }
        if (!texture) {
            glGenTextures(1, &texture);
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     column.data());
        // One texel per screen row, taken without blending, gives each row its exact colour. The
        // default minifying filter expects mipmaps, and without them the texture would not be
        // usable.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        textureHeight = height;
        textureNight = night;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_TEXTURE_2D);
    // The rows' colours exactly; the plug-in's drawing then modulates, as texturing does by
    // default.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    if (part) {
        glEnable(GL_SCISSOR_TEST);
        // The scissor takes a size, not a far corner, and a negative size is an OpenGL error,
        // hence the floor at 0. An empty rectangle draws nothing. The quad itself stays full size,
        // so the rows keep their colours whatever the part.
        glScissor(part->left, part->bottom, std::max(0, part->right - part->left),
                  std::max(0, part->top - part->bottom));
    }
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(0, 0);
    glTexCoord2f(1, 0);
    glVertex2i(width, 0);
    glTexCoord2f(1, 1);
    glVertex2i(width, height);
    glTexCoord2f(0, 1);
    glVertex2i(0, height);
    glEnd();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Texturing multiplies by the current colour from here on, so a leftover one would tint the
    // next drawing.
    glColor4f(1, 1, 1, 1);
}

Image readScreen(int width, int height) {
    std::vector<Rgba> bottomUp(static_cast<size_t>(width) * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The pixels land straight in the vector, so Rgba must stay four bytes in the order r, g, b,
    // a.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        // OpenGL returns the bottom row first: at a height of 768, image row 0 comes from row 767.
        const Rgba* row = &bottomUp[static_cast<size_t>(height - 1 - y) * width];
        for (int x = 0; x < width; ++x) {
            image.at(x, y) = {row[x].r, row[x].g, row[x].b, 255};
        }
    }
    return image;
}

} // namespace sim
