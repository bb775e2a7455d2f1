/*
 * Runs one flight of the plug-in inside the simulated host: start loads and enables the module,
 * advanceTo moves the clock, and the draw calls show the result. A caller moves time first and
 * draws afterwards, as advanceTo sets the datarefs that the scene and the plug-in read and then
 * runs the commands and mouse events that have come due. The host's state is shared by the whole
 * process, and start also changes PATH and, for a while, the current folder, so two flights cannot
 * run side by side. The started flag decides whether events, window drawing and stopping reach the
 * plug-in.
 */
#include "sim/flight.h"

#include "sim/excerpt.h"
#include "sim/scene.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace sim {

namespace {

const char* const zenityScript = R"(#!/bin/sh
# lumora-sim shows no dialogs: the plug-in's alert goes to the terminal and returns at once.
title=""; text=""
for argument in "$@"; do
    case "$argument" in
    --title=*) title="${argument#--title=}" ;;
    --text=*) text="${argument#--text=}" ;;
    esac
done
echo "lumora-sim: the plug-in alerts: $title: $text" >&2
exit 0
)";

// Compared with whole log entries, so the wording and the newline must match the plug-in's line
// exactly.
const char* const atlasFailureLine = "Lumora: Failed to bind the master texture.\n";

} // namespace

// Puts a folder holding the zenity script in front of PATH, so that a lookup by name finds it
// before a real one: /usr/bin becomes /tmp/lumora-sim-, six characters, then :/usr/bin. With no
// old PATH the colon is left out, since an empty entry would mean the current folder.
bool AlertStandIn::install(std::string& error) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lumora-sim-XXXXXX";
    // Replaces the six X characters in place, so pattern then holds the folder's real name.
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder: " + std::string(std::strerror(errno));
        return false;
    }
    folder = pattern;
    std::string script = folder + "/zenity";
    {
        std::ofstream out(script);
        out << zenityScript;
        if (!out) {
            error = "cannot write " + pathExcerpt(script);
            return false;
        }
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    oldPath = path ? path : "";
    std::string newPath = folder + (oldPath.empty() ? "" : ":" + oldPath);
    setenv("PATH", newPath.c_str(), 1);
    return true;
}

AlertStandIn::~AlertStandIn() {
    remove();
}

