// lumora-sim's command line: what a run writes, and the message and exit status of each failure.
#include "sim/image.h"
#include "sim/tests/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
    std::ofstream(path) << text;
    return path;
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
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message; // a line the output holds
    };
    const Case cases[] = {
        {{"--frob"}, 1, "lumora-sim: unknown option \"--frob\" (see --help)"},
        {{"--at"}, 1, "lumora-sim: --at needs a value"},
        {{"--at", "soon"}, 1, "lumora-sim: --at takes a number of at least 0, not \"soon\""},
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
         "lumora-sim: cannot write " + (work / "no/such/dir/x.png").string()},
    };
    for (const Case& c : cases) {
        test::Finished run = runSim(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.front() << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message + "\n"), std::string::npos)
            << "expected \"" << c.message << "\" in:\n"
            << run.output;
    }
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
