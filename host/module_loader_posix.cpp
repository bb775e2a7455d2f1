// dlopen of a fresh copy of the module: the simulator's 64-bit Linux loader opens it with
// RTLD_NOW | RTLD_LOCAL, so its XPLM* and gl* references resolve from the global scope first,
// where the host library and the recorder (or the real libGL) already are.
#include "host/module_loader.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace simhost {

namespace {

// Copies the file to a new temporary name; returns the name, or "" with the reason in error.
std::string copyToFreshFile(const std::string& path, std::string& error) {
    const int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return "";
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string name =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/lumora-module-XXXXXX.xpl";
    const int out = mkstemps(name.data(), 4);
    if (out < 0) {
        error = "cannot create a copy of " + path + ": " + std::strerror(errno);
        close(in);
        return "";
    }
    char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            ok = errno == EINTR;
            if (ok) {
                continue;
            }
            break;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno != EINTR) {
                ok = false;
                break;
            }
            done += w > 0 ? w : 0;
        }
        if (!ok) {
            break;
        }
    }
    close(in);
    if (close(out) != 0 || !ok) {
        error = "cannot copy " + path + " to " + name;
        unlink(name.c_str());
        return "";
    }
    return name;
}

template <typename F>
bool findEntry(void* handle, const char* symbol, F& entry, std::string& error) {
    entry = reinterpret_cast<F>(dlsym(handle, symbol));
    if (entry == nullptr) {
        error = std::string("the module has no entry point ") + symbol;
        return false;
    }
    return true;
}

} // namespace

Module loadModule(const std::string& path) {
    Module module;
    const std::string copy = copyToFreshFile(path, module.loadError);
    if (copy.empty()) {
        return module;
    }
    void* handle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    // The mapping stays after the name is gone; nothing is left behind in the temporary folder.
    unlink(copy.c_str());
    if (handle == nullptr) {
        const char* reason = dlerror();
        module.loadError = "dlopen " + path + ": " + (reason != nullptr ? reason : "failed");
        return module;
    }
    module.handle = handle;
    if (!findEntry(handle, "XPluginStart", module.startEntry, module.loadError) ||
        !findEntry(handle, "XPluginStop", module.stopEntry, module.loadError) ||
        !findEntry(handle, "XPluginEnable", module.enableEntry, module.loadError) ||
        !findEntry(handle, "XPluginDisable", module.disableEntry, module.loadError) ||
        !findEntry(handle, "XPluginReceiveMessage", module.receiveMessageEntry, module.loadError)) {
        module.unload();
    }
    return module;
}

void Module::unload() {
    if (handle != nullptr) {
        dlclose(handle);
    }
    handle = nullptr;
    startEntry = nullptr;
    stopEntry = nullptr;
    enableEntry = nullptr;
    disableEntry = nullptr;
    receiveMessageEntry = nullptr;
}

} // namespace simhost
