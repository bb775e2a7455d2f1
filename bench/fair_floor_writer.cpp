// Writes the fair floor (bench/fair_floor.h): records one shown GA frame and one shown Glass frame
// of the module through the recording OpenGL and writes each as a function that makes the same
// calls with the same arguments, one statement per call.
// usage: fair_floor_writer OUTPUT.cpp
#include "bench/fair_floor.h"
#include "bench/posed_frame.h"
#include "host/trace.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using simhost::TraceArg;
using simhost::TraceCall;

// The datarefs a frame reads, numbered by first appearance.
struct DatarefIndex {
    std::map<std::string, int> byLabel;
    std::vector<std::string> names;

    std::string handle(const TraceArg& arg) {
        const auto found = byLabel.find(arg.text);
        if (found != byLabel.end()) {
            return "handles.datarefs[" + std::to_string(found->second) + "]";
        }
        // The label is dataref("name").
        const std::string prefix = "dataref(\"";
        names.push_back(arg.text.substr(prefix.size(), arg.text.size() - prefix.size() - 2));
        byLabel[arg.text] = static_cast<int>(names.size()) - 1;
        return "handles.datarefs[" + std::to_string(names.size() - 1) + "]";
    }
};

std::string hexFloat(double value, const char* suffix) {
    char text[64];
    std::snprintf(text, sizeof text, "%a%s", value, suffix);
    return text;
}

// An argument as a C++ literal (or handle) of the type the call takes.
std::string literal(const TraceArg& arg, DatarefIndex& datarefs) {
    switch (arg.kind) {
    case TraceArg::Kind::Float:
        return hexFloat(static_cast<float>(arg.d), "f");
    case TraceArg::Kind::Double:
        return hexFloat(arg.d, "");
    case TraceArg::Kind::Handle:
        if (arg.text.rfind("window#", 0) == 0) {
            return "handles.window";
        }
        if (arg.text.rfind("dataref(", 0) == 0) {
            return datarefs.handle(arg);
        }
        return "";
    case TraceArg::Kind::Enum:
        return std::to_string(arg.i) + "u";
    default:
        return std::to_string(arg.i);
    }
}

// One statement for a recorded call; empty for a call the floor cannot make.
std::string statement(const TraceCall& call, DatarefIndex& datarefs) {
    std::vector<std::string> args;
    for (const TraceArg& arg : call.args) {
        args.push_back(literal(arg, datarefs));
        if (args.back().empty()) {
            return "";
        }
    }
    // The out-parameters the trace leaves out.
    if (call.name == "XPLMGetWindowGeometry") {
        args.insert(args.end(), {"&left", "&top", "&right", "&bottom"});
    } else if (call.name == "XPLMGetDatavf") {
        if (call.args.size() != 3 || call.args[2].i > 64) {
            return "";
        }
        args.insert(args.begin() + 1, "values");
    }
    std::string text = "    " + call.name + "(";
    for (size_t k = 0; k < args.size(); ++k) {
        text += (k == 0 ? "" : ", ") + args[k];
    }
    return text + ");\n";
}

// The frame's function and its dataref names; false (with the call) if a call cannot be made.
bool writeFrame(std::ostream& out, const std::string& name, const std::vector<TraceCall>& calls,
                std::string& unmade) {
    DatarefIndex datarefs;
    std::ostringstream body;
    for (const TraceCall& call : calls) {
        const std::string line = statement(call, datarefs);
        if (line.empty()) {
            unmade = call.line();
            return false;
        }
        body << line;
    }
    if (datarefs.names.size() > fairFloorMostDatarefs) {
        unmade = "more datarefs than FairFloorHandles holds";
        return false;
    }
    out << "\nnamespace {\n\nconst char* const " << name << "Datarefs[] = {\n";
    for (const std::string& dataref : datarefs.names) {
        out << "    \"" << dataref << "\",\n";
    }
    out << "};\n\nvoid " << name << "Draw(const FairFloorHandles& handles) {\n"
        << "    int left, top, right, bottom;\n    float values[64];\n"
        << body.str() << "}\n\n} // namespace\n\n"
        << "extern \"C\" __attribute__((visibility(\"default\"))) const FairFloorFrame " << name
        << " = {" << name << "Datarefs, " << datarefs.names.size() << ", " << name << "Draw};\n";
    return true;
}

std::vector<TraceCall> recordFrame(bool glass, std::string& error) {
    benchsupport::PosedFrame posed = benchsupport::startPosedFrame(LUMORA_MODULE_PATH, glass);
    if (!posed.error.empty()) {
        error = posed.error;
        return {};
    }
    simhost::setRecording(true);
    simhost::clearTrace();
    benchsupport::drawPosedFrame(posed);
    std::vector<TraceCall> calls = simhost::trace();
    posed.module.stop();
    return calls;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fair_floor_writer OUTPUT.cpp\n");
        return 2;
    }
    benchsupport::enterSimulatorFolder("fair-floor");
    std::ostringstream out;
    out << "// Written by bench/fair_floor_writer from one recorded frame of each panel; do not "
           "edit.\n"
        << "#include \"bench/fair_floor.h\"\n"
           "#include \"plugin/xplm/xplm_sdk.h\"\n\n"
           "#include <GL/gl.h>\n";
    for (const bool glass : {false, true}) {
        std::string error;
        const std::vector<TraceCall> calls = recordFrame(glass, error);
        if (!error.empty() || calls.empty()) {
            std::fprintf(stderr, "fair_floor_writer: %s\n",
                         error.empty() ? "the frame made no call" : error.c_str());
            return 1;
        }
        std::string unmade;
        if (!writeFrame(out, glass ? "fairFloorGlass" : "fairFloorGa", calls, unmade)) {
            std::fprintf(stderr, "fair_floor_writer: cannot make %s\n", unmade.c_str());
            return 1;
        }
    }
    std::ofstream file(argv[1]);
    file << out.str();
    return file ? 0 : 1;
}
