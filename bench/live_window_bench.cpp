// lumora-sim as a second screen: the processor time a live window takes, idle and fed, and how
// long a value takes from the network to the window's pixels. The built previewer (or another,
// with --sim, to compare) runs in a window on an Xvfb display of our own, fed by a stand-in of
// each simulator on 127.0.0.1:
//   idle       --connect to a simulator that never answers, and --listen-flightgear with
//              nothing sent
//   fed        30 answers a second of the 40 values (the simulator's rate), and FlightGear's
//              lines 20 times a second, an aircraft in a climbing turn
//   latency    the heading bug moved in the stream, the time until the panel's pixels change,
//              read back from the X server every millisecond
// Targets: an idle window under 5 % of a core, a fed one under 15 %.
//
//   live_window_bench [--sim LUMORA-SIM] [--seconds N] [--trials N] [--fields N] [--fps N]
//
// --fields: the number of fields in FlightGear's lines the previewer takes (32; 30 before the
// protocol had NAV1's signal flags). --fps: passed to lumora-sim, the window's frame cap.
#include "sim/tests/process.h"
#include "sim/tests/responder.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Settings {
    std::string sim = LUMORA_SIM_EXE;
    double seconds = 20;
    int trials = 30;
    int fields = 32;
    std::string fps; // lumora-sim's own unless given
};

// The process's user and system time so far, in seconds.
double cpuSeconds(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int k = 1; k <= 13 && fields >> field; ++k) {
        if (k >= 12) {
            ticks += std::stol(field);
        }
    }
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Indices of the 40 values the previewer asks a simulator for (the plug-in's datarefs in their
// order, the gear array's ten elements each one).
constexpr int32_t airspeedIndex = 6;
constexpr int32_t headingIndex = 8;
constexpr int32_t altitudeIndex = 9;
constexpr int32_t bugIndex = 10;
constexpr int32_t rollIndex = 12;

// An aircraft in a climbing turn at this moment, its heading bug where given.
struct Aircraft {
    float airspeed, heading, altitude, roll, bug;
};

Aircraft turning(double seconds, float bug) {
    float t = static_cast<float>(seconds);
    return {90.0f + 10.0f * std::sin(t / 5), std::fmod(6.0f * t, 360.0f), 3000.0f + 8.0f * t, 25.0f,
            bug};
}

std::vector<uint8_t> rrefFor(const Aircraft& a) {
    return sim::test::rrefAnswer({{airspeedIndex, a.airspeed},
                                  {headingIndex, a.heading},
                                  {altitudeIndex, a.altitude},
                                  {bugIndex, a.bug},
                                  {rollIndex, a.roll}});
}

std::string flightGearFor(const Aircraft& a, int fields) {
    char line[512];
    std::snprintf(line, sizeof line,
                  "61.250,%.3f,500.00,%.3f,%.2f,%.3f,2.000,%.3f,0.000,0,0,0,0.5000,0.0000,100.000,"
                  "89.970,1,-10.612,0.1532,-0.4000,1,3.240,2.950,1.000,1.000,1.000,29.970,0.000,0,"
                  "158.0",
                  a.airspeed, a.heading, a.altitude, a.bug, a.roll);
    std::string text = line;
    for (int k = 30; k < fields; ++k) {
        text += ",1";
    }
    return text + "\n";
}

// One previewer window and the stand-in feeding it.
class Run {
public:
    enum class Feed { Simulator, FlightGear };

    Run(const Settings& settings, const std::string& display, Feed feed)
        : settings(settings), feed(feed) {
        std::vector<std::string> arguments = {settings.sim,      "--window", "--xplane",
                                              LUMORA_SIM_XPLANE, "--start",  "12"};
        if (!settings.fps.empty()) {
            arguments.insert(arguments.end(), {"--fps", settings.fps});
        }
        if (feed == Feed::Simulator) {
            arguments.insert(arguments.end(),
                             {"--connect", "127.0.0.1:" + std::to_string(simulator.port())});
        } else {
            arguments.insert(arguments.end(), {"--listen-flightgear", "0"});
        }
        started = previewer.start(arguments, {"DISPLAY=" + display, "LIBGL_ALWAYS_SOFTWARE=1"});
        const std::string listening = "lumora-sim: listening for FlightGear on UDP port ";
        while (started) {
            std::optional<std::string> line = previewer.readLine(30000);
            if (!line) {
                started = false;
            } else if (line->starts_with(listening)) {
                port = std::stoi(line->substr(listening.size()));
            } else if (*line == "lumora-sim: window ready (1024 x 768)") {
                break;
            }
        }
        // The simulator's side answers whoever asked.
        if (started && feed == Feed::Simulator) {
            started = simulator.receive(5000).has_value();
            while (simulator.receive(200)) {
            }
        }
    }
    ~Run() {
        previewer.terminate();
        previewer.wait(10000);
    }

    bool ok() const { return started; }
    int pid() const { return previewer.processId(); }

    void send(const Aircraft& aircraft) {
        if (feed == Feed::Simulator) {
            simulator.send(rrefFor(aircraft));
        } else {
            simulator.sendTo(port, flightGearFor(aircraft, settings.fields));
        }
    }
    double rate() const { return feed == Feed::Simulator ? 30 : 20; }

    // The previewer's share of a core over the settings' seconds, sending the aircraft of each
    // moment at the feed's rate (or nothing).
    double cpuShare(const std::function<std::optional<Aircraft>(double)>& aircraftAt) {
        std::this_thread::sleep_for(2s); // past the first frames
        double cpuBefore = cpuSeconds(pid());
        Clock::time_point start = Clock::now();
        Clock::time_point next = start;
        while (Clock::now() - start < std::chrono::duration<double>(settings.seconds)) {
            double t = std::chrono::duration<double>(next - start).count();
            if (std::optional<Aircraft> aircraft = aircraftAt(t)) {
                send(*aircraft);
            }
            next += std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(1.0 / rate()));
            std::this_thread::sleep_until(next);
        }
        double wall = std::chrono::duration<double>(Clock::now() - start).count();
        return (cpuSeconds(pid()) - cpuBefore) / wall;
    }

private:
    const Settings& settings;
    Feed feed;
    sim::test::Responder simulator;
    sim::test::Child previewer;
    bool started = false;
    int port = 0;
};

