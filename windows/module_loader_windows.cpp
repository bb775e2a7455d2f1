// The Windows test host's loader: LoadLibrary of a fresh copy of the module, as the simulator
// loads a plug-in, with the module's message box pointed at the scenario recorder.
#include "host/module_loader.h"
#include "windows/alert_hook.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace simhost {
namespace {

std::atomic<int> copyCounter{0};

std::string freshCopyName() {
    char directory[MAX_PATH + 1] = {};
    GetTempPathA(sizeof directory, directory);
    char name[MAX_PATH + 64];
    std::snprintf(name, sizeof name, "%slumora-%lu-%d.xpl", directory, GetCurrentProcessId(),
                  copyCounter++);
    return name;
}

} // namespace

void Module::unload() {
    if (handle == nullptr) {
        return;
    }
    // The loaded file is the fresh copy: delete it once unloaded.
    char copy[MAX_PATH + 64] = {};
    GetModuleFileNameA(static_cast<HMODULE>(handle), copy, sizeof copy);
    FreeLibrary(static_cast<HMODULE>(handle));
    DeleteFileA(copy);
    handle = nullptr;
    forgetEntryPoints();
}

Module loadModule(const std::string& path) {
    // The recording opengl32.dll stays loaded from the first module on, as the Linux test
    // executable links its recorder: the host keeps hooks into it across modules.
    static const HMODULE recorder = LoadLibraryA("opengl32.dll");
    (void)recorder;
    Module module;
    const std::string copy = freshCopyName();
    if (!CopyFileA(path.c_str(), copy.c_str(), FALSE)) {
        module.loadError = "cannot copy " + path + " to " + copy;
        return module;
    }
    HMODULE library = LoadLibraryA(copy.c_str());
    if (library == nullptr) {
        module.loadError = "LoadLibrary failed with error " + std::to_string(GetLastError());
        DeleteFileA(copy.c_str());
        return module;
    }
    module.handle = library;
    const auto find = [&](auto& entry, const char* name) {
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(
            reinterpret_cast<void*>(GetProcAddress(library, name)));
        if (entry == nullptr) {
            module.loadError += std::string(module.loadError.empty() ? "" : ", ") + "no " + name;
        }
    };
    find(module.startEntry, "XPluginStart");
    find(module.stopEntry, "XPluginStop");
    find(module.enableEntry, "XPluginEnable");
    find(module.disableEntry, "XPluginDisable");
    find(module.receiveMessageEntry, "XPluginReceiveMessage");
    if (!module.loadError.empty()) {
        module.unload();
        return module;
    }
    scenarios::hookModuleAlerts(library);
    return module;
}

} // namespace simhost
