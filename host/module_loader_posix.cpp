// dlopen of a fresh copy of the module: the simulator's 64-bit Linux loader opens it with
// RTLD_NOW | RTLD_LOCAL, so its XPLM* and gl* references resolve from the global scope first,
// where the host library and the recorder (or the real libGL) already are.
#include "host/module_loader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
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

// The loader maps each loadable segment from the file; a segment past the file's end maps pages
// with nothing behind them, and touching one kills the process with SIGBUS. So every loadable
// segment, and the headers that list them, must lie within the file. A file that is not ELF is
// left for dlopen to refuse.
template <typename Header, typename ProgramHeader>
uint64_t bytesSegmentsNeed(int fd, uint64_t size) {
    Header header{};
    if (size < sizeof header ||
        pread(fd, &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)) {
        return sizeof header;
    }
    if (header.e_phentsize != sizeof(ProgramHeader)) {
        return 0;
    }
    const uint64_t tableEnd =
        uint64_t{header.e_phoff} + uint64_t{header.e_phnum} * sizeof(ProgramHeader);
    if (header.e_phoff > size || tableEnd > size) {
        return std::max<uint64_t>(tableEnd, header.e_phoff);
    }
    uint64_t needed = tableEnd;
    for (uint64_t i = 0; i < header.e_phnum; ++i) {
        ProgramHeader segment{};
        const auto offset = static_cast<off_t>(header.e_phoff + i * sizeof segment);
        if (pread(fd, &segment, sizeof segment, offset) != static_cast<ssize_t>(sizeof segment)) {
            return tableEnd + 1;
        }
        if (segment.p_type == PT_LOAD) {
            const uint64_t end = uint64_t{segment.p_offset} + uint64_t{segment.p_filesz};
            needed = std::max(needed, end < segment.p_offset ? UINT64_MAX : end);
        }
    }
    return needed;
}

// False with the reason when the file is an ELF object cut short.
bool checkSegmentsWithinFile(const std::string& copy, const std::string& path, std::string& error) {
    const int fd = open(copy.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || fstat(fd, &status) != 0) {
        error = "cannot open " + copy + ": " + std::strerror(errno);
        if (fd >= 0) {
            close(fd);
        }
        return false;
    }
    const auto size = static_cast<uint64_t>(status.st_size);
    unsigned char ident[EI_NIDENT] = {};
    const ssize_t identBytes = pread(fd, ident, sizeof ident, 0);
    uint64_t needed = 0;
    if (identBytes >= SELFMAG && std::memcmp(ident, ELFMAG, SELFMAG) == 0) {
        if (identBytes < EI_NIDENT) {
            needed = EI_NIDENT;
        } else if (ident[EI_CLASS] == ELFCLASS64) {
            needed = bytesSegmentsNeed<Elf64_Ehdr, Elf64_Phdr>(fd, size);
        } else if (ident[EI_CLASS] == ELFCLASS32) {
            needed = bytesSegmentsNeed<Elf32_Ehdr, Elf32_Phdr>(fd, size);
        }
    }
    close(fd);
    if (needed > size) {
        error = path + ": cannot load: file cut short (" + std::to_string(size) +
                " bytes; its loadable segments need " + std::to_string(needed) + ")";
        return false;
    }
    return true;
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
    if (!checkSegmentsWithinFile(copy, path, module.loadError)) {
        unlink(copy.c_str());
        return module;
    }
    void* handle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    // The mapping stays after the name is gone; nothing is left behind in the temporary folder.
    unlink(copy.c_str());
    if (handle == nullptr) {
        const char* reason = dlerror();
        module.loadError =
            path + ": cannot load: " + (reason != nullptr ? reason : "dlopen failed");
        return module;
    }
    module.handle = handle;
    if (!findEntry(handle, "XPluginStart", module.startEntry, module.loadError) ||
        !findEntry(handle, "XPluginStop", module.stopEntry, module.loadError) ||
        !findEntry(handle, "XPluginEnable", module.enableEntry, module.loadError) ||
        !findEntry(handle, "XPluginDisable", module.disableEntry, module.loadError) ||
        !findEntry(handle, "XPluginReceiveMessage", module.receiveMessageEntry, module.loadError)) {
        module.loadError = path + ": " + module.loadError;
        module.unload();
    }
    return module;
}

void Module::unload() {
    if (handle != nullptr) {
        dlclose(handle);
    }
    handle = nullptr;
    forgetEntryPoints();
}

} // namespace simhost
