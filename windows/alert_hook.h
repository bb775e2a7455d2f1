// The Windows test host's stand-in for the module's message box.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace scenarios {

// Points the module's import of MessageBoxA (user32.dll) at a recorder that takeAlerts() reads
// and that returns IDOK at once, as a pilot pressing OK; no window is made, so no display is
// needed. Returns false when the module does not import MessageBoxA.
bool hookModuleAlerts(HMODULE module);

} // namespace scenarios
