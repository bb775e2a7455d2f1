// lumora-flightgear-profile: a FlightGear recording of our generic protocol, as a lumora-sim
// profile.
#include "sim/flightgear_profile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// The raw string prints exactly as laid out here, and puts adds the final newline.
void printUsage() {
    std::puts(R"(Usage: lumora-flightgear-profile [options] RECORDING PROFILE

Turns a FlightGear recording made with sim/flightgear/Protocol/lumora.xml into a lumora-sim
profile of the simulator's datarefs.

  --from SECONDS    the recording's time that becomes the profile's 0 (default its first)
  --to SECONDS      leave out what the recording holds after this time
  --marks FILE      moments to name: lines of TIME,CAPTION in the recording's time
  --header TEXT     a comment line put first (repeatable)

Exit status: 0 written; 1 a bad command line, recording or marks file; 2 a file that cannot be
read or written.)");
}

// The number must fill the whole text: from_chars stops at the first character it can't use, so
// "12s" leaves end short of the text's end and fails. It skips no leading space and takes no plus
// sign. It does accept "nan" and "inf", which isfinite then turns away.
bool parseSeconds(std::string_view text, double& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value) &&
           value >= 0 && value <= 1e6;
}

// A regular file's contents; a folder or a missing file cannot be read.
bool readFile(const std::string& path, std::string& text) {
    std::error_code error;
    // Checked before opening because on Linux an ifstream can open a folder and fail only when
    // read. The error_code overload reports a failed lookup as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

// Hands the status back so that main can report and leave in one return statement.
int fail(const std::string& message, int status) {
    std::fprintf(stderr, "lumora-flightgear-profile: %s\n", message.c_str());
    return status;
}

} // namespace

int main(int argc, char** argv) {
    sim::flightgear::ProfileOptions options;
    std::vector<std::string> files;
    std::string marksPath;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            printUsage();
            return 0;
        }
        bool takesValue = argument == "--from" || argument == "--to" || argument == "--marks" ||
                          argument == "--header";
        // Checked once here, so each ++i below stays inside argv.
        if (takesValue && i + 1 >= argc) {
            return fail(std::string(argument) + " needs a value", 1);
        }
        if (argument == "--from" || argument == "--to") {
            double& value = argument == "--from" ? options.from : options.to;
            if (!parseSeconds(argv[++i], value)) {
                return fail(std::string(argument) + " needs a number of seconds from 0 to 1000000",
                            1);
            }
        } else if (argument == "--marks") {
            marksPath = argv[++i];
        } else if (argument == "--header") {
            // Joins repeated headers with a newline between them and none at the end: "A" then "B"
            // gives "A\nB".
            options.header += (options.header.empty() ? "" : "\n") + std::string(argv[++i]);
        } else if (argument.starts_with("-") && argument.size() > 1) {
            return fail("unknown option " + std::string(argument) + " (--help lists them)", 1);
        } else {
            // Order matters: the first name is the recording, the second the profile. A lone "-"
            // also lands here, as a plain file name.
            files.emplace_back(argument);
        }
    }
    if (files.size() != 2) {
        return fail("expected a recording and a profile to write (--help)", 1);
    }
    std::string recording;
    std::string error;
    if (!sim::flightgear::readRecording(files[0], recording, error)) {
        return fail(error, 2);
    }
    if (!marksPath.empty()) {
        std::string marks;
        if (!readFile(marksPath, marks)) {
            return fail("cannot read " + marksPath + " (not a readable file)", 2);
        }
        if (!sim::flightgear::parseMarks(marks, marksPath, options.marks, error)) {
            return fail(error, 1);
        }
    }
    std::string profile;
    // The whole profile is built in memory before the output is opened, since opening empties an
    // existing file. A recording that fails to convert therefore leaves an earlier profile as it
    // was.
    if (!sim::flightgear::recordingToProfile(recording, files[0], options, profile, error)) {
        return fail(error, 1);
    }
    std::ofstream out(files[1], std::ios::binary);
    out << profile;
    // Closing flushes the buffer, so a full disk may show up only now. The test after it also
    // catches a failed open or write, because the stream keeps its error state.
    out.close();
    if (!out) {
        return fail("cannot write " + files[1], 2);
    }
    return 0;
}
