// The scenarios: start-up with good and bad atlases (a folder, one too large for the driver), late
// and from another working folder, every command, a drag, and GA and Glass frames over a range of
// flight values up to the limits.
#include "windows/scenario_list.h"

#include "host/gl_state.h"
#include "host/sim_host.h"
#include "host/simulator_datarefs.h"
#include "windows/scenario_atlases.h"
#include "windows/scenario_flights.h"
#include "windows/scenario_recorder.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace scenarios {
namespace {

namespace fs = std::filesystem;

const char* const toggle = "sim/view/lumora_on_off";
const char* const larger = "sim/view/lumora_panel_larger";
const char* const smaller = "sim/view/lumora_panel_smaller";
const char* const select = "sim/view/lumora_select";
const char* const transparency = "sim/view/lumora_transparency";
const char* const forceOn = "sim/view/lumora_force_on";

// The usual start: the small run-length atlas, the cruise values, the module loaded and started.
bool startInCruise(Scenario& s, simhost::Module& module, const Context& c) {
    s.writeAtlas(rleAtlas());
    apply(cruise);
    return s.loadAndStart(module, c.modulePath);
}

// Start-up, the splash over its ten seconds, the entry points that do nothing, shut-down.
bool runStartGoodAtlas(const Context& c) {
    Scenario s("start_good_atlas", c.work, c.output);
    s.writeAtlas(rleAtlas());
    simhost::Module module;
    if (!s.loadAndStart(module, c.modulePath)) {
        return false;
    }
    s.step("XPluginEnable", [&] { s.note("-> " + std::to_string(module.enable())); });
    apply(cruise);
    for (float t : {0.0f, 5.0f, 9.99999905f, 10.0f, 100.0f}) {
        simhost::setElapsedTime(t);
        s.frame("elapsed " + std::to_string(t));
    }
    s.step("XPluginDisable", [&] { module.disable(); });
    s.step("XPluginReceiveMessage", [&] { module.receiveMessage(1, 100, nullptr); });
    s.step("XPluginEnable", [&] { s.note("-> " + std::to_string(module.enable())); });
    s.frame("after the messages");
    s.step("XPluginStop", [&] { module.stop(); });
    s.press(toggle);
    return true;
}

// The atlas the release ships, read and uploaded whole, under both panels.
bool runStartShippedAtlas(const Context& c) {
    if (c.shippedAtlas.empty()) {
        return true;
    }
    Scenario s("start_shipped_atlas", c.work, c.output);
    std::ifstream file(c.shippedAtlas, std::ios::binary);
    const std::vector<unsigned char> atlas((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    if (atlas.empty()) {
        std::fprintf(stderr, "lumora-scenarios: cannot read %s\n", c.shippedAtlas.string().c_str());
        return false;
    }
    s.writeAtlas(atlas);
    simhost::Module module;
    if (!s.loadAndStart(module, c.modulePath)) {
        return false;
    }
    apply(cruise);
    simhost::setElapsedTime(4.0f);
    s.frame("splash and GA panel");
    s.press(select);
    s.frame("splash and Glass panel");
    s.step("XPluginStop", [&] { module.stop(); });
    return true;
}

// A 24-bit uncompressed atlas whose rows are not a multiple of four bytes.
bool runStartUncompressedAtlas(const Context& c) {
    Scenario s("start_uncompressed_atlas", c.work, c.output);
    s.writeAtlas(uncompressedAtlas());
    simhost::Module module;
    if (!s.loadAndStart(module, c.modulePath)) {
        return false;
    }
    apply(cruise);
    simhost::setElapsedTime(3.0f);
    s.frame("splash and GA panel");
    s.step("XPluginStop", [&] { module.stop(); });
    return true;
}

// Without a readable atlas nothing is drawn, yet the commands and the mouse still work.
bool runStartBadAtlas(const Context& c, const char* name,
                      const std::function<void(Scenario&)>& prepare) {
    Scenario s(name, c.work, c.output);
    prepare(s);
    simhost::Module module;
    if (!s.loadAndStart(module, c.modulePath)) {
        return false;
    }
    apply(cruise);
    simhost::setElapsedTime(1.0f);
    s.frame("nothing drawn");
    s.press(larger);
    s.press(select);
    s.mouse(10, 10, 1);
    s.mouse(60, 40, 2);
    s.mouse(60, 40, 3);
    s.geometry();
    s.frame("still nothing drawn");
    s.step("XPluginStop", [&] { module.stop(); });
    return true;
}

bool runStartMissingAtlas(const Context& c) {
    return runStartBadAtlas(c, "start_missing_atlas", [](Scenario&) {});
}

bool runStartWrongTypeAtlas(const Context& c) {
    return runStartBadAtlas(c, "start_wrong_type_atlas",
                            [](Scenario& s) { s.writeAtlas(wrongTypeAtlas()); });
}

bool runStartTruncatedAtlas(const Context& c) {
    return runStartBadAtlas(c, "start_truncated_atlas",
                            [](Scenario& s) { s.writeAtlas(truncatedRleAtlas()); });
}

// A folder where the atlas should be: not a file, so it cannot be opened.
bool runStartAtlasIsAFolder(const Context& c) {
    return runStartBadAtlas(c, "start_atlas_is_a_folder", [](Scenario& s) {
        fs::create_directories(s.folder() / "Resources" / "Plugins" / "Lumora.tga");
    });
}

// A driver that takes textures of at most 2 x 2: the 4 x 3 atlas is refused from its header.
bool runStartAtlasTooLarge(const Context& c) {
    return runStartBadAtlas(c, "start_atlas_too_large", [](Scenario& s) {
        s.writeAtlas(rleAtlas());
        simhost::setMaxTextureSize(2);
    });
}

// A simulator that took its time loading: XPluginStart at 2 s, the first frame at 40 s. The
// splash shows for the ten seconds after that frame.
bool runStartAfterLoading(const Context& c) {
    Scenario s("start_after_loading", c.work, c.output);
    s.writeAtlas(rleAtlas());
    apply(cruise);
    simhost::setElapsedTime(2.0f);
    simhost::Module module;
    if (!s.loadAndStart(module, c.modulePath)) {
        return false;
    }
    for (float t : {40.0f, 45.0f, 49.9999962f, 50.0f, 100.0f}) {
        simhost::setElapsedTime(t);
        s.frame("elapsed " + std::to_string(t));
    }
    s.step("XPluginStop", [&] { module.stop(); });
    return true;
}

// The working folder is not the simulator's: the atlas is found through XPLMGetSystemPath.
bool runStartWorkingFolderElsewhere(const Context& c) {
    Scenario s("start_working_folder_elsewhere", c.work, c.output);
    s.writeAtlas(rleAtlas());
    apply(cruise);
    const fs::path elsewhere = c.work / "start_working_folder_elsewhere-cwd";
    fs::remove_all(elsewhere);
    fs::create_directories(elsewhere);
    fs::current_path(elsewhere);
    simhost::Module module;
    if (!s.loadAndStart(module, c.modulePath)) {
        return false;
    }
    simhost::setElapsedTime(40.0f);
    s.frame("splash and GA panel");
    s.step("XPluginStop", [&] { module.stop(); });
    return true;
}

// A simulator without the view type: reported, and the panel shows only while forced on.
bool runStartWithoutViewType(const Context& c) {
    Scenario s("start_without_view_type", c.work, c.output);
    s.writeAtlas(rleAtlas());
    apply(cruise);
    simhost::removeDataref(std::string(simhost::viewTypeDataref));
    simhost::Module module;
    if (!s.loadAndStart(module, c.modulePath)) {
        return false;
    }
    simhost::setElapsedTime(20.0f);
    s.frame("hidden");
    s.press(forceOn);
    s.frame("forced on");
    s.step("XPluginStop", [&] { module.stop(); });
    return true;
}

// The splash's place on screens of several sizes, each read once at start-up.
bool runStartScreenSizes(const Context& c) {
    Scenario s("start_screen_sizes", c.work, c.output);
    const int sizes[][2] = {{1024, 768}, {1920, 1080}, {800, 600}, {1366, 705},
                            {201, 52},   {1, 1},       {0, 0},     {-640, -480}};
    for (const auto& size : sizes) {
        s.resetHost();
        s.writeAtlas(rleAtlas());
        apply(cruise);
        simhost::setScreenSize(size[0], size[1]);
        simhost::Module module;
        if (!s.load(module, c.modulePath)) {
            return false;
        }
        s.note("screen " + std::to_string(size[0]) + " x " + std::to_string(size[1]));
        s.start(module);
        simhost::setElapsedTime(2.5f);
        s.frame("splash");
        s.step("XPluginStop", [&] { module.stop(); });
    }
    return true;
}

// Every command with its three phases, up and down the ladders, while shown and hidden.
bool runCommands(const Context& c) {
    Scenario s("commands", c.work, c.output);
    simhost::Module module;
    if (!startInCruise(s, module, c)) {
        return false;
    }
    simhost::setElapsedTime(30.0f);
    s.mouse(5, 5, 1);
    s.mouse(105, 55, 2);
    s.mouse(105, 55, 3);
    for (int i = 0; i < 6; ++i) {
        s.press(larger);
        s.geometry();
    }
    s.frame("at the top of the scale ladder");
    for (int i = 0; i < 9; ++i) {
        s.press(smaller);
        s.geometry();
    }
    s.frame("at the bottom of the scale ladder");
    s.press(larger);
    s.press(select);
    s.frame("Glass at 0.8");
    s.press(select);
    for (int i = 0; i < 8; ++i) {
        s.press(transparency);
        s.frame("after transparency " + std::to_string(i + 1));
    }
    s.press(toggle);
    s.frame("toggled off");
    s.press(forceOn);
    s.frame("forced on while toggled off");
    s.press(toggle);
    s.press(forceOn);
    s.frame("toggled on, not forced");
    simhost::setInt(std::string(simhost::viewTypeDataref), 1019);
    s.frame("a view without the panel");
    s.frame("still collapsed");
    s.press(larger);
    s.frame("collapsed again after a resize");
    simhost::setInt(std::string(simhost::viewTypeDataref), 1024);
    s.frame("restored");
    s.step("XPluginStop", [&] { module.stop(); });
    s.press(larger);
    return true;
}

// Dragging at scale 1.2, a click without a drag, and a drag far off the screen.
bool runDrag(const Context& c) {
    Scenario s("drag", c.work, c.output);
    simhost::Module module;
    if (!startInCruise(s, module, c)) {
        return false;
    }
    simhost::setElapsedTime(30.0f);
    s.press(larger);
    s.mouse(20, 30, 1);
    for (int x : {40, 90, 140}) {
        s.mouse(x, 30 + x / 2, 2);
        s.frame("dragging");
    }
    s.mouse(140, 100, 3);
    s.geometry();
    s.mouse(200, 150, 1);
    s.mouse(200, 150, 3);
    s.geometry();
    s.mouse(200, 150, 1);
    s.mouse(-100000, -50000, 2);
    s.mouse(-100000, -50000, 3);
    s.geometry();
    s.frame("off the screen");
    s.step("XPluginStop", [&] { module.stop(); });
    return true;
}

// One panel over every flight value: sweeps, each field at each limit, all fields at once.
bool runPanelFrames(const Context& c, const char* name, bool glass) {
    Scenario s(name, c.work, c.output);
    simhost::Module module;
    if (!startInCruise(s, module, c)) {
        return false;
    }
    simhost::setElapsedTime(60.0f);
    if (glass) {
        s.press(select);
    }
    s.frame("cruise");
    for (const std::vector<Setting>& change : flightSweeps) {
        apply(cruise);
        apply(change);
        s.frame(describe(change));
    }
    std::vector<double> everyLimit = fieldLimits;
    everyLimit.insert(everyLimit.end(), sharedLimits.begin(), sharedLimits.end());
    for (double limit : everyLimit) {
        apply(cruise);
        for (const simhost::SimulatorDataref& d : simhost::simulatorDatarefs()) {
            if (d.type != simhost::DatarefType::Int) {
                setDataref(d, limit);
            }
        }
        s.frame("every float = " + formatValue(limit));
    }
    for (const simhost::SimulatorDataref& d : simhost::simulatorDatarefs()) {
        if (d.name == simhost::viewTypeDataref) {
            continue; // it decides whether anything is drawn; the commands cover it
        }
        for (double limit : d.type == simhost::DatarefType::Int ? intLimits : fieldLimits) {
            apply(cruise);
            setDataref(d, limit);
            s.frame(std::string(d.name) + " = " + formatValue(limit));
        }
    }
    apply(cruise);
    simhost::setFloatArray(std::string(simhost::gearDeployDataref), {0.25f});
    s.frame("a gear array of one element");
    s.step("XPluginStop", [&] { module.stop(); });
    return true;
}

bool runGaFrames(const Context& c) {
    return runPanelFrames(c, "ga_frames", false);
}

bool runGlassFrames(const Context& c) {
    return runPanelFrames(c, "glass_frames", true);
}

constexpr NamedScenario scenarioTable[] = {
    {"start_good_atlas", runStartGoodAtlas},
    {"start_after_loading", runStartAfterLoading},
    {"start_working_folder_elsewhere", runStartWorkingFolderElsewhere},
    {"start_shipped_atlas", runStartShippedAtlas},
    {"start_uncompressed_atlas", runStartUncompressedAtlas},
    {"start_missing_atlas", runStartMissingAtlas},
    {"start_wrong_type_atlas", runStartWrongTypeAtlas},
    {"start_truncated_atlas", runStartTruncatedAtlas},
    {"start_atlas_is_a_folder", runStartAtlasIsAFolder},
    {"start_atlas_too_large", runStartAtlasTooLarge},
    {"start_without_view_type", runStartWithoutViewType},
    {"start_screen_sizes", runStartScreenSizes},
    {"commands", runCommands},
    {"drag", runDrag},
    {"ga_frames", runGaFrames},
    {"glass_frames", runGlassFrames},
};

} // namespace

std::span<const NamedScenario> allScenarios() {
    return scenarioTable;
}

} // namespace scenarios
