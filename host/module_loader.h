// Loads the plug-in module as the simulator does and finds its five entry points. Each load
// opens a fresh copy of the file, so the module's static state is new even within one process.
#pragma once

#include "plugin/xplm/xplm_sdk.h"

#include <string>

namespace simhost {

class Module {
public:
    Module() = default;
    Module(Module&& other) noexcept;
    Module& operator=(Module&& other) noexcept;
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    ~Module(); // unloads; does not call XPluginStop

    bool loaded() const { return handle != nullptr; }
    const std::string& error() const { return loadError; }

    // XPluginStart with 256-byte buffers, kept for name(), signature(), description().
    int start();
    void stop();
    int enable();
    void disable();
    void receiveMessage(XPLMPluginID from, int message, void* param);

    const char* name() const { return nameBuffer; }
    const char* signature() const { return signatureBuffer; }
    const char* description() const { return descriptionBuffer; }

    decltype(&XPluginStart) startEntry = nullptr;
    decltype(&XPluginStop) stopEntry = nullptr;
    decltype(&XPluginEnable) enableEntry = nullptr;
    decltype(&XPluginDisable) disableEntry = nullptr;
    decltype(&XPluginReceiveMessage) receiveMessageEntry = nullptr;

private:
    friend Module loadModule(const std::string& path);
    void unload(); // per platform
    void forgetEntryPoints();

    void* handle = nullptr;
    std::string loadError;
    char nameBuffer[256] = {};
    char signatureBuffer[256] = {};
    char descriptionBuffer[256] = {};
};

// On failure the result is not loaded() and error() says why (missing file, missing entry point).
Module loadModule(const std::string& path);

} // namespace simhost
