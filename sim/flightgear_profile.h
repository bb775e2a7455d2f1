// A FlightGear recording (lines of our generic protocol, sim/flightgear_protocol.h) written as a
// lumora-sim profile: the datarefs in the simulator's units, thinned to a few rows a second.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sim::flightgear {

struct RecordingMark {
    double time = 0; // FlightGear's elapsed seconds, as in the recording
    std::string caption;
};

struct ProfileOptions {
    // Rows a second of the continuous values. The lamps and other whole-number values get a row
    // wherever they change, whatever this rate.
    double rate = 4;
    // The recording's time that becomes profile time 0 (none: its first sample's); samples before
    // it, and after `to`, are left out.
    double from = -1;
    double to = -1; // none: to the end
    std::vector<RecordingMark> marks;
    std::string header; // comment lines put first (each without its '#')
};

// False, with "file:line: reason", for a recording line that is malformed or goes back in time,
// or when no sample falls in the range.
bool recordingToProfile(std::string_view recording, const std::string& file,
                        const ProfileOptions& options, std::string& profile, std::string& error);

} // namespace sim::flightgear
