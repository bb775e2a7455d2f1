/*
 * Connects six simulator commands to handlers that change panelState: visibility, scale, panel
 * type and opacity. One table drives both registration and removal, and the command references
 * made by registerCommands are kept in panelState for unregisterCommands, so registration has to
 * come first. Each handler acts once, when the command ends, and returns 0, which tells the
 * simulator not to pass the command on. Changes of scale or type also place the window again.
 */
#include "plugin/shell/commands.h"

#include "plugin/base/panel_state.h"
#include "plugin/panel/panel_rectangle.h"
#include "plugin/panel/window_arithmetic.h"

namespace {

struct CommandBinding {
    const char* name;
    const char* description;
    XPLMCommandCallback_f handler;
    // A pointer to member lets the constant table name a field of panelState that is filled at run
    // time.
    XPLMCommandRef PanelState::*handle;
};

// In the order of creation, registration and removal.
constexpr CommandBinding commandBindings[] = {
    {"sim/view/lumora_on_off", "Show or hide the Lumora instruments.", onToggleCommand,
     &PanelState::toggleCommand},
    {"sim/view/lumora_panel_larger", "Make the Lumora panel larger.", onLargerCommand,
     &PanelState::largerCommand},
    {"sim/view/lumora_panel_smaller", "Make the Lumora panel smaller.", onSmallerCommand,
     &PanelState::smallerCommand},
    {"sim/view/lumora_select", "Select type of Lumora panel. (GA/Glass)", onSelectCommand,
     &PanelState::selectCommand},
    {"sim/view/lumora_transparency", "Adjust the transparency of the Lumora panel.",
     onTransparencyCommand, &PanelState::transparencyCommand},
    {"sim/view/lumora_force_on", "Force the Lumora panel on.", onForceOnCommand,
     &PanelState::forceOnCommand},
};

// Handlers act on the host's command-end phase only.
constexpr XPLMCommandPhase commandEnd = 2;

constexpr float scaleStep = 0.2f;        // 0.20000000298023224
constexpr float upperScaleLimit = 2.0f;  // the top of the ladder is 2.0000002384, one ulp above
constexpr float lowerScaleLimit = 0.6f;  // 0.6000000238418579, exactly the bottom of the ladder
constexpr float opacityStep = 0.1f;      // 0.10000000149011612
constexpr float opacityWrapLimit = 0.2f; // 0.20000000298023224

// Keeps the panel's scaled origin on the same pixel (to truncation) across a change of scale:
// the pixel difference between the old and new scaled origin is added in panel units.
void rescalePanel(float newScale) {
    const float oldScale = panelState.scale;
    const int32_t oldLeft = scaleToPixels(panelState.x, oldScale);
    const int32_t oldBottom = scaleToPixels(panelState.y, oldScale);
    panelState.scale = newScale;
    const int32_t x = panelState.x;
    const int32_t y = panelState.y;
    // Saturating, so an origin near the int32 limits stops there instead of overflowing. Away from
    // those limits, an unchanged scale makes the two pixel terms cancel and leaves the origin as
    // it was.
    panelState.x = subtractSaturating(addSaturating(x, oldLeft), scaleToPixels(x, newScale));
    panelState.y = subtractSaturating(addSaturating(y, oldBottom), scaleToPixels(y, newScale));
    placeWindowOnPanelRectangle();
}

} // namespace

void registerCommands() {
    for (const CommandBinding& binding : commandBindings) {
        XPLMCommandRef command = XPLMCreateCommand(binding.name, binding.description);
        panelState.*binding.handle = command;
        XPLMRegisterCommandHandler(command, binding.handler, 0, nullptr);
    }
}

void unregisterCommands() {
    for (const CommandBinding& binding : commandBindings) {
        // The SDK removes a handler only when the callback, the before flag and the refcon match
        // those registered, hence the same 0 and nullptr.
        XPLMUnregisterCommandHandler(panelState.*binding.handle, binding.handler, 0, nullptr);
    }
}

int onToggleCommand(XPLMCommandRef, XPLMCommandPhase phase, void*) {
    if (phase == commandEnd) {
        panelState.shown = !panelState.shown;
    }
    return 0;
}

int onForceOnCommand(XPLMCommandRef, XPLMCommandPhase phase, void*) {
    if (phase == commandEnd) {
        // A toggle as well: a second completed press clears the flag.
        panelState.forcedOn = !panelState.forcedOn;
    }
    return 0;
}

int onLargerCommand(XPLMCommandRef, XPLMCommandPhase phase, void*) {
    if (phase == commandEnd) {
        const float scale = panelState.scale;
        // The limit is tested before the step, so 1.8 still goes up to just over 2.0, and the next
        // press keeps that value.
        rescalePanel(scale < upperScaleLimit ? scale + scaleStep : scale);
    }
    return 0;
}

int onSmallerCommand(XPLMCommandRef, XPLMCommandPhase phase, void*) {
    if (phase == commandEnd) {
        const float scale = panelState.scale;
        // From 1.0 two presses reach 0.6, where the strict comparison stops the descent.
        rescalePanel(scale > lowerScaleLimit ? scale - scaleStep : scale);
    }
    return 0;
}

int onSelectCommand(XPLMCommandRef, XPLMCommandPhase phase, void*) {
    if (phase == commandEnd) {
        // Type 1 becomes 2, and any other value becomes 1.
        const bool toGlass = panelState.panelType == 1;
        const PanelSize& size = toGlass ? glassPanelSize : gaPanelSize;
        panelState.panelType = toGlass ? 2 : 1;
        panelState.width = size.width;
        panelState.height = size.height;
        placeWindowOnPanelRectangle();
    }
    return 0;
}

int onTransparencyCommand(XPLMCommandRef, XPLMCommandPhase phase, void*) {
    if (phase == commandEnd) {
        // From 1.0 seven presses lead down to about 0.3; the eighth would give about 0.2 and wraps
        // to 1.0 instead, so the panel never fades out completely.
        float opacity = panelState.opacity - opacityStep;
        if (opacity <= opacityWrapLimit) {
            opacity = 1.0f;
        }
        panelState.opacity = opacity;
    }
    return 0;
}
