// Start-up and shut-down as the simulator sees them: the order of the module's host calls, what
// it does when the host lacks everything, and that each load starts from the initial state.
#include "host/simulator_datarefs.h"
#include "tests/support/alerts.h"
#include "tests/support/host_session.h"
#include "tests/support/reference_interface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hosttest::HostSession;
using hosttest::SessionSetup;

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The host calls start-up makes before the atlas, with every dataref published or none.
std::vector<std::string> expectedStartCalls(bool datarefsPublished) {
    std::vector<std::string> lines = {
        "XPLMCreateWindow(0, 320, 475, 0, 1, fn#1, fn#2, fn#3, null) -> window#1",
        "XPLMGetScreenSize() -> 1024, 768",
    };
    for (const reference::Dataref& dataref : reference::datarefs) {
        const std::string name = dataref.name;
        lines.push_back("XPLMFindDataRef(" + quoted(name) + ") -> " +
                        (datarefsPublished ? "dataref(" + quoted(name) + ")" : "null"));
    }
    int handler = 4;
    for (const reference::Command& row : reference::commands) {
        const std::string command = "command(" + quoted(row.name) + ")";
        lines.push_back("XPLMCreateCommand(" + quoted(row.name) + ", " + quoted(row.description) +
                        ") -> " + command);
        lines.push_back("XPLMRegisterCommandHandler(" + command + ", fn#" +
                        std::to_string(handler++) + ", 0, null)");
    }
    return lines;
}

std::vector<std::string> glCallNames() {
    std::vector<std::string> names;
    for (const simhost::TraceCall& call : simhost::trace()) {
        if (call.isGl()) {
            names.push_back(call.name);
        }
    }
    return names;
}

TEST(Startup, CallsTheHostInOrderAndUploadsTheAtlas) {
    HostSession session;
    simhost::setScreenSize(1920, 1080);
    EXPECT_EQ(session.start(), 1);

    std::vector<std::string> expected = expectedStartCalls(true);
    expected[1] = "XPLMGetScreenSize() -> 1920, 1080";
    // The texture's name and binding come from the simulator (its own range of names).
    expected.push_back("XPLMGenerateTextureNumbers(1) -> 1001");
    expected.push_back("XPLMBindTexture2d(1001, 0)");
    // fn#4 to fn#9: six distinct handlers, each new when registered.
    EXPECT_EQ(simhost::hostCallLines(), expected) << simhost::traceText();
    EXPECT_TRUE(simhost::debugLines().empty());
    EXPECT_TRUE(simhost::spokenLines().empty());
    EXPECT_TRUE(hosttest::alerts().empty());

    // No glGenTextures or glBindTexture: the host fails the test on either.
    const std::vector<std::string> upload = {"glGetIntegerv",  "glGetIntegerv", "glPixelStorei",
                                             "glTexImage2D",   "glPixelStorei", "glTexParameteri",
                                             "glTexParameteri"};
    EXPECT_EQ(glCallNames(), upload);

    EXPECT_STREQ(session.module.name(), "Lumora");
    EXPECT_STREQ(session.module.signature(), "brenwick.lumora");
    // "Version 1.1 - " and the credit line, whole: the plug-in manager shows it.
    EXPECT_STREQ(session.module.description(), "Version 1.1 - Lumora flight instruments");

    ASSERT_EQ(simhost::commands().size(), 6u);
    for (const simhost::CommandInfo& command : simhost::commands()) {
        EXPECT_EQ(command.handlers, 1) << command.name;
    }
}

// The NAV1 course was once looked up under radios/indicators/, a name no release publishes: the
// look-up gave null and the Glass course marker turned with the heading alone.
TEST(Startup, FindsEveryDatarefUnderTheNameTheSimulatorPublishes) {
    HostSession session;
    session.start();
    std::vector<std::string> found;
    for (const simhost::TraceCall& call : simhost::hostCalls()) {
        if (call.name == "XPLMFindDataRef") {
            EXPECT_NE(call.results.at(0).i, 0) << call.textArg(0) << " is not published";
            found.push_back(call.textArg(0));
        }
    }
    EXPECT_EQ(found, reference::datarefNames());
}

// The stand-in simulator publishes each dataref with the type the module reads it as.
TEST(Startup, TheSimulatorPublishesEachDatarefAsTheModuleReadsIt) {
    for (const reference::Dataref& dataref : reference::datarefs) {
        SCOPED_TRACE(dataref.name);
        const simhost::SimulatorDataref* published = simhost::findSimulatorDataref(dataref.name);
        ASSERT_NE(published, nullptr);
        switch (dataref.read) {
        case reference::DatarefRead::integer:
            EXPECT_EQ(published->type, simhost::DatarefType::Int);
            break;
        case reference::DatarefRead::single:
            EXPECT_EQ(published->type, simhost::DatarefType::Float);
            break;
        case reference::DatarefRead::threeFloats:
            EXPECT_EQ(published->type, simhost::DatarefType::FloatArray);
            EXPECT_GE(published->length, 3);
            break;
        }
    }
}

