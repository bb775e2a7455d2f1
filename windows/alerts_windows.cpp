// Alerts on Windows: the module calls MessageBoxA. The loader points the module's import of it
// at recordMessageBox, so each alert is recorded and dismissed without a window.
#include "windows/alert_hook.h"
#include "windows/scenarios.h"

#include <cstring>
#include <string>
#include <vector>

namespace scenarios {
namespace {

std::vector<std::string> shownAlerts;

int WINAPI recordMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    std::string alert = std::string(caption != nullptr ? caption : "(null)") + ": " +
                        (text != nullptr ? text : "(null)");
    // The Linux alert has no owner and only an OK button; anything else must show as a mismatch.
    if (owner != nullptr || type != MB_OK) {
        alert += " (owner " + std::to_string(reinterpret_cast<uintptr_t>(owner)) + ", type " +
                 std::to_string(type) + ")";
    }
    shownAlerts.push_back(alert);
    return IDOK;
}

} // namespace

void prepareAlerts(const std::string&) {
    shownAlerts.clear();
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
