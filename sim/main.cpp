// lumora-sim: the Lumora plug-in in a simulator stand-in of ours, with real OpenGL.
#include "sim/default_flight.h"
#include "sim/excerpt.h"
#include "sim/modes.h"
#include "sim/stop_signals.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#ifndef LUMORA_SIM_MODULE
#define LUMORA_SIM_MODULE "Lumora.xpl"
#endif
#ifndef LUMORA_SIM_XPLANE
#define LUMORA_SIM_XPLANE "."
#endif

namespace sim {

FlightOptions flightOptions(const Options& options) {
    FlightOptions result;
    result.modulePath = options.modulePath.empty() ? LUMORA_SIM_MODULE : options.modulePath;
    result.xplaneDir = options.xplaneDir.empty() ? LUMORA_SIM_XPLANE : options.xplaneDir;
    result.verbose = options.verbose;
    return result;
}

namespace {

// An hour recorded ten times a second takes about 11 MB.
constexpr size_t largestProfileBytes = size_t(16) << 20;

bool loadProfile(const Options& options, Profile& profile) {
    std::string text;
    std::string name = defaultFlightName;
    if (options.profilePath.empty()) {
        text = std::string(defaultFlightProfile());
    } else {
        std::error_code ignored;
        if (std::filesystem::is_directory(options.profilePath, ignored)) {
            std::fprintf(stderr, "lumora-sim: the profile %s is a folder, not a file\n",
                         pathExcerpt(options.profilePath).c_str());
            return false;
        }
        std::ifstream in(options.profilePath, std::ios::binary);
        if (in) {
            // One byte more than the largest profile tells a larger one.
            text.resize(largestProfileBytes + 1);
            in.read(text.data(), static_cast<std::streamsize>(text.size()));
            text.resize(static_cast<size_t>(in.gcount()));
        }
        if (!in.is_open() || in.bad()) {
            std::fprintf(stderr, "lumora-sim: cannot read the profile %s\n",
                         pathExcerpt(options.profilePath).c_str());
            return false;
        }
        if (text.size() > largestProfileBytes) {
            std::fprintf(stderr, "lumora-sim: the profile %s is larger than %zu MB\n",
                         pathExcerpt(options.profilePath).c_str(), largestProfileBytes >> 20);
            return false;
        }
        name = options.profilePath;
    }
    ParseResult parsed = parseProfile(text, name);
    for (const Diagnostic& warning : parsed.warnings) {
        Diagnostic shown = warning;
        shown.message = "warning: " + shown.message;
        std::fprintf(stderr, "%s\n", shown.text().c_str());
    }
    if (!parsed.ok) {
        Diagnostic shown = parsed.error;
        shown.message = "error: " + shown.message;
        std::fprintf(stderr, "%s\n", shown.text().c_str());
        return false;
    }
    profile = std::move(parsed.profile);
    return true;
}

} // namespace

} // namespace sim

namespace {

int runLumoraSim(int argc, char** argv) {
    using namespace sim;
    Options options;
    bool help = false;
    if (!parseOptions(argc, argv, options, help)) {
        return help ? exitDone : exitBadInput;
    }
    if (options.mode == Mode::PrintProfile) {
        std::fwrite(defaultFlightProfile().data(), 1, defaultFlightProfile().size(), stdout);
        return exitDone;
    }
    if (options.mode == Mode::Bench) {
        return runBench(options);
    }
    Profile profile;
    if (options.live != Live::None) {
        // Live, every value comes from the stream: the flight itself is empty.
        profile = parseProfile("", "<live>").profile;
    } else if (!loadProfile(options, profile)) {
        return exitBadInput;
    }
    switch (options.mode) {
    case Mode::Check:
        if (!options.quiet) {
            // The length as the profile would write it: 1257.5, not 1.26e+03.
            char length[32];
            *std::to_chars(length, length + sizeof length - 1, profile.endTime).ptr = '\0';
            std::printf("%s: %zu tracks, %zu events, %zu marks, %s s\n", profile.file.c_str(),
                        profile.tracks.size(), profile.events.size(), profile.marks.size(), length);
        }
        return exitDone;
    case Mode::Window:
        return runWindow(options, profile);
    default:
        return runPictures(options, profile);
    }
}

} // namespace

int main(int argc, char** argv) {
    sim::catchStopSignals();
    int status = sim::exitInternal;
    // Caught here so that the flight unwinds, taking its temporary folder with it.
    try {
        status = runLumoraSim(argc, argv);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "lumora-sim: internal error: %s\n", failure.what());
    }
    if (sim::stopSignal() != 0) {
        std::fprintf(stderr, "lumora-sim: stopped by signal %d\n", sim::stopSignal());
        status = sim::stoppedStatus();
    }
#if defined(__SANITIZE_ADDRESS__)
    // Mesa unloads its driver from an exit handler that runs before the leak checker's own check,
    // orphaning blocks the driver still holds: check now, while it is loaded.
    __lsan_do_leak_check();
#endif
    return status;
}
