// Both panels rendered headless by lumora-sim at fixed states, compared with reference pictures
// that were looked at and kept. Run with --regenerate (the sim_golden_regenerate target does) it
// writes new references instead; look at them before committing them.
#include "sim/image.h"
#include "sim/tests/process.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

namespace sim {
namespace {

namespace fs = std::filesystem;

// Set only by the command line: an ordinary run never overwrites a reference.
bool regenerating = false;

// A channel may differ this much (rounding in another Mesa version); no pixel may differ more.
constexpr int tolerance = 8;

// Steady values that put every needle, card, tape and lamp somewhere telling.
constexpr const char* flightState = R"(
time,sim/cockpit2/gauges/indicators/airspeed_kts_pilot,sim/flightmodel/misc/h_ind,sim/cockpit2/gauges/indicators/vvi_fpm_pilot,sim/flightmodel/position/theta,sim/flightmodel/position/phi,sim/flightmodel/position/magpsi,sim/cockpit2/autopilot/heading_dial_deg_mag_pilot,sim/flightmodel/misc/turnrate_roll2,sim/flightmodel/misc/slip
0,123.5,4567,-800,4,-15,87,120,-12,1.5
time,sim/aircraft/view/acf_Vfe,sim/aircraft/view/acf_Vno,sim/aircraft/view/acf_Vne,sim/cockpit2/gauges/actuators/barometer_setting_in_hg_pilot
0,85,129,163,29.92
time,sim/cockpit2/radios/actuators/nav1_obs_deg_mag_pilot,sim/cockpit2/radios/actuators/nav1_course_deg_mag_pilot,sim/cockpit2/radios/indicators/nav1_hdef_dots_pilot,sim/cockpit2/radios/indicators/nav1_vdef_dots_pilot,sim/cockpit2/radios/indicators/nav1_has_dme,sim/cockpit2/radios/indicators/nav1_dme_distance_nm,sim/cockpit2/radios/indicators/nav1_dme_time_min
0,60,75,-1.2,0.6,1,12.3,6.15
time,sim/cockpit2/autopilot/flight_director_mode,sim/cockpit2/autopilot/flight_director_pitch_deg,sim/cockpit2/autopilot/flight_director_roll_deg,sim/cockpit2/controls/parking_brake_ratio,sim/cockpit2/annunciators/stall_warning,sim/cockpit2/radios/indicators/middle_marker_lit
0,2,6,-10,0.5,1,1
time,sim/flightmodel2/gear/deploy_ratio[0],sim/flightmodel2/gear/deploy_ratio[1],sim/flightmodel2/gear/deploy_ratio[2]
0,1,0.5,1
)";

// Commands and lights on top of the flight state.
constexpr const char* nightLarger = R"(
time,sim/cockpit/electrical/cockpit_lights_on
0,1
command,1,sim/view/lumora_panel_larger
command,2,sim/view/lumora_panel_larger
)";
// Each press is a second apart and the last comes at 6 s, so all six have been played well before
// the picture is taken at 12 s.
constexpr const char* smallerAtHalfOpacity = R"(
command,1,sim/view/lumora_panel_smaller
command,2,sim/view/lumora_transparency
command,3,sim/view/lumora_transparency
command,4,sim/view/lumora_transparency
command,5,sim/view/lumora_transparency
command,6,sim/view/lumora_transparency
)";
// Sent at 0.5 s in each glass case, whichever profile comes first. It ends with its own newline
// because other blocks are appended straight after it; those blocks begin with one.
constexpr const char* glass = "command,0.5,sim/view/lumora_select\n";
// The flight state sets this mode to 2 at time 0, and this later row turns it to 0, so the text
// has to be played together with that state to show a change.
constexpr const char* flightDirectorOff = R"(
time,sim/cockpit2/autopilot/flight_director_mode
0.5,0
)";

// One picture to render and check. The name is used three times: as the work folder, as the file
// name of the reference and, with punctuation replaced, as the test's name. It must therefore be
// unique and valid in a path, and renaming a case means renaming its reference too.
struct GoldenCase {
    std::string name;
    // Appended to the profile as it stands, so it must consist of whole lines in the profile's
    // format. Its times may start again below those before it: glass followed by nightLarger goes
    // from 0.5 back to 0.
    std::string extra;
    std::string flightFile; // the profile played before the extra lines; none: flightState
    // Seconds into the profile, handed to the simulator as --at.
    double at = 12;         // the splash is over at 12 s
};

// An empty flight file makes profileText fall back to flightState.
GoldenCase golden(std::string name, std::string extra) {
    return {std::move(name), std::move(extra), "", 12};
}

// A moment of the flight FlightGear flew.
GoldenCase realFlight(std::string name, std::string extra, double at) {
    return {std::move(name), std::move(extra), LUMORA_REAL_FLIGHT, at};
}

// A moment of the second flight FlightGear flew.
GoldenCase secondFlight(std::string name, std::string extra, double at) {
    return {std::move(name), std::move(extra), LUMORA_SECOND_FLIGHT, at};
}

