// The fake zenity: put first on PATH, it records each alert the module raises and returns at
// once, as if the pilot had pressed OK.
#pragma once

#include <string>
#include <vector>

namespace hosttest {

struct Alert {
    std::string title; // from --title=
    std::string text;  // from --text=
    std::vector<std::string> args;
};

// Puts the fake zenity first on PATH and starts an empty alert log for this process.
void useFakeZenity();
std::vector<Alert> alerts();
void clearAlerts();

} // namespace hosttest
