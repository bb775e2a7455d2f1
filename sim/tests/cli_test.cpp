// lumora-sim's command line: what a run writes, and the message and exit status of each failure.
#include "sim/image.h"
#include "sim/tests/process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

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

    // An hour's flight, stopped as Ctrl-C or a kill would once it is under way.
    fs::path hour = writeFile("hour.csv", "time,sim/flightmodel/misc/slip\n0,0\n3600,1\n");
    for (int number : {SIGINT, SIGTERM}) {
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

// Mesa keeps a frame that is never read until the renderer finishes it: a flight ten times longer
// must not take more memory.
TEST(CliTest, FramesAreNotKept) {
    // Under AddressSanitizer freed blocks are held in a quarantine that would grow instead.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string noQuarantine =
        "ASAN_OPTIONS=" + std::string(sanitizer ? sanitizer : "") + ":quarantine_size_mb=0";
    auto peakOf = [&](const std::string& seconds) {
        fs::path profile = writeFile("length-" + seconds + ".csv",
                                     "time,sim/cockpit2/gauges/indicators/airspeed_kts_pilot\n"
                                     "0,0\n" +
                                         seconds + ",160\n");
        test::Finished run = test::runProgram(
            {LUMORA_SIM_EXE, "--quiet", "--xplane", LUMORA_SIM_XPLANE, "--profile",
             profile.string(), "--fps", "30", "--at", "1", "--out", (work / "length.png").string()},
            {noQuarantine});
        EXPECT_EQ(run.status, 0) << run.output;
        return run.peakResidentKb;
    };
    long shortFlight = peakOf("4");
    long longFlight = peakOf("40");
    EXPECT_LT(longFlight - shortFlight, 40 * 1024)
        << "peaks of " << shortFlight << " and " << longFlight << " kB";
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
