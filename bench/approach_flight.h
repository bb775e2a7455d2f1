// What the frame benchmarks share: the approach flight they pose and the simulator folder they
// run in.
#pragma once

#include "bench/scratch_folder.h"
#include "host/sim_host.h"
#include "host/simulator_datarefs.h"
#include "tests/support/tga_files.h"

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace benchsupport {

// A value as the dataref's type takes it (simhost::setDataref).
struct Setting {
    const char* dataref;
    float value;
};

// An ILS approach in a climbing turn: every GA needle off its rest, a marker lit.
inline constexpr Setting gaApproach[] = {
    {"sim/graphics/view/view_type", 1017},
    {"sim/cockpit2/gauges/indicators/airspeed_kts_pilot", 112.5f},
    {"sim/cockpit2/gauges/indicators/vvi_fpm_pilot", 650},
    {"sim/flightmodel/position/magpsi", 274.2f},
    {"sim/flightmodel/misc/h_ind", 2480},
    {"sim/cockpit2/autopilot/heading_dial_deg_mag_pilot", 280},
    {"sim/flightmodel/position/theta", 4.5f},
    {"sim/flightmodel/position/phi", -12},
    {"sim/flightmodel/misc/turnrate_roll2", -9},
    {"sim/flightmodel/misc/slip", 0.4f},
    {"sim/cockpit2/gauges/actuators/barometer_setting_in_hg_pilot", 29.92f},
    {"sim/cockpit2/radios/indicators/middle_marker_lit", 1},
};

// What the same approach adds for the Glass panel: the flight director, the speed bands, the DME
// and the deviations.
inline constexpr Setting glassApproach[] = {
    {"sim/cockpit2/autopilot/flight_director_mode", 2},
    {"sim/cockpit2/autopilot/flight_director_pitch_deg", 3},
    {"sim/cockpit2/autopilot/flight_director_roll_deg", -8},
    {"sim/aircraft/view/acf_Vfe", 85},
    {"sim/aircraft/view/acf_Vno", 129},
    {"sim/aircraft/view/acf_Vne", 163},
    {"sim/cockpit2/radios/indicators/nav1_has_dme", 1},
    {"sim/cockpit2/radios/indicators/nav1_dme_distance_nm", 7.4f},
    {"sim/cockpit2/radios/indicators/nav1_dme_time_min", 3.95f},
    {"sim/cockpit2/radios/indicators/nav1_hdef_dots_pilot", -0.6f},
    {"sim/cockpit2/radios/indicators/nav1_vdef_dots_pilot", 0.3f},
};

inline void applySettings(std::span<const Setting> settings) {
    for (const Setting& setting : settings) {
        simhost::setDataref(setting.dataref, setting.value);
    }
}

inline void lowerGear() {
    simhost::setDataref(std::string(simhost::gearDeployDataref), 1.0);
}

// A simulator folder with a 1 x 1 atlas, made fresh for the run (and removed when it ends) and
// entered as its working directory.
inline std::filesystem::path enterSimulatorFolder(const std::string& name) {
    const std::filesystem::path folder = makeScratchFolder(name);
    std::filesystem::create_directories(folder / "Resources" / "Plugins");
    const hosttest::Bytes file = hosttest::tgaFile(2, 1, 1, 24, hosttest::Bytes(3, 0));
    std::ofstream(folder / "Resources" / "Plugins" / "Lumora.tga", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    std::filesystem::current_path(folder);
    return folder;
}

} // namespace benchsupport
