// Opening the atlas: only a regular file is read. A FIFO, directory or device under the atlas's
// name is refused at once, never waited on.
#pragma once

#include <cstdio>

// The file open for binary reading, or null when the path cannot be opened or names anything but
// a regular file.
std::FILE* openRegularFile(const char* path);
