// lumora-sim's command line: what a run writes, and the message and exit status of each failure.
#include "sim/image.h"
#include "sim/tests/process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>

namespace sim {
namespace {

namespace fs = std::filesystem;

const fs::path work = LUMORA_CLI_OUT;

test::Finished runSim(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), LUMORA_SIM_EXE);
    return test::runProgram(arguments);
}

fs::path writeFile(const std::string& name, const std::string& text) {
    fs::create_directories(work);
    fs::path path = work / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// A fresh, empty folder under the test's work folder.
fs::path freshFolder(const std::string& name) {
    fs::path folder = work / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

TEST(CliTest, TheDefaultFlightWritesItsContactSheetAndOnePicturePerMark) {
    fs::path out = work / "default";
    fs::remove_all(out);
    test::Finished run =
        runSim({"--quiet", "--xplane", LUMORA_SIM_XPLANE, "--fps", "2", "--out-dir", out.string()});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");

    int pictures = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
        pictures += entry.path().filename() != "contact-sheet.png";
    }
    EXPECT_EQ(pictures, 23);
    Image first;
    std::string error;
    ASSERT_TRUE(readPng((out / "01-splash-over-the-parked-aircraft.png").string(), first, error))
        << error;
    EXPECT_EQ(first.width, 1024);
    EXPECT_EQ(first.height, 768);
    Image sheet;
    ASSERT_TRUE(readPng((out / "contact-sheet.png").string(), sheet, error)) << error;
    EXPECT_GT(sheet.width, 4 * 512);
}

TEST(CliTest, EachFailureSaysWhatAndExitsNonZero) {
    fs::path badProfile = writeFile("bad.csv", "time,sim/flightmodel/misc/slip\n0,1\n1,abc\n");
    fs::path badCommand = writeFile("command.csv", "command,1,sim/view/lumora_nothing\n");
    fs::path noAtlas = work / "empty-simulator";
    fs::create_directories(noAtlas);
    fs::path withNul = writeFile("nul.csv", std::string("time,sim/flightmodel/misc/slip\n0,1\0"
                                                        "2\n",
                                                        38));
    fs::path huge = writeFile("huge.csv", std::string((16 << 20) + 1, '#'));
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message; // a line the output holds
    };
    const Case cases[] = {
        {{"--frob"}, 1, "lumora-sim: unknown option \"--frob\" (see --help)"},
        {{"--at"}, 1, "lumora-sim: --at needs a value"},
        {{"--at", "soon"}, 1, "lumora-sim: --at takes a number from 0 to 3600, not \"soon\""},
        {{"--at", "1", "--at", "2", "--out", "x.png"},
         1,
         "lumora-sim: --out names the picture of exactly one --at"},
        {{"--profile", (work / "missing.csv").string()},
         1,
         "lumora-sim: cannot read the profile " + (work / "missing.csv").string()},
        {{"--profile", badProfile.string()},
         1,
         badProfile.string() + ":3:3: error: \"abc\" is not a number"},
        {{"--profile", badCommand.string(), "--xplane", LUMORA_SIM_XPLANE, "--at", "2", "--out",
          (work / "x.png").string()},
         1,
         badCommand.string() + ":1:11: error: the plug-in created no command "
                               "\"sim/view/lumora_nothing\""},
        {{"--module", (work / "none.xpl").string(), "--at", "1"},
         2,
         "lumora-sim: no plug-in module at " + (work / "none.xpl").string() +
             " (build the Lumora target, or name one with --module)"},
        {{"--xplane", noAtlas.string(), "--at", "1", "--out", (work / "x.png").string()},
         2,
         "lumora-sim: the plug-in could not read its atlas " +
             (noAtlas / "Resources/Plugins/Lumora.tga").string() +
             " (build the lumora_atlas target, or name another simulator folder with --xplane)"},
        {{"--xplane", LUMORA_SIM_XPLANE, "--at", "1", "--out",
          (work / "no/such/dir/x.png").string()},
         2,
         "lumora-sim: cannot write " + (work / "no/such/dir/x.png").string() +
             ": No such file or directory"},
        {{"--fps", "1e6"}, 1, "lumora-sim: --fps takes a number from 1 to 1000, not \"1e6\""},
        {{"--connect", "127.0.0.1"},
         1,
         "lumora-sim: --connect shows the panel live in a window: add --window"},
        {{"--window", "--listen-flightgear", "0", "--profile", badProfile.string()},
         1,
         "lumora-sim: --listen-flightgear takes its values live, not from --profile"},
        {{"--window", "--connect", "127.0.0.1:70000"},
         1,
         "lumora-sim: a UDP port is a whole number from 1 to 65535, not \"70000\""},
        {{"--window", "--connect", "[::1"},
         1,
         "lumora-sim: --connect takes HOST[:PORT], not \"[::1\""},
        {{"--window", "--connect", "127.0.0.1:"},
         1,
         "lumora-sim: a UDP port is a whole number from 1 to 65535, not \"\""},
        {{"--window", "--connect", ":49000"},
         1,
         "lumora-sim: --connect takes HOST[:PORT], not \":49000\""},
        {{"--window", "--listen-flightgear", "-1"},
         1,
         "lumora-sim: a UDP port is a whole number from 0 to 65535, not \"-1\""},
        // Two ways of running, or two live sources, contradict.
        {{"--window", "--listen-flightgear", "5505", "--connect", "127.0.0.1"},
         1,
         "lumora-sim: --listen-flightgear and --connect contradict: give one of them"},
        {{"--window", "--connect", "127.0.0.1", "--connect", "127.0.0.2"},
         1,
         "lumora-sim: --connect is given twice: the panel shows one live source"},
        {{"--bench", "--window"},
         1,
         "lumora-sim: --bench and --window contradict: give one of them"},
        {{"--check", "--print-profile"},
         1,
         "lumora-sim: --check and --print-profile contradict: give one of them"},
        {{"--window", "--from", "127.0.0.1"},
         1,
         "lumora-sim: --from names the sender for --listen-flightgear"},
        {{"--window", "--listen-flightgear", "0.0.0.0:"},
         1,
         "lumora-sim: a UDP port is a whole number from 0 to 65535, not \"\""},
        {{"--window", "--listen-flightgear", "[::1]"},
         1,
         "lumora-sim: --listen-flightgear takes [ADDRESS:]PORT, not \"[::1]\""},
        {{"--frames-fps", "1001"},
         1,
         "lumora-sim: --frames-fps takes a number from 0.1 to 1000, not \"1001\""},
        {{"--window", "--start", "1e9"},
         1,
         "lumora-sim: --start takes a number from 0 to 3600, not \"1e9\""},
        {{"--window", "--speed", "1e300"},
         1,
         "lumora-sim: --speed takes a number from 0.01 to 100, not \"1e300\""},
        {{"--at", "3601"}, 1, "lumora-sim: --at takes a number from 0 to 3600, not \"3601\""},
        {{"--at", "1", "--out", ""}, 1, "lumora-sim: --out needs a value, not an empty one"},
        {{"--profile", ""}, 1, "lumora-sim: --profile needs a value, not an empty one"},
        {{"--profile", work.string()},
         1,
         "lumora-sim: the profile " + work.string() + " is a folder, not a file"},
        {{"--profile", huge.string()},
         1,
         "lumora-sim: the profile " + huge.string() + " is larger than 16 MB"},
        {{"--profile", withNul.string()},
         1,
         withNul.string() + ":2:3: error: \"1\\x002\" is not a number"},
        {{std::string("--\x01\xff") + std::string(200, 'x')},
         1,
         "lumora-sim: unknown option \"--\\x01\\xff" + std::string(68, 'x') +
             "...\" (204 bytes) (see --help)"},
        // Paths: whole and printable up to 255 bytes, longer ones by their ends; a name the system
        // refuses is the user's input, not a fault of the previewer's (exit 3).
        {{"--profile", (work / "a\nb.csv").string()},
         1,
         "lumora-sim: cannot read the profile " + (work / "a\\x0ab.csv").string()},
        {{"--profile", std::string(100000, 'p')},
         1,
         "lumora-sim: cannot read the profile " + std::string(100, 'p') + "..." +
             std::string(100, 'p') + " (100000 bytes)"},
        {{"--module", std::string(100000, 'm'), "--at", "1"},
         2,
         "lumora-sim: no plug-in module at " + std::string(100, 'm') + "..." +
             std::string(100, 'm') + " (100000 bytes): File name too long"},
        {{"--xplane", std::string(100000, 'x'), "--at", "1"},
         2,
         "lumora-sim: no simulator folder at " + std::string(100, 'x') + "..." +
             std::string(100, 'x') + " (100000 bytes): File name too long"},
        {{"--out-dir", std::string(100000, 'd'), "--at", "1"},
         2,
         "lumora-sim: cannot make the folder " + std::string(100, 'd') + "..." +
             std::string(100, 'd') + " (100000 bytes): File name too long"},
        {{"--bench", "2.5"},
         1,
         "lumora-sim: --bench takes a whole number of frames from 1 to 1000000, not \"2.5\""},
    };
    for (const Case& c : cases) {
        test::Finished run = runSim(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.front() << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message + "\n"), std::string::npos)
            << "expected \"" << c.message << "\" in:\n"
            << run.output;
    }
}

