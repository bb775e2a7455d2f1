// The start-up picture: 200 x 75 atlas units at one unit per screen pixel, centred across the
// screen three quarters of the way up, in a fixed colour that neither the night tint nor the
// panel's opacity changes.
#include "plugin/render/splash.h"

#include "plugin/base/gl_api.h"
#include "plugin/base/panel_state.h"
#include "plugin/base/truncate.h"
#include "plugin/render/atlas_regions.h"
#include "plugin/render/primitives.h"

void drawSplash() {
    const AtlasRegion& region = atlasRegions[regionSplash];
    const int32_t halfWidth = panelState.screenWidth / 2;
    const int32_t quarterHeight = panelState.screenHeight / 4;
    const double left = static_cast<double>(halfWidth) - 100.0;
    const double right = static_cast<double>(halfWidth) + 100.0;
    // 3 x (H / 4) - 37.5, truncated toward zero: 3 x (H / 4) - 38 on any real screen.
    const double bottom = truncateToInt32(3.0 * static_cast<double>(quarterHeight) - 37.5);
    const double top = bottom + 75.0;
    const float s0 = atlasUnit(region.s0);
    const float t0 = atlasUnit(region.t0);
    const float s1 = atlasUnit(region.s1);
    const float t1 = atlasUnit(region.t1);

    glColor4f(1.0f, 1.0f, 1.0f, 0.8f);
    bindAtlas();
    // Clockwise from the bottom-right corner, as every atlas quad.
    glBegin(GL_QUADS);
    glTexCoord2f(s1, t0);
    glVertex2d(right, bottom);
    glTexCoord2f(s0, t0);
    glVertex2d(left, bottom);
    glTexCoord2f(s0, t1);
    glVertex2d(left, top);
    glTexCoord2f(s1, t1);
    glVertex2d(right, top);
    glEnd();
}
