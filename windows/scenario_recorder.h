// One scenario's trace file: a fresh simulator folder entered as the working folder and named by
// XPLMGetSystemPath, and each step's host and OpenGL calls under a heading naming the step, then
// the alerts shown, the simulator's Log.txt lines, any rule of the simulator the module broke,
// and what the driver noted.
#pragma once

#include "host/module_loader.h"
#include "tests/support/tga_files.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace scenarios {

class Scenario {
public:
    Scenario(const std::string& name, const std::filesystem::path& work,
             const std::filesystem::path& output);
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    // A fresh simulator (simhost::reset) with its datarefs, naming this folder as its own.
    void resetHost();
    // The simulator folder's atlas, Resources/Plugins/Lumora.tga.
    void writeAtlas(const hosttest::Bytes& bytes);

    // Runs one step and writes what it caused under its heading.
    void step(const std::string& heading, const std::function<void()>& action);
    // A line of the driver's own: inside a step it follows the step's calls.
    void note(const std::string& text);

    bool load(simhost::Module& module, const std::string& path);
    bool loadAndStart(simhost::Module& module, const std::string& path);
    void start(simhost::Module& module);
    void frame(const std::string& heading);
    void press(const std::string& command);
    void mouse(int x, int y, XPLMMouseStatus status);
    void geometry();

private:
    std::string name_;
    std::filesystem::path folder_;
    std::ofstream out_;
    bool inStep_ = false;
    std::vector<std::string> notes_;
    size_t logLinesWritten_ = 0;
};

// Rules of the simulator the module broke in every scenario since the last call.
int takeViolationCount();

} // namespace scenarios