// --check reads a profile and says what it holds, its length as the profile writes times.
TEST(CliTest, CheckSaysWhatAProfileHolds) {
    fs::path profile = writeFile("check.csv", "time,sim/flightmodel/misc/slip\n0,1\n1257.5,2\n"
                                              "mark,3,A moment\n");
    test::Finished run = runSim({"--check", "--profile", profile.string()});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, profile.string() + ": 1 tracks, 0 events, 1 marks, 1257.5 s\n");
}

// The loader maps a module's segments from the file: one past its end would end the previewer with
// SIGBUS, so a module cut short is refused before it is loaded.
TEST(CliTest, AModuleCutShortIsRefusedBeforeLoading) {
    std::ifstream in(LUMORA_SIM_MODULE, std::ios::binary);
    std::string module((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(module.size(), 45000u);
    for (size_t size : {10, 100, 1000, 4096, 20000, 45000}) {
        fs::path cut = writeFile("cut-" + std::to_string(size) + ".xpl", module.substr(0, size));
        test::Finished run = runSim({"--module", cut.string(), "--at", "1"});
        EXPECT_EQ(run.status, 2) << size << " bytes\n" << run.output;
        std::string expected = "lumora-sim: " + cut.string() + ": cannot load: file cut short (" +
                               std::to_string(size) + " bytes; its loadable segments need ";
        EXPECT_NE(run.output.find(expected), std::string::npos) << run.output;
    }
}

// A caption far longer than a file name may be still names its picture, shortened.
TEST(CliTest, ALongCaptionNamesItsPictureShortened) {
    fs::path out = freshFolder("long-caption");
    std::string caption(300, 'a');
    fs::path profile = writeFile("long-caption.csv", "mark,1," + caption + "\n");
    test::Finished run = runSim({"--quiet", "--xplane", LUMORA_SIM_XPLANE, "--fps", "2",
                                 "--profile", profile.string(), "--out-dir", out.string()});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::is_regular_file(out / ("01-" + std::string(64, 'a') + ".png")));
    EXPECT_TRUE(fs::is_regular_file(out / "contact-sheet.png"));
}

std::string listing(const fs::path& folder) {
    std::string names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names += " " + entry.path().filename().string();
    }
    return names;
}

