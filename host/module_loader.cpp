// The loaded module's entry points; the loading itself is per platform.
#include "host/module_loader.h"

#include "host/gl_state.h"

#include <cstring>
#include <utility>

namespace simhost {

// The member initializers have already set handle to null, so the unload() inside the assignment
// has nothing to close.
Module::Module(Module&& other) noexcept {
    *this = std::move(other);
}

Module& Module::operator=(Module&& other) noexcept {
    if (this != &other) {
        // Closes the module held so far before its handle is overwritten. The self-assignment test
        // above matters here, as this would otherwise unload the very module being kept.
        unload();
        // Leaves other without a handle, so its destructor can't close the module now owned here.
        handle = std::exchange(other.handle, nullptr);
        loadError = std::move(other.loadError);
        startEntry = std::exchange(other.startEntry, nullptr);
        stopEntry = std::exchange(other.stopEntry, nullptr);
        enableEntry = std::exchange(other.enableEntry, nullptr);
        disableEntry = std::exchange(other.disableEntry, nullptr);
        receiveMessageEntry = std::exchange(other.receiveMessageEntry, nullptr);
        std::memcpy(nameBuffer, other.nameBuffer, sizeof nameBuffer);
        std::memcpy(signatureBuffer, other.signatureBuffer, sizeof signatureBuffer);
        std::memcpy(descriptionBuffer, other.descriptionBuffer, sizeof descriptionBuffer);
    }
    return *this;
}

Module::~Module() {
    unload();
}

// Goes with closing the handle: the pointers lead into the module's code and would dangle once it
// is unmapped.
void Module::forgetEntryPoints() {
    startEntry = nullptr;
    stopEntry = nullptr;
    enableEntry = nullptr;
    disableEntry = nullptr;
    receiveMessageEntry = nullptr;
}

int Module::start() {
    // Clears text from an earlier start, and leaves name() an empty string if the module writes
    // nothing.
    std::memset(nameBuffer, 0, sizeof nameBuffer);
    std::memset(signatureBuffer, 0, sizeof signatureBuffer);
    std::memset(descriptionBuffer, 0, sizeof descriptionBuffer);
    // Opened before the entry point runs; its destructor checks the state once the call has
    // returned.
    ModuleCallbackScope scope("XPluginStart");
    return startEntry(nameBuffer, signatureBuffer, descriptionBuffer);
}

void Module::stop() {
    ModuleCallbackScope scope("XPluginStop");
    stopEntry();
}

int Module::enable() {
    ModuleCallbackScope scope("XPluginEnable");
    return enableEntry();
}

void Module::disable() {
    ModuleCallbackScope scope("XPluginDisable");
    disableEntry();
}

void Module::receiveMessage(XPLMPluginID from, int message, void* param) {
    ModuleCallbackScope scope("XPluginReceiveMessage");
    // As with the other entry points, the pointer isn't tested, so the module must be loaded.
    receiveMessageEntry(from, message, param);
}

} // namespace simhost
