/*
 * Supplies the showAlert that code under test calls, appending each alert to one function-local
 * static list tests share.
 */
#include "tests/support/reader_alerts.h"

#include "plugin/base/alert.h"

namespace readertest {

std::vector<std::string>& readerAlerts() {
    static std::vector<std::string> alerts;
    return alerts;
}

} // namespace readertest

void showAlert(const char* text, const char* caption) {
    readertest::readerAlerts().push_back(std::string(caption) + ": " + text);
}