// The temporary folder holding the previewer's zenity goes on every way out: done, a failure
// after the plug-in started, a failure before, and a kill.
TEST(CliTest, NoTemporaryFolderIsLeftBehind) {
    fs::path temporary = freshFolder("tmp");
    fs::path badCommand = writeFile("command.csv", "command,1,sim/view/lumora_nothing\n");
    fs::path brief = writeFile("brief.csv", "mark,1,One second\n");
    const std::vector<std::string> runs[] = {
        {"--profile", brief.string(), "--xplane", LUMORA_SIM_XPLANE, "--out-dir",
         (work / "tmp-run").string()},
        {"--profile", badCommand.string(), "--xplane", LUMORA_SIM_XPLANE, "--at", "1"},
        {"--profile", brief.string(), "--xplane", (work / "empty-simulator").string()},
        {"--profile", brief.string(), "--xplane", LUMORA_SIM_XPLANE, "--at", "1", "--out",
         (work / "no/such/x.png").string()},
    };
    const std::string environment = "TMPDIR=" + temporary.string();
    fs::create_directories(work / "empty-simulator");
    for (const std::vector<std::string>& arguments : runs) {
        std::vector<std::string> command{LUMORA_SIM_EXE};
        command.insert(command.end(), arguments.begin(), arguments.end());
        test::runProgram(command, {environment});
        EXPECT_TRUE(fs::is_empty(temporary))
            << "after " << arguments.at(3) << ":" << listing(temporary);
    }

    // An hour's flight, stopped as Ctrl-C, a kill or a closed pipe would once it is under way.
    fs::path hour = writeFile("hour.csv", "time,sim/flightmodel/misc/slip\n0,0\n3600,1\n");
    for (int number : {SIGINT, SIGTERM, SIGPIPE}) {
        test::Child child;
        ASSERT_TRUE(
            child.start({LUMORA_SIM_EXE, "--profile", hour.string(), "--xplane", LUMORA_SIM_XPLANE,
                         "--at", "3600", "--out", (work / "hour.png").string()},
                        {environment}));
        ASSERT_TRUE(child.readLine(30000)) << "the flight did not start";
        EXPECT_FALSE(fs::is_empty(temporary));
        child.signal(number);
        EXPECT_EQ(child.wait(30000), 128 + number);
        EXPECT_TRUE(fs::is_empty(temporary)) << "after signal " << number;
    }
}

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A frame no picture keeps is not rasterised, though the plug-in draws it as in the simulator:
// the pictures are the same bytes as when every frame is rasterised (here for the animation, at
// the same rate), through the splash, a command, a drag and a moment between two frames.
TEST(CliTest, OnlyTheFramesKeptAreRasterisedAndThePicturesAreTheSame) {
    fs::path profile =
        writeFile("kept.csv", "screen,640,400\n"
                              "time,sim/cockpit2/gauges/indicators/airspeed_kts_pilot,"
                              "sim/flightmodel/position/phi\n"
                              "0,0,0\n"
                              "12,120,-20\n"
                              "command,3,sim/view/lumora_select\n"
                              "mouse,4,down,100,100\n"
                              "mouse,4.5,drag,160,130\n"
                              "mouse,5,up,160,130\n"
                              "mark,0.5,Splash\n"
                              "mark,6.05,Dragged Glass\n"
                              "mark,12,Past the splash\n");
    auto play = [&](const std::string& name, std::vector<std::string> extra) {
        fs::path out = freshFolder(name);
        std::vector<std::string> arguments{"--xplane",       LUMORA_SIM_XPLANE, "--profile",
                                           profile.string(), "--fps",           "10",
                                           "--out-dir",      out.string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        test::Finished run = runSim(arguments);
        EXPECT_EQ(run.status, 0) << run.output;
        return std::make_pair(out, run.output);
    };
    auto [every, everyOutput] =
        play("kept-every", {"--frames", (work / "kept-frames").string(), "--frames-fps", "10"});
    auto [kept, keptOutput] = play("kept-only", {});
    // 121 frames of 0.1 s and the moment at 6.05 s.
    EXPECT_NE(everyOutput.find("lumora-sim: 122 frames of the plug-in to 12 s, 122 drawn\n"),
              std::string::npos)
        << everyOutput;
    EXPECT_NE(keptOutput.find("lumora-sim: 122 frames of the plug-in to 12 s, 3 drawn\n"),
              std::string::npos)
        << keptOutput;
    for (const char* picture :
         {"01-splash.png", "02-dragged-glass.png", "03-past-the-splash.png", "contact-sheet.png"}) {
        std::string expected = fileBytes(every / picture);
        EXPECT_FALSE(expected.empty()) << picture;
        EXPECT_TRUE(expected == fileBytes(kept / picture)) << picture << " differs";
    }
}

// Nothing can be seen after the last picture: an hour's flight with a picture at 1 s stops there.
TEST(CliTest, TheFlightStopsAfterItsLastPicture) {
    fs::path hour = writeFile("hour-long.csv", "time,sim/flightmodel/misc/slip\n0,0\n3600,1\n");
    test::Finished run = runSim({"--xplane", LUMORA_SIM_XPLANE, "--profile", hour.string(), "--at",
                                 "1", "--out", (work / "first-second.png").string()});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("lumora-sim: 31 frames of the plug-in to 1 s, 1 drawn\n"),
              std::string::npos)
        << run.output;
    Image picture;
    std::string error;
    EXPECT_TRUE(readPng((work / "first-second.png").string(), picture, error)) << error;
}

