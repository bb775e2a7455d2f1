// A modal alert that waits for the pilot: the atlas reader's one way to report a failure.
#pragma once

void showAlert(const char* text, const char* caption);
