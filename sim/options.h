// lumora-sim's command line.
#pragma once

#include <string>
#include <vector>

namespace sim {

enum class Mode { Pictures, Window, Bench, PrintProfile, Check };
enum class Crop { Screen, Panel };
enum class Live { None, Simulator, FlightGear };

struct Options {
    Mode mode = Mode::Pictures;
    std::string profilePath; // empty: the default flight
    std::string modulePath;
    std::string xplaneDir;
    std::string outDir = "lumora-sim-pictures";
    std::string outFile;   // the one picture of a single --at
    std::string sheetPath; // empty: DIR/contact-sheet.png when no --at is given
    std::string framesDir; // every frame of the flight, for an animation
    std::vector<double> moments;
    Crop crop = Crop::Screen;
    double fps = 30;
    double windowFps = 15; // window mode: the most frames a second it draws (--fps)
    double framesFps = 10;
    double start = 0; // window mode: the profile time to begin at
    double speed = 1; // window mode: profile seconds per second
    int benchFrames = 300;
    Live live = Live::None; // window mode: values streamed from a running simulator
    std::string liveHost;   // --connect: the simulator's address; --listen-flightgear: ours
    int livePort = 0;       // --connect: its port; --listen-flightgear: ours (0: any free one)
    std::string liveFrom;   // --listen-flightgear: the only sender taken (empty: the first)
    bool verbose = false;
    bool quiet = false;
};

// False after printing the problem (or the help, with help set).
bool parseOptions(int argc, char** argv, Options& options, bool& help);
void printUsage();

} // namespace sim