// The panel window's pixels (the GA panel at scale 1 in the bottom-left corner), as the X server
// shows them.
std::vector<char> panelPixels(Display* display) {
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), 0, 768 - 320, 475, 320, AllPlanes, ZPixmap);
    if (!image) {
        return {};
    }
    std::vector<char> pixels(image->data,
                             image->data + static_cast<size_t>(image->bytes_per_line) * 320);
    XDestroyImage(image);
    return pixels;
}

// Milliseconds from the heading bug moving in a steady stream to the panel's pixels changing,
// one a trial.
std::vector<double> latencies(Run& run, Display* display, int trials) {
    std::vector<double> found;
    Aircraft steady{95, 200, 3250, 10, 0};
    auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / run.rate()));
    for (int trial = 0; trial < trials; ++trial) {
        // Half a second of the same values, so the panel stands still.
        for (int k = 0; k < run.rate() / 2; ++k) {
            run.send(steady);
            std::this_thread::sleep_for(period);
        }
        std::vector<char> before = panelPixels(display);
        steady.bug = steady.bug == 0 ? 90 : 0;
        Clock::time_point sent = Clock::now();
        Clock::time_point next = sent;
        run.send(steady);
        std::optional<double> took;
        while (!took && Clock::now() - sent < 2s) {
            if (panelPixels(display) != before) {
                took = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
            }
            if (Clock::now() >= next + period) {
                next += period;
                run.send(steady);
            }
            std::this_thread::sleep_for(1ms);
        }
        found.push_back(took.value_or(NAN));
    }
    return found;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? NAN : values[values.size() / 2];
}

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values.empty() ? NAN : values[static_cast<size_t>(fraction * (values.size() - 1))];
}

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--sim") {
            settings.sim = argv[i + 1];
        } else if (option == "--seconds") {
            settings.seconds = std::stod(argv[i + 1]);
        } else if (option == "--trials") {
            settings.trials = std::stoi(argv[i + 1]);
        } else if (option == "--fields") {
            settings.fields = std::stoi(argv[i + 1]);
        } else if (option == "--fps") {
            settings.fps = argv[i + 1];
        } else {
            std::fprintf(stderr, "live_window_bench: unknown option %s\n", option.c_str());
            return 1;
        }
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string xvfb = sim::test::findOnPath("Xvfb");
    if (xvfb.empty()) {
        std::fprintf(stderr, "live_window_bench: needs Xvfb\n");
        return 2;
    }
    sim::test::Child server;
    if (!server.start({xvfb, "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1024x768x24"},
                      {}, 3)) {
        return 2;
    }
    std::optional<std::string> number = server.readExtraLine(30000);
    if (!number) {
        std::fprintf(stderr, "live_window_bench: Xvfb did not start\n");
        return 2;
    }
    std::string display = ":" + *number;
    Display* grabber = XOpenDisplay(display.c_str());
    if (!grabber) {
        return 2;
    }

    std::printf("%s, %g s a case, %d latency trials\n", settings.sim.c_str(), settings.seconds,
                settings.trials);
    std::printf("%-26s %12s %14s %14s\n", "case", "cores", "latency p50", "latency p90");
    for (Run::Feed feed : {Run::Feed::Simulator, Run::Feed::FlightGear}) {
        const char* name = feed == Run::Feed::Simulator ? "--connect" : "--listen-flightgear";
        {
            Run run(settings, display, feed);
            if (!run.ok()) {
                std::fprintf(stderr, "live_window_bench: %s did not start\n", name);
                return 2;
            }
            double idle = run.cpuShare([](double) { return std::nullopt; });
            std::printf("%-26s %12.3f\n", (std::string(name) + " idle").c_str(), idle);
        }
        Run run(settings, display, feed);
        if (!run.ok()) {
            return 2;
        }
        double fed = run.cpuShare([](double t) { return turning(t, 0); });
        std::vector<double> took = latencies(run, grabber, settings.trials);
        std::printf("%-26s %12.3f %11.1f ms %11.1f ms\n", (std::string(name) + " fed").c_str(), fed,
                    median(took), percentile(took, 0.9));
        std::fflush(stdout);
    }
    XCloseDisplay(grabber);
    return 0;
}
