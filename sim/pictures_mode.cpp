// Headless: play the flight frame by frame and write the pictures asked for.
#include "sim/contact_sheet.h"
#include "sim/excerpt.h"
#include "sim/headless.h"
#include "sim/modes.h"
#include "sim/scene.h"
#include "sim/stop_signals.h"

#include <GL/gl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>

namespace sim {

namespace {

namespace fs = std::filesystem;

constexpr int panelMargin = 8;
constexpr int sheetColumns = 4;
constexpr int sheetShrink = 2;
// The pictures a contact sheet holds while the flight runs: 170 moments of a 1024 x 768 screen at
// half size. A profile of 16 MB may name a million marks.
constexpr size_t largestSheetBytes = size_t(128) << 20;
// Frames Mesa may queue unfinished (BENCHMARKS.md).
constexpr long unseenFramesPerFinish = 8;

struct Capture {
    std::string path;    // empty: for the sheet only
    std::string caption; // the sheet's caption; empty: not on the sheet
    bool cropToPanel = false;
};

// The longest file name made of a caption, short of the 255 bytes a file system allows.
constexpr size_t longestSlug = 64;

std::string slug(const std::string& caption) {
    std::string result;
    for (char c : caption) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!result.empty() && result.back() != '-') {
            result += '-';
        }
        if (result.size() >= longestSlug) {
            break;
        }
    }
    while (!result.empty() && result.back() == '-') {
        result.pop_back();
    }
    return result;
}

// The moments a flight draws, in time order: its simulated frames, the frames written for an
// animation and the pictures. Frames are counted, not listed, so a flight of any length and rate
// takes the same memory. The moments end with the last picture unless frames are written to the
// end of the flight: after it, nothing could be seen of the frames.
class Timeline {
public:
    Timeline(double end, double fps, double framesFps) : end(end), fps(fps), framesFps(framesFps) {}

    void addCapture(double time, Capture capture) { captures[time].push_back(std::move(capture)); }

    // The pictures still to come leave the sheet: those for it alone are dropped.
    void leaveOffTheSheet() {
        for (auto moment = captures.begin(); moment != captures.end();) {
            std::vector<Capture>& due = moment->second;
            std::erase_if(due, [](const Capture& capture) { return capture.path.empty(); });
            for (Capture& capture : due) {
                capture.caption.clear();
            }
            moment = due.empty() ? captures.erase(moment) : std::next(moment);
        }
    }

    // The next moment; false after the last. frame: a frame for the animation is due.
    bool next(double& time, std::vector<Capture>& due, bool& frame) {
        const double infinity = std::numeric_limits<double>::infinity();
        if (captures.empty() && framesFps == 0) {
            return false;
        }
        double simulated = static_cast<double>(simulatedFrames) / fps;
        double written = framesFps > 0 ? static_cast<double>(writtenFrames) / framesFps : infinity;
        auto capture = captures.begin();
        time =
            std::min({simulated <= end ? simulated : infinity, written <= end ? written : infinity,
                      capture != captures.end() ? capture->first : infinity});
        if (time == infinity) {
            return false;
        }
        simulatedFrames += simulated == time;
        frame = written == time;
        writtenFrames += frame;
        due.clear();
        if (capture != captures.end() && capture->first == time) {
            due = std::move(capture->second);
            captures.erase(capture);
        }
        return true;
    }

private:
    double end;
    double fps;
    double framesFps; // 0: no frames written
    long simulatedFrames = 0;
    long writtenFrames = 0;
    std::map<double, std::vector<Capture>> captures;
};

std::string seconds(double time) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", time);
    return text;
}

Image cropToPanel(const Image& screen, const Flight& flight, double time, bool quiet) {
    std::optional<simhost::Geometry> g = flight.panelGeometry();
    if (!g || (g->left == 1 && g->right == 1)) {
        if (!quiet) {
            std::fprintf(stderr,
                         "lumora-sim: at %g s the panel is hidden; the picture shows "
                         "the whole screen\n",
                         time);
        }
        return screen;
    }
    return crop(screen, g->left - panelMargin, screen.height - g->top - panelMargin,
                g->right - g->left + 2 * panelMargin, g->top - g->bottom + 2 * panelMargin);
}

bool makeFolder(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "lumora-sim: cannot make the folder %s: %s\n",
                     pathExcerpt(folder).c_str(), error.message().c_str());
        return false;
    }
    return true;
}

} // namespace

