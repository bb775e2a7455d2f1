// For tests that build the atlas reader in without the shell: its alert is recorded as
// "caption: text" instead of shown.
#pragma once

#include <string>
#include <vector>

namespace readertest {

// Every alert since the test last cleared the list.
std::vector<std::string>& readerAlerts();

} // namespace readertest
