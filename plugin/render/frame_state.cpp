#include "plugin/render/frame_state.h"

#include "plugin/base/gl_api.h"
#include "plugin/base/panel_state.h"
#include "plugin/base/truncate.h"
#include "plugin/xplm/xplm_sdk.h"

void setFrameState() {
    XPLMSetGraphicsState(/* fog */ 0, /* textureUnits */ 1, /* lighting */ 0,
                         /* alphaTesting */ 1, /* alphaBlending */ 1, /* depthTesting */ 0,
                         /* depthWriting */ 0);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void enablePanelScissor(int left, int bottom, int width, int height) {
    // Each product is formed in double, where it is exact, as the panel rectangle's are.
    const double scale = static_cast<double>(panelState.scale);
    glScissor(truncateToInt32(scale * (static_cast<double>(panelState.x) + left)),
              truncateToInt32(scale * (static_cast<double>(panelState.y) + bottom)),
              truncateToInt32(width * scale), truncateToInt32(height * scale));
    glEnable(GL_SCISSOR_TEST);
}

void disablePanelScissor() {
    glDisable(GL_SCISSOR_TEST);
}

void beginSmoothLines() {
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glLineWidth(1.0f);
}

void endSmoothLines() {
    // The simulator's own drawing would inherit smoothed lines.
    glDisable(GL_LINE_SMOOTH);
}
