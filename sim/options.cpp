/*
 * Turns the command line into Options, checking each value as it is read and reporting the first
 * problem on stderr. parseOptions walks the arguments once; its value and number helpers consume
 * the argument after an option, and the address parsers split that text into host and port.
 * noContradiction remembers which option chose the mode and which the live source. Rules that join
 * several options are checked after the walk, so the order of options does not matter to them.
 */
#include "sim/options.h"

#include "sim/excerpt.h"
#include "sim/profile.h"
#include "sim/rref.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

namespace sim {

namespace {

// Simulated frames (or written ones) per second.
constexpr double highestFps = 1000;

bool parseDouble(std::string_view text, double& value) {
    // The whole text must be the number: "12abc" stops early and is refused. from_chars also reads
    // "inf" and "nan", which isfinite turns away. The target may have been changed even when the
    // result is false.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool parsePort(const std::string& text, int lowest, int& port) {
    double value = 0;
    // The range is checked before the cast to int, and port is left alone on failure. "1e3" is
    // accepted as 1000. The lowest is 1 for a port to connect to and 0 for one to listen on.
    if (!parseDouble(text, value) || value != std::trunc(value) || value < lowest ||
        value > 65535) {
        std::fprintf(stderr, "lumora-sim: a UDP port is a whole number from %d to 65535, not %s\n",
                     lowest, quotedExcerpt(text).c_str());
        return false;
    }
    port = static_cast<int>(value);
    return true;
}

// HOST, HOST:PORT, [IPV6] or [IPV6]:PORT; false when malformed.
bool splitAddress(const std::string& text, std::string& host, std::optional<std::string>& port) {
    host = text;
    // The text must not be empty, since front needs a character; the value helper in parseOptions
    // has already refused an empty one.
    if (text.front() == '[') {
        size_t close = text.find(']');
        // After the bracket comes the end or a colon: "[::1]x" is malformed.
        if (close == std::string::npos || (close + 1 < text.size() && text[close + 1] != ':')) {
            return false;
        }
        // In "[::1]:49000" the bracket closes at 4, so the host is the 3 characters from 1, "::1",
        // and the port starts at 6.
        host = text.substr(1, close - 1);
        if (close + 1 < text.size()) {
            port = text.substr(close + 2);
        }
    } else if (size_t colon = text.rfind(':');
               colon != std::string::npos && text.find(':') == colon) {
        // Exactly one colon parts host from port. A text with more, such as "::1", is taken as a
        // bare IPv6 address and stays whole as the host, without a port.
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    // ":49000" and "[]" end here with an empty host. An empty port, as in "host:", passes and is
    // refused later by parsePort.
    return !host.empty();
}

// HOST, HOST:PORT, or [IPV6]:PORT, as --connect takes it.
bool parseAddress(const std::string& text, Options& options) {
    std::optional<std::string> port;
    if (!splitAddress(text, options.liveHost, port)) {
        std::fprintf(stderr, "lumora-sim: --connect takes HOST[:PORT], not %s\n",
                     quotedExcerpt(text).c_str());
        return false;
    }
    // Set first, so that it stands when no port is given; parsePort replaces it only with a good
    // one.
    options.livePort = rref::defaultPort;
    return !port || parsePort(*port, 1, options.livePort);
}

// PORT, ADDRESS:PORT or [IPV6]:PORT, as --listen-flightgear takes it: the loopback unless an
// address is given.
bool parseListenAddress(const std::string& text, Options& options) {
    options.liveHost = "127.0.0.1";
    // Without a colon or bracket the text is a port alone, "5500", and the loopback address stays.
    if (text.find(':') == std::string::npos && text.front() != '[') {
        return parsePort(text, 0, options.livePort);
    }
    std::optional<std::string> port;
    // The port is required here: "[::1]" is refused, and so is a bare "::1", whose colons cannot
    // be told from the one before a port.
    if (!splitAddress(text, options.liveHost, port) || !port) {
        std::fprintf(stderr, "lumora-sim: --listen-flightgear takes [ADDRESS:]PORT, not %s\n",
                     quotedExcerpt(text).c_str());
        return false;
    }
    return parsePort(*port, 0, options.livePort);
}

// The option that chose the mode, or the live source, when one did: a second one contradicts it.
bool noContradiction(std::string_view& chosen, std::string_view option) {
    // The caller keeps one chosen for the mode and another for the live source, so --window goes
    // together with --connect but not with --bench. It is empty until the first such option.
    if (!chosen.empty() && chosen != option) {
        std::fprintf(stderr, "lumora-sim: %.*s and %.*s contradict: give one of them\n",
                     static_cast<int>(chosen.size()), chosen.data(),
                     static_cast<int>(option.size()), option.data());
        return false;
    }
    // Repeating --window changes nothing and is let through, but a second --connect would silently
    // replace the first address.
    if (chosen == option && (option == "--connect" || option == "--listen-flightgear")) {
        std::fprintf(stderr, "lumora-sim: %.*s is given twice: the panel shows one live source\n",
                     static_cast<int>(option.size()), option.data());
        return false;
    }
    chosen = option;
    return true;
}

} // namespace

// The ranges and defaults are written out by hand here: a change to a limit in parseOptions needs
// the same change in this text. puts adds the final newline.
void printUsage() {
    std::puts(
        R"(Usage: lumora-sim [options]

Runs the Lumora plug-in as the simulator does, with real OpenGL, and shows what it draws.
Without options it plays the default flight headless and writes a contact sheet and one
picture per marked moment into ./lumora-sim-pictures.

Pictures (headless, the default):
  --profile FILE       play this flight profile instead of the default flight
  --at SECONDS         write a picture of this moment, 0 to 3600 (repeatable): DIR/at-SECONDSs.png
  --out FILE           with a single --at: write its picture here
  --crop panel|screen  pictures show the panel window with a margin, or the whole screen;
                       with panel, the contact sheet holds the panels at full size
  --out-dir DIR        where pictures go (default lumora-sim-pictures)
  --sheet FILE         write the contact sheet of the profile's marks here
  --frames DIR         also write the flight's frames, for an animation
  --frames-fps N       frames per second written by --frames, 0.1 to 1000 (default 10)
  --fps N              simulated frames per second, 1 to 1000 (default 30): the plug-in draws
                       every one, only those a picture keeps are rasterised, and the run ends
                       with its last picture (with --frames, at the flight's end); in a window,
                       the most frames a second it draws (default 15)
Other modes:
  --window             show the flight in a window; keys run the plug-in's commands
  --start SECONDS      window: begin the profile here, 0 to 3600 (10 skips the splash)
  --speed X            window: profile seconds per second, 0.01 to 100 (default 1)
  --connect HOST[:PORT]
                       window: the panel live from a running simulator's datarefs over UDP
                       (its port, 49000 unless given)
  --listen-flightgear [ADDRESS:]PORT
                       window: the panel live from FlightGear's generic protocol on this UDP
                       port (0: any free one, printed) of this computer's loopback, 127.0.0.1,
                       unless an address is given (0.0.0.0: every address)
  --from HOST          with --listen-flightgear: take lines from this host only (otherwise
                       from the first sender heard)
  --bench [FRAMES]     headless frames per second of each panel, 1 to 1000000 (default 300)
  --check              only read the profile and report its problems
  --print-profile      print the default flight's profile
Where things are:
  --module FILE        the plug-in module (default: the build's Lumora.xpl)
  --xplane DIR         the simulator folder holding Resources/Plugins/Lumora.tga
  --verbose            copy the plug-in's log lines to stderr
  --quiet              say nothing but problems

Window keys (each command runs phases 0, 1, 2 as the key goes down, is held and comes up):
  H on/off   F force on   = or + larger   - smaller   G select GA/Glass   T transparency
  P pause    I print the panel window's geometry   Q or Esc quit
The mouse drags the panel as in the simulator.

Exit status: 0 done; 1 a bad command line or profile; 2 a missing module, atlas, context
or output; 3 a fault of lumora-sim's own; 128 + N stopped by signal N (130 for Ctrl-C,
141 for a closed pipe).
The profile format is described in sim/README.md.)");
}

// False has two meanings, told apart by help: true after --help, false after a problem already
// reported. In both cases options may be partly filled and should not be used.
bool parseOptions(int argc, char** argv, Options& options, bool& help) {
    help = false;
    std::string_view modeOption;
    std::string_view liveOption;
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        auto value = [&](std::string& target) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "lumora-sim: %s needs a value\n", argv[i]);
                return false;
            }
            // Moves i onto the value, so the loop goes on after it, and messages from here on find
            // the option's own name at argv[i - 1].
            target = argv[++i];
            if (target.empty()) {
                // An empty name would quietly mean the default.
                std::fprintf(stderr, "lumora-sim: %s needs a value, not an empty one\n",
                             argv[i - 1]);
                return false;
            }
            return true;
        };
        // Each number has a range: a huge one would make the flight take unbounded memory or
        // time.
        auto number = [&](double& target, double low, double high) {
            std::string text;
            if (!value(text)) {
                return false;
            }
            // The limits themselves are allowed. The target may already hold the refused number,
            // which does no harm because a false result ends the parsing.
            if (!parseDouble(text, target) || target < low || target > high) {
                std::fprintf(stderr, "lumora-sim: %s takes a number from %g to %g, not %s\n",
                             argv[i - 1], low, high, quotedExcerpt(text).c_str());
                return false;
            }
            return true;
        };
        bool ok = true;
        if (option == "--help" || option == "-h") {
            help = true;
            printUsage();
            return false;
        } else if (option == "--profile") {
            ok = value(options.profilePath);
        } else if (option == "--at") {
            double moment = 0;
            ok = number(moment, 0, longestFlight);
            // Kept in the order given and without removing duplicates, which matters to the count
            // that --out checks.
            options.moments.push_back(moment);
        } else if (option == "--out") {
            ok = value(options.outFile);
        } else if (option == "--out-dir") {
            ok = value(options.outDir);
        } else if (option == "--sheet") {
            ok = value(options.sheetPath);
        } else if (option == "--frames") {
            ok = value(options.framesDir);
        } else if (option == "--frames-fps") {
            ok = number(options.framesFps, 0.1, highestFps);
        } else if (option == "--fps") {
            ok = number(options.fps, 1, highestFps);
            // One option sets both rates; without it each keeps its own default, since a window
            // draws at a lower rate than the headless flight.
            options.windowFps = options.fps;
        } else if (option == "--crop") {
            std::string crop;
            ok = value(crop);
            if (ok && crop != "panel" && crop != "screen") {
                std::fprintf(stderr, "lumora-sim: --crop takes panel or screen, not %s\n",
                             quotedExcerpt(crop).c_str());
                ok = false;
            }
            // A refused word also lands on Screen, but ok is then false and parseOptions returns
            // before it is used.
            options.crop = crop == "panel" ? Crop::Panel : Crop::Screen;
        } else if (option == "--window") {
            ok = noContradiction(modeOption, option);
            options.mode = Mode::Window;
        } else if (option == "--start") {
            ok = number(options.start, 0, longestFlight);
        } else if (option == "--speed") {
            ok = number(options.speed, 0.01, 100);
        } else if (option == "--connect") {
            std::string address;
            // The chain stops at its first failure, so one mistake gives one message, and a
            // contradiction is reported before the address is looked at.
            ok = noContradiction(liveOption, option) && value(address) &&
                 parseAddress(address, options);
            options.live = Live::Simulator;
        } else if (option == "--listen-flightgear") {
            std::string address;
            ok = noContradiction(liveOption, option) && value(address) &&
                 parseListenAddress(address, options);
            options.live = Live::FlightGear;
        } else if (option == "--from") {
            ok = value(options.liveFrom);
        } else if (option == "--bench") {
            ok = noContradiction(modeOption, option);
            options.mode = Mode::Bench;
            double frames = 0;
            // The count is optional: the next argument is taken only if it reads as a number. In
            // "--bench --quiet" it is left for the next turn of the loop, while in "--bench 0" it
            // is taken and then refused.
            if (i + 1 < argc && parseDouble(argv[i + 1], frames)) {
                ++i;
                if (frames < 1 || frames > 1e6 || frames != std::trunc(frames)) {
                    std::fprintf(stderr,
                                 "lumora-sim: --bench takes a whole number of frames from 1 to "
                                 "1000000, not %s\n",
                                 quotedExcerpt(argv[i]).c_str());
                    ok = false;
                }
                options.benchFrames = static_cast<int>(frames);
            }
        } else if (option == "--check") {
            ok = noContradiction(modeOption, option);
            options.mode = Mode::Check;
        } else if (option == "--print-profile") {
            ok = noContradiction(modeOption, option);
            options.mode = Mode::PrintProfile;
        } else if (option == "--module") {
            ok = value(options.modulePath);
        } else if (option == "--xplane") {
            ok = value(options.xplaneDir);
        } else if (option == "--verbose") {
            options.verbose = true;
        } else if (option == "--quiet") {
            options.quiet = true;
        } else {
            std::fprintf(stderr, "lumora-sim: unknown option %s (see --help)\n",
                         quotedExcerpt(argv[i]).c_str());
            ok = false;
        }
        // The first problem ends the parsing, so later arguments are not looked at.
        if (!ok) {
            return false;
        }
    }
    // Waits for the end of the line because --window may come after --connect.
    if (options.live != Live::None) {
        const char* live = options.live == Live::Simulator ? "--connect" : "--listen-flightgear";
        if (options.mode != Mode::Window) {
            std::fprintf(stderr, "lumora-sim: %s shows the panel live in a window: add --window\n",
                         live);
            return false;
        }
        if (!options.profilePath.empty()) {
            std::fprintf(stderr, "lumora-sim: %s takes its values live, not from --profile\n",
                         live);
            return false;
        }
    }
    // A non-empty liveFrom can be told from an absent --from because value refuses an empty
    // argument.
    if (!options.liveFrom.empty() && options.live != Live::FlightGear) {
        std::fprintf(stderr, "lumora-sim: --from names the sender for --listen-flightgear\n");
        return false;
    }
    // One file can hold one picture. "--at 5 --at 5" counts as two moments and is refused, as is
    // --out without any --at.
    if (!options.outFile.empty() && options.moments.size() != 1) {
        std::fprintf(stderr, "lumora-sim: --out names the picture of exactly one --at\n");
        return false;
    }
    return true;
}

} // namespace sim
