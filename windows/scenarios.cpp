// The scenarios: start-up with good and bad atlases, every command, a drag, and GA and Glass
// frames over a range of flight values up to the limits. Each writes the host and OpenGL calls
// it caused, step by step, under a heading naming the step, and the alerts shown in that step.
//
// Sections: dataref table and flight values - atlas files - output - scenarios - runner.
#include "windows/scenarios.h"

#include "host/module_loader.h"
#include "host/sim_host.h"
#include "host/simulator_datarefs.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace scenarios {
namespace {

namespace fs = std::filesystem;

// ---- Dataref table and flight values ----

// A value given to one dataref, as its type takes it (simhost::setDataref): the gear array
// takes it in every element.
struct Setting {
    const char* name; // the last path component of a simulator dataref
    double value;
};

const simhost::SimulatorDataref& findDataref(const std::string& shortName) {
    for (const simhost::SimulatorDataref& d : simhost::simulatorDatarefs()) {
        if (d.name.ends_with(shortName)) {
            return d;
        }
    }
    throw std::invalid_argument("no simulator dataref ends in " + shortName);
}

void setDataref(const simhost::SimulatorDataref& d, double value) {
    simhost::setDataref(std::string(d.name), value);
}

void apply(const std::vector<Setting>& settings) {
    for (const Setting& s : settings) {
        setDataref(findDataref(s.name), s.value);
    }
}

// The C libraries disagree on the sign of a printed NaN; the headings must not.
std::string formatValue(double value) {
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string describe(const std::vector<Setting>& settings) {
    std::string text;
    for (const Setting& s : settings) {
        text += (text.empty() ? "" : ", ") + std::string(s.name) + " = " + formatValue(s.value);
    }
    return text;
}

// A light aircraft in a climbing turn towards a localiser, by day.
const std::vector<Setting> cruise = {
    {"cockpit_lights_on", 0},
    {"view_type", 1017},
    {"acf_Vno", 140},
    {"acf_Vfe", 100},
    {"acf_Vne", 170},
    {"stall_warning", 0},
    {"airspeed_kts_pilot", 123.5},
    {"vvi_fpm_pilot", 500},
    {"magpsi", 275.3},
    {"h_ind", 4520},
    {"heading_dial_deg_mag_pilot", 280},
    {"theta", 3.2},
    {"phi", -12.5},
    {"parking_brake_ratio", 0},
    {"outer_marker_lit", 0},
    {"middle_marker_lit", 0},
    {"inner_marker_lit", 0},
    {"turnrate_roll2", -1.5},
    {"slip", 0.8},
    {"nav1_course_deg_mag_pilot", 275},
    {"nav1_obs_deg_mag_pilot", 270},
    {"nav1_hdef_dots_pilot", 0.7},
    {"nav1_vdef_dots_pilot", -0.4},
    {"nav1_has_dme", 1},
    {"nav1_dme_distance_nm", 12.3},
    {"nav1_dme_time_min", 6.15},
    {"deploy_ratio", 1},
    {"barometer_setting_in_hg_pilot", 29.92},
    {"flight_director_mode", 2},
    {"flight_director_pitch_deg", 4},
    {"flight_director_roll_deg", -8},
};

const std::vector<Setting> threeMarkers = {
    {"outer_marker_lit", 1},
    {"middle_marker_lit", 1},
    {"inner_marker_lit", 1},
};

const std::vector<Setting> noSpeedLimits = {
    {"acf_Vno", 0},
    {"acf_Vfe", 0},
    {"acf_Vne", 0},
};

// The flap limit above the other two, the never-exceed speed below the normal limit.
const std::vector<Setting> crossedSpeedLimits = {
    {"acf_Vno", 200},
    {"acf_Vfe", 250},
    {"acf_Vne", 150},
};

// Short final at night, gear down, over the outer marker.
const std::vector<Setting> nightApproach = {
    {"cockpit_lights_on", 1}, {"airspeed_kts_pilot", 65}, {"h_ind", 800},
    {"vvi_fpm_pilot", -700},  {"outer_marker_lit", 1},    {"deploy_ratio", 1},
};

// Frames over the instruments' ranges, each a change from the cruise values.
std::vector<std::vector<Setting>> makeFlightSweeps() {
    std::vector<std::vector<Setting>> frames;
    const auto sweep = [&frames](const char* name, std::initializer_list<double> values) {
        for (double v : values) {
            frames.push_back(std::vector<Setting>(1, Setting{name, v}));
        }
    };
    sweep("airspeed_kts_pilot", {0, 19.99, 20, 39.9, 40, 60, 100.5, 119.99, 120, 120.01, 160, 199.5,
                                 200, 260, 999.9, 1000, 1500, -20});
    sweep("h_ind", {-1500, -150, -0.5, 0, 50, 1234, 9999.5, 10000, 29999, 99999, 100000, 250000});
    sweep("vvi_fpm_pilot", {-6000, -3750, -2000, -1, 0, 1, 1000, 2000, 3749, 3750, 6000});
    sweep("magpsi", {0, -0.0, 0.5, 89.9, 90, 180, 270, 359.99, 360, 720, -45});
    sweep("heading_dial_deg_mag_pilot", {0, 45, 359.5, -90});
    sweep("theta", {-90, -40.1, -40, -10, 0, 10, 40, 40.1, 90});
    sweep("phi", {-180, -60, -30, 0, 30, 60, 180});
    sweep("turnrate_roll2", {-10, -3, 0, 3, 10});
    sweep("slip", {-10, -4.5, 0, 4.5, 10});
    sweep("barometer_setting_in_hg_pilot", {28.1, 29.90, 29.92, 30.99, 31.5});
    sweep("nav1_hdef_dots_pilot", {-3, -2.5, 0, 2.5, 3});
    sweep("nav1_vdef_dots_pilot", {-3, -2.5, 0, 2.5, 3});
    sweep("nav1_obs_deg_mag_pilot", {0, 90, 359});
    sweep("nav1_dme_distance_nm", {0, 0.05, 9.95, 99.9, 999.9, 10000});
    sweep("nav1_dme_time_min", {0, 59.9, 100, 1000});
    sweep("nav1_has_dme", {0});
    sweep("parking_brake_ratio", {0.01, 0.5, 1});
    sweep("stall_warning", {1});
    sweep("cockpit_lights_on", {1});
    sweep("deploy_ratio", {0, 0.5, 0.99});
    sweep("flight_director_mode", {0, 1});
    sweep("flight_director_pitch_deg", {-15, -10, 10, 15});
    sweep("flight_director_roll_deg", {-60, 60});
    sweep("outer_marker_lit", {1});
    sweep("middle_marker_lit", {1});
    sweep("inner_marker_lit", {1});
    frames.push_back(threeMarkers);
    frames.push_back(noSpeedLimits);
    frames.push_back(crossedSpeedLimits);
    frames.push_back(nightApproach);
    return frames;
}

const std::vector<std::vector<Setting>> flightSweeps = makeFlightSweeps();

// Values no flight gives but a simulator can hand over: each field meets the first eight
// alone; every float field meets all of them at once.
const double quietNan = std::numeric_limits<double>::quiet_NaN();
const std::vector<double> fieldLimits = {quietNan, -quietNan, INFINITY,     -INFINITY,
                                         FLT_MAX,  -FLT_MAX,  2147483648.0, -2147483648.0};
const std::vector<double> sharedLimits = {1e9, -1e9, -0.0, 1.401298464324817e-45};
const std::vector<double> intLimits = {INT_MIN, INT_MAX, -1};

// ---- Atlas files ----

// The 18-byte header: no image ID, no colour map, origin 0, the given type, size and depth.
std::vector<unsigned char> tgaHeader(int type, int width, int height, int bitsPerPixel) {
    std::vector<unsigned char> header(18, 0);
    header[2] = static_cast<unsigned char>(type);
    header[12] = static_cast<unsigned char>(width & 0xff);
    header[13] = static_cast<unsigned char>(width >> 8);
    header[14] = static_cast<unsigned char>(height & 0xff);
    header[15] = static_cast<unsigned char>(height >> 8);
    header[16] = static_cast<unsigned char>(bitsPerPixel);
    return header;
}

// 4 x 3 at 32 bits, run-length encoded: a run across the first row end, raw pixels, then
// bytes the reader never needs.
std::vector<unsigned char> rleAtlas() {
    std::vector<unsigned char> file = tgaHeader(10, 4, 3, 32);
    const std::vector<unsigned char> packets = {
        0x85, 0x10, 0x20, 0x30, 0xff,                   // six pixels of one colour
        0x05, 0x01, 0x02, 0x03, 0x80, 0x11, 0x12, 0x13, // six raw pixels
        0x00, 0x21, 0x22, 0x23, 0x7f, 0x31, 0x32, 0x33, 0x40, 0x41, 0x42,
        0x43, 0x00, 0x51, 0x52, 0x53, 0xc0, 0x61, 0x62, 0x63, 0x01};
    file.insert(file.end(), packets.begin(), packets.end());
    return file;
}

// 5 x 3 at 24 bits, uncompressed: rows of 15 bytes, so the upload needs an alignment of 1.
std::vector<unsigned char> uncompressedAtlas() {
    std::vector<unsigned char> file = tgaHeader(2, 5, 3, 24);
    for (int i = 0; i < 5 * 3 * 3; ++i) {
        file.push_back(static_cast<unsigned char>(i * 7 + 1));
    }
    return file;
}

std::vector<unsigned char> wrongTypeAtlas() {
    return tgaHeader(3, 4, 3, 8);
}

// A run packet whose pixel is cut short.
std::vector<unsigned char> truncatedRleAtlas() {
    std::vector<unsigned char> file = tgaHeader(10, 4, 3, 32);
    file.insert(file.end(), {0x8b, 0x10, 0x20});
    return file;
}

// ---- Output ----

class Scenario {
public:
    Scenario(const std::string& name, const fs::path& work, const fs::path& output)
        : name_(name), folder_(work / name), out_(output / (name + ".trace"), std::ios::binary) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::current_path(folder_);
        simhost::reset();
        simhost::defineSimulatorDatarefs();
        takeAlerts();
    }
    ~Scenario() { fs::current_path(folder_.parent_path()); }

    // The simulator folder's atlas, Resources/Plugins/Lumora.tga.
    void writeAtlas(const std::vector<unsigned char>& bytes) {
        const fs::path plugins = folder_ / "Resources" / "Plugins";
        fs::create_directories(plugins);
        std::ofstream file(plugins / "Lumora.tga", std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    // Runs one step and writes what it caused under its heading: the calls, the alerts, then
    // what the driver noted (results of entry points and callbacks).
    void step(const std::string& heading, const std::function<void()>& action) {
        inStep_ = true;
        action();
        inStep_ = false;
        out_ << "== " << heading << '\n' << simhost::traceText();
        simhost::clearTrace();
        for (const std::string& alert : takeAlerts()) {
            out_ << "alert: " << alert << '\n';
        }
        for (const std::string& text : notes_) {
            out_ << "-- " << text << '\n';
        }
        notes_.clear();
    }

    void note(const std::string& text) {
        if (inStep_) {
            notes_.push_back(text);
        } else {
            out_ << "-- " << text << '\n';
        }
    }

    bool load(simhost::Module& module, const std::string& path) {
        module = simhost::loadModule(path);
        if (!module.loaded()) {
            std::fprintf(stderr, "lumora-scenarios: %s: cannot load %s: %s\n", name_.c_str(),
                         path.c_str(), module.error().c_str());
            return false;
        }
        return true;
    }

    bool loadAndStart(simhost::Module& module, const std::string& path) {
        if (!load(module, path)) {
            return false;
        }
        start(module);
        return true;
    }

    void start(simhost::Module& module) {
        step("XPluginStart", [&] { note("XPluginStart -> " + std::to_string(module.start())); });
        note(std::string("name \"") + module.name() + "\", signature \"" + module.signature() +
             "\", description \"" + module.description() + "\"");
    }

    void frame(const std::string& heading) {
        step("frame: " + heading, [] { simhost::drawWindows(); });
    }

    void press(const std::string& command) {
        step("press " + command, [&] {
            for (int phase = 0; phase <= 2; ++phase) {
                const simhost::CommandRun run = simhost::runCommand(command, phase);
                note("phase " + std::to_string(phase) + ": " + std::to_string(run.handlersCalled) +
                     " handler(s), result " + std::to_string(run.lastResult));
            }
        });
    }

    void mouse(int x, int y, XPLMMouseStatus status) {
        step("mouse " + std::to_string(x) + ", " + std::to_string(y) + " status " +
                 std::to_string(status),
             [&] { note(simhost::routeMouse(x, y, status) ? "taken" : "not taken"); });
    }

    void geometry() {
        const std::vector<XPLMWindowID> ids = simhost::windows();
        if (ids.empty()) {
            note("no window");
            return;
        }
        const simhost::Geometry g = simhost::geometry(ids[0]);
        note("geometry " + std::to_string(g.left) + ", " + std::to_string(g.top) + ", " +
             std::to_string(g.right) + ", " + std::to_string(g.bottom));
    }

private:
    std::string name_;
    fs::path folder_;
    std::ofstream out_;
    bool inStep_ = false;
    std::vector<std::string> notes_;
};

const char* const toggle = "sim/view/lumora_on_off";
const char* const larger = "sim/view/lumora_panel_larger";
const char* const smaller = "sim/view/lumora_panel_smaller";
const char* const select = "sim/view/lumora_select";
const char* const transparency = "sim/view/lumora_transparency";
const char* const forceOn = "sim/view/lumora_force_on";

// ---- Scenarios ----

struct Context {
    std::string modulePath;
    fs::path work;
    fs::path output;
    fs::path shippedAtlas; // empty when not given
};

using ScenarioFunction = bool (*)(const Context&);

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
bool runStartBadAtlas(const Context& c, const char* name, const std::vector<unsigned char>* atlas) {
    Scenario s(name, c.work, c.output);
    if (atlas != nullptr) {
        s.writeAtlas(*atlas);
    }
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
    return runStartBadAtlas(c, "start_missing_atlas", nullptr);
}

bool runStartWrongTypeAtlas(const Context& c) {
    const std::vector<unsigned char> atlas = wrongTypeAtlas();
    return runStartBadAtlas(c, "start_wrong_type_atlas", &atlas);
}

bool runStartTruncatedAtlas(const Context& c) {
    const std::vector<unsigned char> atlas = truncatedRleAtlas();
    return runStartBadAtlas(c, "start_truncated_atlas", &atlas);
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
        simhost::reset();
        simhost::defineSimulatorDatarefs();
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
    s.writeAtlas(rleAtlas());
    apply(cruise);
    simhost::Module module;
    if (!s.loadAndStart(module, c.modulePath)) {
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
    s.writeAtlas(rleAtlas());
    apply(cruise);
    simhost::Module module;
    if (!s.loadAndStart(module, c.modulePath)) {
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
    s.writeAtlas(rleAtlas());
    apply(cruise);
    simhost::Module module;
    if (!s.loadAndStart(module, c.modulePath)) {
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

struct NamedScenario {
    const char* name;
    ScenarioFunction run;
};

constexpr NamedScenario allScenarios[] = {
    {"start_good_atlas", runStartGoodAtlas},
    {"start_shipped_atlas", runStartShippedAtlas},
    {"start_uncompressed_atlas", runStartUncompressedAtlas},
    {"start_missing_atlas", runStartMissingAtlas},
    {"start_wrong_type_atlas", runStartWrongTypeAtlas},
    {"start_truncated_atlas", runStartTruncatedAtlas},
    {"start_without_view_type", runStartWithoutViewType},
    {"start_screen_sizes", runStartScreenSizes},
    {"commands", runCommands},
    {"drag", runDrag},
    {"ga_frames", runGaFrames},
    {"glass_frames", runGlassFrames},
};
} // namespace

// ---- Runner ----

int runAllScenarios(const std::string& modulePath, const std::string& workDirectory,
                    const std::string& outputDirectory, const std::string& shippedAtlas) {
    const Context context{fs::absolute(modulePath).string(), fs::absolute(workDirectory),
                          fs::absolute(outputDirectory),
                          shippedAtlas.empty() ? fs::path() : fs::absolute(shippedAtlas)};
    fs::create_directories(context.work);
    fs::create_directories(context.output);
    prepareAlerts(context.work.string());
    int failures = 0;
    for (const NamedScenario& scenario : allScenarios) {
        try {
            if (!scenario.run(context)) {
                ++failures;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "lumora-scenarios: %s: %s\n", scenario.name, e.what());
            ++failures;
        }
    }
    fs::current_path(context.work);
    return failures;
}
} // namespace scenarios