// Every file in the folder is a whole picture, and nothing else is there.
void expectOnlyWholePictures(const fs::path& folder) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_directory()) {
            continue;
        }
        Image picture;
        std::string error;
        EXPECT_TRUE(readPng(entry.path().string(), picture, error))
            << entry.path() << " is not a whole picture: " << error;
    }
}

// A disk that fills up mid-picture (here a file-size limit of 16 KiB, set once the flight is
// under way, past the module's copy): the run says why and exits 2, and leaves no file cut short
// under a picture's name, nor the temporary one it was written as.
TEST(CliTest, AFullDiskLeavesNoPictureBehind) {
    fs::path profile = writeFile("full-disk.csv", "view,299,1026\n"
                                                  "mark,100,Panel\n"
                                                  "mark,200,Panel again\n"
                                                  "mark,300,Hidden\n");
    fs::path out = freshFolder("full-disk");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        fs::path failing; // the file refused
    };
    // The picture at 300 s shows the scene alone (a few kilobytes): only the sheet is refused.
    const Case cases[] = {
        {"--out", {"--at", "100", "--out", (out / "at-100.png").string()}, out / "at-100.png"},
        {"--out-dir", {"--out-dir", (out / "pictures").string()}, out / "pictures/01-panel.png"},
        {"--sheet",
         {"--at", "300", "--out-dir", (out / "sheet").string(), "--sheet",
          (out / "sheet/sheet.png").string()},
         out / "sheet/sheet.png"},
        {"--frames",
         {"--at", "300", "--out-dir", (out / "at").string(), "--frames", (out / "frames").string()},
         fs::path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> command{
            "/bin/sh",         "-c",        "exec \"$0\" \"$@\" 2>&1", LUMORA_SIM_EXE, "--xplane",
            LUMORA_SIM_XPLANE, "--profile", profile.string()};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        test::Child child;
        ASSERT_TRUE(child.start(command));
        std::optional<std::string> first = child.readLine(60000);
        ASSERT_TRUE(first) << "the flight did not start";
        const rlimit sixteenKiB{16384, 16384};
        ASSERT_EQ(prlimit(child.processId(), RLIMIT_FSIZE, &sixteenKiB, nullptr), 0);
        std::string output = *first + "\n";
        while (std::optional<std::string> line = child.readLine(60000)) {
            output += *line + "\n";
        }
        EXPECT_EQ(child.wait(60000), 2) << output;
        EXPECT_NE(output.find(": File too large\n"), std::string::npos) << output;
        if (!c.failing.empty()) {
            EXPECT_NE(output.find("lumora-sim: cannot write " + c.failing.string() +
                                  ": File too large\n"),
                      std::string::npos)
                << output;
            EXPECT_FALSE(fs::exists(c.failing));
        }
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(out)) {
        if (entry.is_directory()) {
            expectOnlyWholePictures(entry.path());
        }
    }
    expectOnlyWholePictures(out);
}

