// Flight profiles: what the simulator's datarefs do over time, the commands and mouse events it
// sends, and the named moments worth a picture. The format is described in sim/README.md.
#pragma once

#include "host/simulator_datarefs.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// Tracks are named and typed by the simulator's own dataref table.
using simhost::DatarefType;

// A place in a profile and what is wrong (or worth a warning) there.
struct Diagnostic {
    std::string file;
    int line = 0;
    int column = 0; // 1-based character column
    std::string message;
    // "file:line:column: message"
    std::string text() const;
};

struct Keyframe {
    double time = 0;
    double value = 0;
};

// One dataref (or one element of the gear array) over time. Float values are interpolated
// linearly between keyframes, int values step at each keyframe; after the last keyframe its value
// holds. Before the first keyframe the track says nothing: the dataref keeps its default.
struct Track {
    std::string dataref;
    int element = -1; // -1: the whole dataref (every element of an array)
    DatarefType type = DatarefType::Float;
    std::vector<Keyframe> keys;
};

enum class EventKind { Command, Mouse };

struct Event {
    EventKind kind = EventKind::Command;
    double time = 0;
    std::string command; // Command: its name
    int mouseStatus = 0; // Mouse: 1 down, 2 drag, 3 up, at (x, y) in screen pixels, y up
    int x = 0;
    int y = 0;
    Diagnostic where; // the statement's place, for messages at run time
};

struct Mark {
    double time = 0;
    std::string caption;
};

struct Profile {
    std::string file;
    int screenWidth = 1024;
    int screenHeight = 768;
    std::vector<Track> tracks; // in order of first appearance
    std::vector<Event> events; // by time; statements at the same time in file order
    std::vector<Mark> marks;   // by time
    double endTime = 0;        // the latest time the profile mentions
};

struct ParseResult {
    bool ok = false;
    Profile profile;
    std::vector<Diagnostic> warnings; // unknown dataref names: their columns are ignored
    Diagnostic error;                 // the first error, when not ok
};

ParseResult parseProfile(std::string_view text, const std::string& file);

// The longest flight a profile describes, in seconds.
inline constexpr double longestFlight = 3600;

// Nothing before the track's first keyframe.
std::optional<double> sampleTrack(const Track& track, double time);

// The defaults of datarefs no track mentions: the forward view with the panel, a standard
// barometer setting; everything else 0.
inline constexpr int defaultViewType = 1017;
inline constexpr float defaultBarometerInHg = 29.92f;

} // namespace sim
