/*
 * Connects the test process to the fake zenity through two environment variables and a log file,
 * then turns that log back into Alert records. useFakeZenity must run before the module raises an
 * alert, because a child process inherits the variables as they stand when it starts. The log's
 * name holds the process id, so test processes running side by side keep separate logs.
 */
#include "tests/support/alerts.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace hosttest {

namespace {

std::string logPath() {
    return (std::filesystem::temp_directory_path() /
            ("lumora-alerts-" + std::to_string(getpid()) + ".log"))
        .string();
}

// The log lives as long as the test process.
struct LogRemover {
    ~LogRemover() {
        std::error_code ignored;
        std::filesystem::remove(logPath(), ignored);
    }
};

} // namespace

void useFakeZenity() {
    static bool onPath = false;
    static LogRemover remover;
    if (!onPath) {
        const char* path = std::getenv("PATH");
        const std::string value =
            std::string(LUMORA_FAKE_ZENITY_DIR) + (path != nullptr ? std::string(":") + path : "");
        setenv("PATH", value.c_str(), 1);
        setenv("LUMORA_ZENITY_LOG", logPath().c_str(), 1);
        onPath = true;
    }
    clearAlerts();
}

void clearAlerts() {
    std::ofstream(logPath(), std::ios::trunc);
}

std::vector<Alert> alerts() {
    std::vector<Alert> out;
    std::ifstream in(logPath());
    std::string line;
    Alert* current = nullptr;
    while (std::getline(in, line)) {
        if (current == nullptr) {
            if (line == "alert") {
                // The pointer stays valid while in use: out grows only when no record is open.
                current = &out.emplace_back();
            }
        } else if (line.empty()) {
            current = nullptr;
        } else {
            current->args.push_back(line);
            if (line.rfind("--title=", 0) == 0) {
                current->title = line.substr(8);
            } else if (line.rfind("--text=", 0) == 0) {
                current->text = line.substr(7);
            }
        }
    }
    return out;
}

} // namespace hosttest