// Under AddressSanitizer freed blocks are held in a quarantine that grows with a run's
// allocations: the environment entry for a run whose peak memory is measured.
std::string noQuarantine() {
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    return "ASAN_OPTIONS=" + std::string(sanitizer ? sanitizer : "") + ":quarantine_size_mb=0";
}

// The contact sheet holds its pictures until the end of the flight, so it takes only as many as
// fit in 128 MB (170 at half of 1024 x 768) and says so; the sheet itself is written a row at a
// time. (It used to take every mark and hold the sheet whole too: 429 MB at the peak for 200.)
TEST(CliTest, ASheetOfManyMarksStaysBounded) {
    auto sheetOf = [&](int marks) {
        std::string text;
        for (int k = 1; k <= marks; ++k) {
            text += "mark," + std::to_string(k) + ",Moment " + std::to_string(k) + "\n";
        }
        fs::path profile = writeFile("marks-" + std::to_string(marks) + ".csv", text);
        fs::path sheet = work / ("sheet-of-" + std::to_string(marks) + ".png");
        fs::remove(sheet);
        test::Finished run =
            test::runProgram({LUMORA_SIM_EXE, "--quiet", "--xplane", LUMORA_SIM_XPLANE, "--profile",
                              profile.string(), "--fps", "1", "--at", "0", "--out",
                              (work / "sheet-at-0.png").string(), "--sheet", sheet.string()},
                             {noQuarantine()});
        EXPECT_EQ(run.status, 0) << run.output;
        Image picture;
        std::string error;
        EXPECT_TRUE(readPng(sheet.string(), picture, error)) << error;
        return std::make_tuple(run, picture.width, picture.height);
    };
    auto [one, oneWidth, oneHeight] = sheetOf(1);
    auto [many, manyWidth, manyHeight] = sheetOf(200);
    EXPECT_EQ(one.output, "");
    EXPECT_EQ(many.output, "lumora-sim: the contact sheet is full (it holds 128 MB of pictures): "
                           "it ends with mark 170 of 200\n");
    // Four columns of 512 x 384 and their margins; 43 rows, each with its caption.
    EXPECT_EQ(manyWidth, 12 + 4 * (512 + 12));
    EXPECT_EQ(manyHeight, 40 + 43 * (384 + 22 + 12) + 12);
    EXPECT_LT(many.peakResidentKb - one.peakResidentKb, 160 * 1024)
        << "peaks of " << one.peakResidentKb << " and " << many.peakResidentKb << " kB";
}

