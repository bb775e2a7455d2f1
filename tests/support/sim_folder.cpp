/*
 * Creates a uniquely named folder, makes it the working directory and undoes both on destruction.
 * The working directory belongs to the whole process, so nested objects must be destroyed in
 * reverse order of creation.
 */
#include "tests/support/sim_folder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace hosttest {

SimFolder::SimFolder() : previous(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumora-sim-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary simulator folder");
    }
    rootPath = pattern;
    std::filesystem::create_directories(rootPath / "Resources");
    std::filesystem::current_path(rootPath);
}

SimFolder::~SimFolder() {
    std::error_code ignored;
    // Leave the folder before deleting it; the error_code overloads report failures without
    // throwing from the destructor.
    std::filesystem::current_path(previous, ignored);
    std::filesystem::remove_all(rootPath, ignored);
}

void SimFolder::writeFile(const std::string& relative,
                          const std::vector<unsigned char>& bytes) const {
    const std::filesystem::path file = rootPath / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

void SimFolder::writeAtlas(const std::vector<unsigned char>& bytes) const {
    writeFile("Resources/Plugins/Lumora.tga", bytes);
}

} // namespace hosttest