// A folder name that is not empty marks the script as installed; clearing it makes a second call
// do nothing. The error code form of remove_all keeps a failed delete from throwing out of the
// destructor.
void AlertStandIn::remove() {
    if (!folder.empty()) {
        setenv("PATH", oldPath.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        folder.clear();
    }
}

Flight::~Flight() {
    stop();
}

bool Flight::start(const FlightOptions& options, std::string& error) {
    namespace fs = std::filesystem;
    simhost::reset();
    simhost::setRecording(false);
    simhost::defineSimulatorDatarefs();
    simhost::setInt(std::string(simhost::viewTypeDataref), defaultViewType);
    simhost::setFloat("sim/cockpit2/gauges/actuators/barometer_setting_in_hg_pilot",
                      defaultBarometerInHg);
    simhost::setScreenSize(profile.screenWidth, profile.screenHeight);
    installGraphicsHooks();
    // With started still false this only sets the datarefs for time 0, so the plug-in finds them
    // in place when it starts. Events at time 0 wait for the first advanceTo after the start.
    advanceTo(0);
    nextEvent = 0;

    // A name the system refuses (one too long) is the user's, as a missing file is.
    std::error_code lookError;
    if (!fs::is_regular_file(options.modulePath, lookError)) {
        error = "no plug-in module at " + pathExcerpt(options.modulePath) +
                (lookError && lookError != std::errc::no_such_file_or_directory
                     ? ": " + lookError.message()
                     : " (build the Lumora target, or name one with --module)");
        return false;
    }
    if (!fs::is_directory(options.xplaneDir, lookError)) {
        error = "no simulator folder at " + pathExcerpt(options.xplaneDir) +
                (lookError && lookError != std::errc::no_such_file_or_directory
                     ? ": " + lookError.message()
                     : " (name one with --xplane)");
        return false;
    }
    // Comes before the module starts, so that an alert raised while starting already meets the
    // script.
    if (!alerts.install(error)) {
        return false;
    }
    // Loaded before the change of folder, so a relative module path still counts from the user's
    // folder.
    module = simhost::loadModule(options.modulePath);
    if (!module.loaded()) {
        // The loader's reason begins with the path it was given.
        error = module.error();
        if (error.starts_with(options.modulePath)) {
            error.replace(0, options.modulePath.size(), pathExcerpt(options.modulePath));
        }
        return false;
    }

    // The plug-in reads its atlas relative to the simulator's folder, as the simulator runs it.
    std::error_code cwdError;
    fs::path here = fs::current_path(cwdError);
    if (chdir(options.xplaneDir.c_str()) != 0) {
        error = "cannot enter " + pathExcerpt(options.xplaneDir) + ": " + std::strerror(errno);
        return false;
    }
    module.start();
    module.enable();
    // Set before the checks below, which can still fail: the destructor then stops the plug-in
    // that is already running.
    started = true;
    if (!cwdError && chdir(here.c_str()) != 0) {
        error = "cannot return to " + pathExcerpt(here.string());
        return false;
    }

    const auto& log = simhost::debugLines();
    if (options.verbose) {
        for (const std::string& line : log) {
            std::fprintf(stderr, "lumora-sim: log: %s", line.c_str());
        }
    }
    // A missing atlas shows only in the log, so the lines written during the start are searched
    // for it.
    if (std::find(log.begin(), log.end(), atlasFailureLine) != log.end()) {
        error =
            "the plug-in could not read its atlas " +
            pathExcerpt((fs::path(options.xplaneDir) / "Resources/Plugins/Lumora.tga").string()) +
            " (build the lumora_atlas target, or name another simulator folder with --xplane)";
        return false;
    }
    return true;
}

// Call it after start, since the commands exist only once the plug-in has created them. It reports
// the first one missing, with its place in the profile.
bool Flight::checkCommands(std::string& error) const {
    for (const Event& event : profile.events) {
        if (event.kind == EventKind::Command && !simhost::findCommand(event.command)) {
            Diagnostic where = event.where;
            where.message = "error: the plug-in created no command " + quotedExcerpt(event.command);
            error = where.text();
            return false;
        }
    }
    return true;
}

// Time must not run backwards within a flight, as nextEvent only moves forward.
void Flight::advanceTo(double time) {
    // Whole arrays first, so that a column of one element overrides its element.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Track& track : profile.tracks) {
            bool elementTrack = track.element >= 0;
            if (elementTrack != (pass == 1)) {
                continue;
            }
            std::optional<double> sampled = sampleTrack(track, time);
            // A track with no value at this time leaves its dataref as it was.
            if (!sampled) {
                continue;
            }
            if (elementTrack) {
                simhost::setDatarefElement(track.dataref, static_cast<size_t>(track.element),
                                           *sampled);
            } else {
                simhost::setDataref(track.dataref, *sampled);
            }
        }
    }
    simhost::setElapsedTime(static_cast<float>(time));
    if (!started) {
        return;
    }
    // Stops at the first later event, so events must be sorted by time. A long step runs all those
    // passed over, in order: from 10 to 10.7, events at 10.2, 10.4 and 10.6 run and one at 10.8
    // waits. They see the datarefs of the new time, not of their own.
    while (nextEvent < profile.events.size() && profile.events[nextEvent].time <= time) {
        runEvent(profile.events[nextEvent]);
        ++nextEvent;
    }
}

void Flight::runEvent(const Event& event) {
    if (event.kind == EventKind::Command) {
        // Phases 0, 1 and 2 are begin, continue and end, so one event is a complete press and
        // release.
        for (XPLMCommandPhase phase = 0; phase <= 2; ++phase) {
            simhost::runCommand(event.command, phase);
        }
    } else {
        simhost::routeMouse(event.x, event.y, event.mouseStatus);
    }
}

void Flight::drawFrame() {
    drawScene();
    drawWindows();
}

void Flight::drawScene(const PixelRect* part) {
    scene.draw(profile.screenWidth, profile.screenHeight, night(), part);
}

void Flight::drawWindows() {
    if (started) {
        simhost::drawWindows();
    }
}

// Disables before stopping, the reverse of the start. Clearing started lets a caller stop early
// and the destructor call this again without effect.
void Flight::stop() {
    if (started) {
        module.disable();
        module.stop();
        started = false;
    }
}

bool Flight::night() const {
    return simhost::getInt("sim/cockpit/electrical/cockpit_lights_on") != 0;
}

// Takes the first window as the panel; there is no geometry while the plug-in has no window.
std::optional<simhost::Geometry> Flight::panelGeometry() const {
    std::vector<XPLMWindowID> windows = simhost::windows();
    if (windows.empty()) {
        return std::nullopt;
    }
    return simhost::geometry(windows.front());
}

std::string Flight::moduleDescription() const {
    return module.loaded() ? std::string(module.name()) + " " + module.description() : "";
}

} // namespace sim