// Mesa keeps a frame that is never read until the renderer finishes it: a flight ten times longer
// must not take more memory.
TEST(CliTest, FramesAreNotKept) {
    auto peakOf = [&](const std::string& seconds) {
        fs::path profile = writeFile("length-" + seconds + ".csv",
                                     "time,sim/cockpit2/gauges/indicators/airspeed_kts_pilot\n"
                                     "0,0\n" +
                                         seconds + ",160\n");
        // The picture at the end: the whole flight is played.
        test::Finished run =
            test::runProgram({LUMORA_SIM_EXE, "--quiet", "--xplane", LUMORA_SIM_XPLANE, "--profile",
                              profile.string(), "--fps", "30", "--at", seconds, "--out",
                              (work / "length.png").string()},
                             {noQuarantine()});
        EXPECT_EQ(run.status, 0) << run.output;
        return run.peakResidentKb;
    };
    long shortFlight = peakOf("4");
    long longFlight = peakOf("40");
    EXPECT_LT(longFlight - shortFlight, 40 * 1024)
        << "peaks of " << shortFlight << " and " << longFlight << " kB";
}

// Mesa takes textures of at most 16384 pixels a side. An atlas one pixel wider (8 MB of run
// packets, 805 MB of pixels) is refused from its header: the run takes no more memory than one
// that finds no atlas at all.
TEST(CliTest, AnAtlasWiderThanTheDriverTakesIsRefusedBeforeItIsRead) {
    const fs::path big = freshFolder("atlas-16385");
    fs::create_directories(big / "Resources/Plugins");
    {
        std::ofstream atlas(big / "Resources/Plugins/Lumora.tga", std::ios::binary);
        const unsigned char header[18] = {0, 0, 10, 0,    0,    0,    0,    0,  0,
                                          0, 0, 0,  0x01, 0x40, 0x00, 0x40, 24, 0}; // 16385 x 16384
        atlas.write(reinterpret_cast<const char*>(header), sizeof header);
        // 16385 x 16384 pixels in runs of 128: a header byte and one pixel each.
        const std::string run("\xff\x10\x20\x30", 4);
        std::string runs;
        for (int k = 0; k < 16385 * 16384 / 128; ++k) {
            runs += run;
        }
        atlas << runs;
    }
    fs::path none = work / "empty-simulator";
    fs::create_directories(none);
    auto run = [&](const fs::path& simulator) {
        return runSim({"--xplane", simulator.string(), "--at", "0", "--out",
                       (work / "atlas-16385.png").string()});
    };
    test::Finished refused = run(big);
    EXPECT_EQ(refused.status, 2) << refused.output;
    EXPECT_NE(refused.output.find(
                  "lumora-sim: the plug-in alerts: ERROR: Texture too large for the graphics "
                  "driver\n"),
              std::string::npos)
        << refused.output;
    test::Finished missing = run(none);
    EXPECT_EQ(missing.status, 2) << missing.output;
    EXPECT_LT(refused.peakResidentKb - missing.peakResidentKb, 50 * 1024)
        << "peaks of " << refused.peakResidentKb << " and " << missing.peakResidentKb << " kB";
}

TEST(CliTest, TheAtlasAlertGoesToTheTerminalWithoutWaiting) {
    fs::path noAtlas = work / "empty-simulator";
    fs::create_directories(noAtlas);
    test::Finished run = runSim({"--xplane", noAtlas.string(), "--at", "1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(
        run.output.find("lumora-sim: the plug-in alerts: ERROR: Could not open texture file\n"),
        std::string::npos)
        << run.output;
}

} // namespace
} // namespace sim
