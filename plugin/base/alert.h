// A modal alert that waits for the pilot: the atlas reader's one way to report a failure. The
// module shows it as its platform does (the shell's alert_posix.cpp and alert_windows.cpp); the
// tools that run the reader on its own link an alert of their own.
#pragma once

void showAlert(const char* text, const char* caption);
