#include "plugin/atlas/regular_file.h"

#include <sys/stat.h>
#include <sys/types.h>

std::FILE* openRegularFile(const char* path) {
    // Opening never waits here; a directory does not open, and a device is refused below.
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return nullptr;
    }
    struct _stat64 status;
    if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}
