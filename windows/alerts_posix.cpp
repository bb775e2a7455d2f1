// Alerts on Linux: the module runs "zenity" from PATH and waits for it. A stand-in of ours, first
// on PATH, writes the caption and text to a file and exits at once, as a pilot pressing OK.
#include "windows/scenarios.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace scenarios {
namespace {

std::filesystem::path alertLog;

} // namespace

void prepareAlerts(const std::string& workDirectory) {
    const std::filesystem::path bin = std::filesystem::path(workDirectory) / "bin";
    std::filesystem::create_directories(bin);
    alertLog = std::filesystem::path(workDirectory) / "alerts.txt";
    const std::filesystem::path zenity = bin / "zenity";
    {
        std::ofstream script(zenity);
        script << "#!/bin/sh\n"
                  "title= text=\n"
                  "for a in \"$@\"; do\n"
                  "    case \"$a\" in\n"
                  "    --title=*) title=${a#--title=} ;;\n"
                  "    --text=*) text=${a#--text=} ;;\n"
                  "    esac\n"
                  "done\n"
                  "printf '%s: %s\\n' \"$title\" \"$text\" >> \""
               << alertLog.string() << "\"\n";
    }
    std::filesystem::permissions(zenity, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    const std::string searchPath = bin.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin");
    setenv("PATH", searchPath.c_str(), 1);
    std::ofstream truncate(alertLog);
}

std::vector<std::string> takeAlerts() {
    std::vector<std::string> alerts;
    if (alertLog.empty()) {
        return alerts;
    }
    std::ifstream in(alertLog);
    for (std::string line; std::getline(in, line);) {
        alerts.push_back(line);
    }
    in.close();
    std::ofstream truncate(alertLog);
    return alerts;
}

} // namespace scenarios
