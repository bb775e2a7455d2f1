// A FlightGear recording (lines of our generic protocol, sim/flightgear_protocol.h) written as a
// lumora-sim profile: the datarefs in the simulator's units, each float thinned to the samples
// its straight lines need to stay within its tolerance of every recorded value, each step (a
// whole number changing, or a float moving faster than it can: sim/flightgear_protocol.h) kept
// as a jump at the sample that first shows it.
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
    // The recording's time that becomes profile time 0 (none: its first sample's); samples before
    // it, and after `to`, are left out.
    double from = -1;
    double to = -1; // none: to the end
    // Moments to name, from the start to the end of the range (the last sample, or `to`).
    std::vector<RecordingMark> marks;
    std::string header; // comment lines put first (each without its '#')
};

// A recording's text, read whole from a file as FlightGear wrote it or compressed with gzip (the
// committed recordings); false with the reason for a file that is not a readable regular file,
// is corrupt, or holds more than largestRecording bytes.
inline constexpr size_t largestRecording = size_t(256) << 20;
bool readRecording(const std::string& path, std::string& text, std::string& error);

// Lines of TIME,CAPTION (the recorder's marks, in the recording's time); false with
// "file:line: expected TIME,CAPTION".
bool parseMarks(std::string_view text, const std::string& file, std::vector<RecordingMark>& marks,
                std::string& error);

// False, with "file:line: reason", for a recording line that is malformed or goes back in time,
// or when no sample falls in the range.
bool recordingToProfile(std::string_view recording, const std::string& file,
                        const ProfileOptions& options, std::string& profile, std::string& error);

} // namespace sim::flightgear
