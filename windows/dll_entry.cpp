// The module's load entry point: every set-up happens in XPluginStart, so loading and unloading
// only report success.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