// The first part of the profile; the test writes the extra lines directly behind it, so the result
// has to end with a line break.
std::string profileText(const GoldenCase& c) {
    if (c.flightFile.empty()) {
        return flightState;
    }
    std::ifstream in(c.flightFile, std::ios::binary);
    std::ostringstream text;
    // The added newline keeps the first extra line, such as the glass command, from being joined
    // to the last row when the recording has no final line break.
    text << in.rdbuf() << "\n";
    return text.str();
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GoldenCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const GoldenCase& c, std::ostream* out) {
    *out << c.name;
}

const GoldenCase goldenCases[] = {
    golden("ga-day", ""),
    golden("ga-night-scale-1.4", nightLarger),
    golden("ga-half-opacity-scale-0.8", smallerAtHalfOpacity),
    golden("glass-day", glass),
    golden("glass-night-scale-1.4", std::string(glass) + nightLarger),
    golden("glass-half-opacity-scale-0.8-fd-off",
           std::string(glass) + smallerAtHalfOpacity + flightDirectorOff),
    realFlight("real-flight-ga-rotation", "", 43),
    realFlight("real-flight-glass-climbing-left-turn", glass, 215),
    realFlight("real-flight-ga-slip", "", 256),
    realFlight("real-flight-glass-outer-marker", glass, 722.6),
    realFlight("real-flight-ga-middle-marker", "", 797.6),
    secondFlight("second-flight-glass-gear-travelling-up-above-10000-ft", glass, 17.1),
    secondFlight("second-flight-ga-night-45-degrees-left-through-north", "", 34),
    secondFlight("second-flight-glass-night-35-degrees-right-through-north", glass, 60),
    secondFlight("second-flight-ga-diving-through-10000-ft", "", 96),
    secondFlight("second-flight-glass-zoom-climb", glass, 127.3),
    secondFlight("second-flight-ga-stall-warning", "", 138),
};

class GoldenTest : public testing::TestWithParam<GoldenCase> {};

// Writes the profile, has the simulator render it in a process of its own, then either keeps the
// picture as the reference or compares the two. Everything it produces stays in a folder per case,
// so cases don't overwrite each other and a failed one can be inspected.
TEST_P(GoldenTest, RendersAsTheReference) {
    const GoldenCase& c = GetParam();
    fs::path work = fs::path(LUMORA_GOLDEN_OUT) / c.name;
    fs::create_directories(work);
    fs::path profile = work / "profile.csv";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the simulator opens it.
    std::ofstream(profile) << profileText(c) << c.extra;
    fs::path actualPath = work / "actual.png";
    // A picture left from an earlier run would otherwise be compared if the simulator exited with
    // 0 without writing one. Removing a file that isn't there is no error.
    fs::remove(actualPath);

    // A few frames a second are enough for a steady state.
    test::Finished run =
        test::runProgram({LUMORA_SIM_EXE, "--quiet", "--xplane", LUMORA_SIM_XPLANE, "--profile",
                          profile.string(), "--fps", "4", "--at", std::to_string(c.at), "--crop",
                          "panel", "--out", actualPath.string()});
    ASSERT_EQ(run.status, 0) << run.output;

    Image actual;
    std::string error;
    ASSERT_TRUE(readPng(actualPath.string(), actual, error)) << error;
    fs::path reference = fs::path(LUMORA_GOLDEN_DIR) / (c.name + ".png");
    // Reached only after the new picture has been decoded, so a failed run or an unreadable file
    // can't replace a reference. The file is copied byte for byte, and the test is reported as
    // skipped because nothing was compared.
    if (regenerating) {
        fs::copy_file(actualPath, reference, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "wrote " << reference << ": look at it before committing it";
    }
    Image expected;
    ASSERT_TRUE(readPng(reference.string(), expected, error))
        << error << " (the sim_golden_regenerate target writes the references)";
    Comparison comparison = compareImages(expected, actual, tolerance);
    // A fatal check, since a pixel count means nothing for pictures of different sizes; a changed
    // panel size ends here, with both sizes in the message.
    ASSERT_TRUE(comparison.sameSize)
        << "the picture is " << actual.width << " x " << actual.height << ", the reference "
        << expected.width << " x " << expected.height << "; see " << actualPath;
    if (comparison.pixelsBeyond > 0) {
        fs::path differencePath = work / "difference.png";
        writePng(differencePath.string(), comparison.difference, error);
        ADD_FAILURE() << comparison.pixelsBeyond << " pixels differ by more than " << tolerance
                      << " (at worst " << comparison.worstChannel << ") from " << reference
                      << "; the picture: " << actualPath << ", the difference: " << differencePath;
    }
}

INSTANTIATE_TEST_SUITE_P(Panels, GoldenTest, testing::ValuesIn(goldenCases),
                         [](const testing::TestParamInfo<GoldenCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "ga-night-scale-1.4" becomes "ga_night_scale_1_4". Names that
                             // differ only in punctuation would collide.
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values, which a plain char can hold.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

} // namespace
} // namespace sim

int main(int argc, char** argv) {
    // Has to come before the loop: it takes GoogleTest's own flags, such as --gtest_filter, out of
    // argv, and whatever is left is treated as ours. A filter can thus be combined with
    // --regenerate to rewrite a single reference.
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--regenerate") {
            sim::regenerating = true;
        } else {
            std::fprintf(stderr, "sim_golden_test: unknown argument \"%s\" (only --regenerate)\n",
                         argv[i]);
            // Stops before any test has run, so a mistyped --regenerate doesn't pass for an
            // ordinary comparison.
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