int runPictures(const Options& options, const Profile& profile) {
    bool sheet = !options.sheetPath.empty() || options.moments.empty();
    std::string sheetPath = options.sheetPath.empty()
                                ? (fs::path(options.outDir) / "contact-sheet.png").string()
                                : options.sheetPath;
    double end = profile.endTime;
    for (double moment : options.moments) {
        end = std::max(end, moment);
    }
    Timeline timeline(end, options.fps, options.framesDir.empty() ? 0 : options.framesFps);
    for (double moment : options.moments) {
        std::string path =
            options.outFile.empty()
                ? (fs::path(options.outDir) / ("at-" + seconds(moment) + "s.png")).string()
                : options.outFile;
        timeline.addCapture(moment, {path, "", options.crop == Crop::Panel});
    }
    std::vector<Mark> marks = profile.marks;
    if (sheet && marks.empty()) {
        marks.push_back({profile.endTime, "End of the flight"});
    }
    if (sheet) {
        int number = 0;
        for (const Mark& mark : marks) {
            char prefix[16];
            std::snprintf(prefix, sizeof prefix, "%02d-", ++number);
            std::string path =
                options.moments.empty()
                    ? (fs::path(options.outDir) / (prefix + slug(mark.caption) + ".png")).string()
                    : "";
            timeline.addCapture(mark.time, {path, seconds(mark.time) + " s   " + mark.caption,
                                            options.crop == Crop::Panel});
        }
    }

    if ((options.outFile.empty() || sheet) && !makeFolder(options.outDir)) {
        return exitEnvironment;
    }
    if (!options.framesDir.empty() && !makeFolder(options.framesDir)) {
        return exitEnvironment;
    }

    std::string error;
    HeadlessScreen screen;
    if (!screen.open(profile.screenWidth, profile.screenHeight, error)) {
        std::fprintf(stderr, "lumora-sim: no headless OpenGL: %s\n", error.c_str());
        return exitEnvironment;
    }
    Flight flight(profile);
    if (!flight.start(flightOptions(options), error)) {
        std::fprintf(stderr, "lumora-sim: %s\n", error.c_str());
        return exitEnvironment;
    }
    if (!flight.checkCommands(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return exitBadInput;
    }
    if (!options.quiet) {
        std::printf("lumora-sim: %s on %s, %d x %d, %g s of %s\n",
                    flight.moduleDescription().c_str(), screen.describe().c_str(),
                    profile.screenWidth, profile.screenHeight, end,
                    pathExcerpt(profile.file).c_str());
        std::fflush(stdout);
    }

    std::vector<SheetCell> cells;
    size_t sheetBytes = 0;
    bool sheetFull = false;
    int written = 0;
    int frameNumber = 0;
    long moments = 0;
    long drawn = 0;
    double time = 0;
    double lastTime = 0;
    std::vector<Capture> captures;
    bool frame = false;
    while (timeline.next(time, captures, frame)) {
        if (stopSignal() != 0) {
            return stoppedStatus();
        }
        flight.advanceTo(time);
        lastTime = time;
        // The plug-in draws every frame, as in the simulator; only a frame whose pixels are kept
        // is rasterised.
        const bool seen = frame || !captures.empty();
        if (!seen) {
            glEnable(GL_RASTERIZER_DISCARD);
        }
        flight.drawFrame();
        if (!seen) {
            glDisable(GL_RASTERIZER_DISCARD);
        }
        // Done when the renderer is, as at a buffer swap: otherwise Mesa queues every frame
        // that is never read, hundreds of megabytes in a long flight. A frame not seen waits for
        // the next finish, one in every few: each wakes the renderer's threads, and a finish
        // after every frame took most of a run's time.
        ++moments;
        if (seen || moments % unseenFramesPerFinish == 0) {
            glFinish();
        }
        if (!seen) {
            continue;
        }
        ++drawn;
        Image picture = readScreen(profile.screenWidth, profile.screenHeight);
        for (const Capture& capture : captures) {
            Image shown =
                capture.cropToPanel ? cropToPanel(picture, flight, time, options.quiet) : picture;
            if (!capture.caption.empty() && !sheetFull) {
                // A panel crop goes on the sheet at full size, to be read as the pilot reads it.
                SheetCell cell{capture.cropToPanel ? shown : shrink(picture, sheetShrink),
                               capture.caption};
                sheetBytes += cell.picture.pixels.size() * sizeof(Rgba);
                sheetFull = sheetBytes > largestSheetBytes && !cells.empty();
                if (sheetFull) {
                    std::fprintf(stderr,
                                 "lumora-sim: the contact sheet is full (it holds %zu MB of "
                                 "pictures): it ends with mark %zu of %zu\n",
                                 largestSheetBytes >> 20, cells.size(), marks.size());
                    timeline.leaveOffTheSheet();
                } else {
                    cells.push_back(std::move(cell));
                }
            }
            if (capture.path.empty()) {
                continue;
            }
            if (!writePng(capture.path, shown, error)) {
                std::fprintf(stderr, "lumora-sim: %s\n", error.c_str());
                return exitEnvironment;
            }
            ++written;
        }
        if (frame) {
            char name[32];
            std::snprintf(name, sizeof name, "frame-%05d.png", frameNumber++);
            if (!writePng((fs::path(options.framesDir) / name).string(), picture, error)) {
                std::fprintf(stderr, "lumora-sim: %s\n", error.c_str());
                return exitEnvironment;
            }
        }
    }
    flight.stop();

    if (sheet) {
        std::string title = "Lumora in lumora-sim: " + profile.file;
        if (!writeContactSheet(sheetPath, title, cells, sheetColumns, error)) {
            std::fprintf(stderr, "lumora-sim: %s\n", error.c_str());
            return exitEnvironment;
        }
    }
    if (!options.quiet) {
        std::printf("lumora-sim: %ld frames of the plug-in to %g s, %ld drawn\n", moments, lastTime,
                    drawn);
        if (written > 0) {
            std::printf(
                "lumora-sim: wrote %d picture%s to %s\n", written, written == 1 ? "" : "s",
                pathExcerpt(fs::absolute(options.outFile.empty() ? options.outDir : options.outFile)
                                .string())
                    .c_str());
        }
        if (sheet) {
            std::printf("lumora-sim: contact sheet: %s\n",
                        pathExcerpt(fs::absolute(sheetPath).string()).c_str());
        }
        if (frameNumber > 0) {
            std::printf(
                "lumora-sim: %d frames in %s (an animation: convert -delay %g %s/frame-*.png "
                "flight.gif)\n",
                frameNumber, pathExcerpt(fs::absolute(options.framesDir).string()).c_str(),
                100.0 / options.framesFps, pathExcerpt(options.framesDir).c_str());
        }
    }
    return exitDone;
}

} // namespace sim
