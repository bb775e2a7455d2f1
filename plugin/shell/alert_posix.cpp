#include "plugin/base/alert.h"

#include <cerrno>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

// There is no system message box here: zenity shows one, and start-up waits for it to close as
// it would for the Windows box. Without zenity the message goes to the terminal instead.
void showAlert(const char* text, const char* caption) {
    static char titleArgument[256];
    static char textArgument[256];
    std::snprintf(titleArgument, sizeof titleArgument, "--title=%s", caption);
    std::snprintf(textArgument, sizeof textArgument, "--text=%s", text);
    char program[] = "zenity";
    char error[] = "--error";
    char noMarkup[] = "--no-markup";
    char* arguments[] = {program, error, noMarkup, titleArgument, textArgument, nullptr};

    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, arguments, environ) != 0) {
        std::fprintf(stderr, "Lumora: %s: %s\n", caption, text);
        return;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}
