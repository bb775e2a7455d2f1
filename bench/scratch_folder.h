// The benchmarks' temporary folders: each is made fresh under the temporary directory and removed
// however the program ends (return from main, exit, or a fatal signal).
#pragma once

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace benchsupport {

inline std::string& scratchFolderPath() {
    static std::string path;
    return path;
}

inline void removeScratchFolder() {
    std::string& path = scratchFolderPath();
    if (path.empty()) {
        return;
    }
    std::error_code ignored;
    std::filesystem::current_path("/", ignored); // the run may be standing in it
    std::filesystem::remove_all(path, ignored);
    path.clear();
}

// Interrupted or killed runs clean up too, then end as the signal would have ended them.
inline void removeScratchFolderOnSignal(int signalNumber) {
    removeScratchFolder();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// Makes /tmp/lumora-bench-<name>-XXXXXX (one per program) and arranges its removal.
inline std::filesystem::path makeScratchFolder(const std::string& name) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("lumora-bench-" + name + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    scratchFolderPath() = pattern;
    std::atexit(removeScratchFolder);
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGABRT, SIGSEGV}) {
        std::signal(signalNumber, removeScratchFolderOnSignal);
    }
    return pattern;
}

} // namespace benchsupport
