// A temporary simulator folder that is the working directory while it lives: the module looks
// for its atlas relative to it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace hosttest {

class SimFolder {
public:
    SimFolder();  // creates it with Resources/ and enters it
    ~SimFolder(); // leaves it and removes it
    SimFolder(const SimFolder&) = delete;
    SimFolder& operator=(const SimFolder&) = delete;

    const std::filesystem::path& root() const { return rootPath; }
    // Writes bytes to a path relative to the folder, creating the folders on the way.
    void writeFile(const std::string& relative, const std::vector<unsigned char>& bytes) const;
    // The atlas where the simulator keeps it on Windows, "Resources/Plugins/Lumora.tga".
    void writeAtlas(const std::vector<unsigned char>& bytes) const;

private:
    std::filesystem::path rootPath;
    std::filesystem::path previous;
};

} // namespace hosttest
