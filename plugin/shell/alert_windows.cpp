/*
 * Shows the alert in a system box and waits until it is closed.
 */
#include "plugin/base/alert.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

void showAlert(const char* text, const char* caption) {
    MessageBoxA(NULL, text, caption, MB_OK);
}
