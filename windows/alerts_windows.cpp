// Alerts on Windows: the module calls MessageBoxA. The loader points the module's import of it
// at recordMessageBox, so each alert is recorded and dismissed without a window. With
// LUMORA_SHOW_ALERTS set in the environment, each alert is also shown with the system's
// MessageBoxA and a watcher presses OK on it, as a pilot would: under a display the real modal
// box appears and is dismissed; without one, the system returns at once. Either way the run goes
// on.
#include "windows/alert_hook.h"
#include "windows/scenarios.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace scenarios {
namespace {

std::vector<std::string> shownAlerts;
bool showRealBoxes = false;

BOOL CALLBACK pressOk(HWND window, LPARAM) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (process == GetCurrentProcessId() && std::strcmp(className, "#32770") == 0) {
        PostMessageA(window, WM_COMMAND, IDOK, 0);
    }
    return TRUE;
}

DWORD WINAPI watchForBoxes(LPVOID) {
    for (;;) {
        EnumWindows(pressOk, 0);
        Sleep(50);
    }
}

int WINAPI recordMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    std::string alert = std::string(caption != nullptr ? caption : "(null)") + ": " +
                        (text != nullptr ? text : "(null)");
    // The Linux alert has no owner and only an OK button; anything else must show as a mismatch.
    if (owner != nullptr || type != MB_OK) {
        alert += " (owner " + std::to_string(reinterpret_cast<uintptr_t>(owner)) + ", type " +
                 std::to_string(type) + ")";
    }
    shownAlerts.push_back(alert);
    if (showRealBoxes) {
        const int answer = MessageBoxA(owner, text, caption, type);
        std::fprintf(stderr, "lumora-scenarios: shown with MessageBoxA, answered %d: %s\n", answer,
                     alert.c_str());
    }
    return IDOK;
}

} // namespace

void prepareAlerts(const std::string&) {
    shownAlerts.clear();
    const char* show = std::getenv("LUMORA_SHOW_ALERTS");
    if (show != nullptr && *show != '\0' && !showRealBoxes) {
        showRealBoxes = true;
        CloseHandle(CreateThread(nullptr, 0, watchForBoxes, nullptr, 0, nullptr));
    }
}

std::vector<std::string> takeAlerts() {
    std::vector<std::string> alerts;
    alerts.swap(shownAlerts);
    return alerts;
}

bool hookModuleAlerts(HMODULE module) {
    const auto* base = reinterpret_cast<const unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0) {
        return false;
    }
    bool hooked = false;
    for (auto* import =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         import->Name != 0; ++import) {
        if (_stricmp(reinterpret_cast<const char*>(base + import->Name), "user32.dll") != 0) {
            continue;
        }
        const auto* names =
            reinterpret_cast<const IMAGE_THUNK_DATA*>(base + import->OriginalFirstThunk);
        auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(const_cast<unsigned char*>(base) +
                                                              import->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), "MessageBoxA") != 0) {
                continue;
            }
            DWORD protection = 0;
            VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, PAGE_READWRITE,
                           &protection);
            addresses->u1.Function = reinterpret_cast<uintptr_t>(&recordMessageBox);
            VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, protection,
                           &protection);
            hooked = true;
        }
    }
    return hooked;
}

} // namespace scenarios