// Version 10 writes this line to Log.txt for each command created under sim/, and the commands
// work all the same.
TEST(Startup, TheSimulatorLogsItsSixCommandsUnderSimAsIllegalAndRunsThem) {
    HostSession session;
    session.start();
    const std::string illegal = "It is illegal to register a command starting with sim/\n";
    EXPECT_EQ(simhost::logLines(), std::vector<std::string>(6, illegal));
    for (const reference::Command& command : reference::commands) {
        EXPECT_EQ(simhost::pressCommand(command.name).handlersCalled, 1) << command.name;
    }
}

TEST(Startup, WithNothingAvailableReportsAndStillReturnsOne) {
    HostSession session({.simulatorDatarefs = false, .atlas = false});
    EXPECT_EQ(session.start(), 1);

    std::vector<std::string> expected = expectedStartCalls(false);
    expected.push_back("XPLMDebugString(\"Lumora: Bad DataRef (ViewData) Error!\\n\")");
    expected.push_back("XPLMSpeakString(\"Warning, The Lumora Plugin has encountered a critical "
                       "dataref error.\")");
    // Not in the working folder: looked for under the simulator's folder too.
    expected.push_back("XPLMGetSystemPath() -> the simulator's folder");
    expected.push_back("XPLMDebugString(\"Lumora: Failed to bind the master texture.\\n\")");
    EXPECT_EQ(simhost::hostCallLines(), expected) << simhost::traceText();
    // Only the driver's limit, asked before the atlas is looked for.
    EXPECT_EQ(glCallNames(), std::vector<std::string>{"glGetIntegerv"});

    const auto alerts = hosttest::alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Could not open texture file");

    // Commands still work: a larger command moves the window though nothing can be drawn.
    session.press(reference::command::larger);
    EXPECT_EQ(session.geometry(), (simhost::Geometry{0, 384, 570, 0}));
}

TEST(Startup, MissingViewTypeIsReportedBeforeTheAtlasLoads) {
    HostSession session;
    simhost::removeDataref("sim/graphics/view/view_type");
    session.start();

    const auto& calls = simhost::trace();
    size_t debug = calls.size(), speech = calls.size(), upload = calls.size(), lastRegister = 0;
    for (size_t k = 0; k < calls.size(); ++k) {
        if (calls[k].name == "XPLMDebugString") {
            debug = k;
        } else if (calls[k].name == "XPLMSpeakString") {
            speech = k;
        } else if (calls[k].name == "glTexImage2D") {
            upload = k;
        } else if (calls[k].name == "XPLMRegisterCommandHandler") {
            lastRegister = k;
        }
    }
    EXPECT_LT(lastRegister, debug);
    EXPECT_LT(debug, speech);
    EXPECT_LT(speech, upload);
    ASSERT_LT(upload, calls.size()) << "the atlas was not uploaded";
    EXPECT_EQ(simhost::debugLines(),
              std::vector<std::string>{"Lumora: Bad DataRef (ViewData) Error!\n"});
}

TEST(Shutdown, DestroysTheWindowAndUnregistersWithTheSameArguments) {
    HostSession session;
    session.start();
    std::vector<simhost::TraceCall> registrations;
    for (const simhost::TraceCall& call : simhost::trace()) {
        if (call.name == "XPLMRegisterCommandHandler") {
            registrations.push_back(call);
        }
    }
    simhost::clearTrace();
    session.stop();

    const auto& calls = simhost::trace();
    ASSERT_EQ(calls.size(), 7u) << simhost::traceText();
    EXPECT_EQ(calls[0].line(), "XPLMDestroyWindow(window#1)");
    for (size_t k = 0; k < registrations.size(); ++k) {
        const simhost::TraceCall& removal = calls[k + 1];
        EXPECT_EQ(removal.name, "XPLMUnregisterCommandHandler");
        ASSERT_EQ(removal.args.size(), registrations[k].args.size());
        for (size_t a = 0; a < removal.args.size(); ++a) {
            EXPECT_EQ(removal.args[a].i, registrations[k].args[a].i) << removal.line();
        }
    }
    EXPECT_TRUE(simhost::windows().empty());
    for (const reference::Command& row : reference::commands) {
        EXPECT_EQ(simhost::pressCommand(row.name).handlersCalled, 0) << row.name;
    }
}

TEST(EntryPoints, EnableDisableAndMessagesDoNothing) {
    HostSession session;
    session.start();
    simhost::clearTrace();
    EXPECT_EQ(session.module.enable(), 1);
    session.module.disable();
    session.module.receiveMessage(0, 101, nullptr);
    EXPECT_EQ(session.module.enable(), 1);
    EXPECT_TRUE(simhost::trace().empty()) << simhost::traceText();
}

TEST(Startup, EachLoadStartsFromTheInitialState) {
    {
        HostSession first;
        first.start();
        first.press(reference::command::larger);
        first.press(reference::command::select);
        EXPECT_EQ(first.geometry(), (simhost::Geometry{0, 218, 453, 0}));
    }
    HostSession second;
    second.start();
    EXPECT_EQ(second.geometry(), (simhost::Geometry{0, 320, 475, 0}));
    // Scale 1.0 and the GA panel again: one step larger gives GA at 1.2.
    second.press(reference::command::larger);
    EXPECT_EQ(second.geometry(), (simhost::Geometry{0, 384, 570, 0}));
}

} // namespace
