// The test host's own behaviour where the simulator's matters to the module and the previewer:
// command handlers, datarefs as the simulator publishes and types them, mouse routing, texture
// names, the simulator's folder, and the rules for the OpenGL state a callback leaves.
#include "host/gl_state.h"
#include "host/sim_host.h"
#include "host/simulator_datarefs.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

// Shared log of the three handlers below: the tens digit names the handler, the units digit is the
// phase, 0 for begin, 1 for continue and 2 for end.
std::vector<int> calls;

// Returning 1 lets the next handler run.
int first(XPLMCommandRef, XPLMCommandPhase phase, void*) {
    calls.push_back(10 + phase);
    return 1;
}

// Returning 0 ends the chain for this phase, so handlers after it are not called.
int stopper(XPLMCommandRef, XPLMCommandPhase phase, void*) {
    calls.push_back(20 + phase);
    return 0;
}

int last(XPLMCommandRef, XPLMCommandPhase phase, void*) {
    calls.push_back(30 + phase);
    return 1;
}

// The host and the log both outlive a single test, so each test starts by clearing them.
class SimHost : public testing::Test {
protected:
    void SetUp() override {
        simhost::reset();
        calls.clear();
    }
};

TEST_F(SimHost, CommandHandlersRunInOrderUntilOneReturnsZero) {
    XPLMCommandRef command = XPLMCreateCommand("test/command", "A command.");
    // Creating a command under an existing name gives back the same reference, so separate callers
    // share one command.
    EXPECT_EQ(XPLMCreateCommand("test/command", "Again."), command);
    XPLMRegisterCommandHandler(command, stopper, 0, nullptr);
    XPLMRegisterCommandHandler(command, last, 0, nullptr);
    XPLMRegisterCommandHandler(command, first, 1, nullptr); // before-handlers go first

    const simhost::CommandRun run = simhost::pressCommand("test/command");
    // A press runs begin, continue and end, and the chain starts afresh in each: 10 then 20, 11
    // then 21, 12 then 22. No value in the thirties appears, as stopper comes before last.
    EXPECT_EQ(calls, (std::vector<int>{10, 20, 11, 21, 12, 22}));
    // Two, although six calls were logged: the count is not summed over the phases.
    EXPECT_EQ(run.handlersCalled, 2);
    EXPECT_EQ(run.lastResult, 0);

    // Only the registration with the same arguments goes.
    XPLMUnregisterCommandHandler(command, stopper, 1, nullptr);
    XPLMUnregisterCommandHandler(command, stopper, 0, &calls);
    // Neither attempt above removed anything: one differs in the before flag, the other in the
    // reference pointer.
    EXPECT_EQ(simhost::commands()[0].handlers, 3);
    XPLMUnregisterCommandHandler(command, stopper, 0, nullptr);
    calls.clear();
    simhost::runCommand(command, 2);
    // With stopper gone the chain reaches last, and running phase 2 alone logs a single round.
    EXPECT_EQ(calls, (std::vector<int>{12, 32}));
    EXPECT_EQ(simhost::findCommand("test/other"), nullptr);
}

TEST_F(SimHost, ArrayReadsWriteOnlyWhatTheHostHas) {
    simhost::defineFloatArray("test/array", {1.5f, 2.5f});
    XPLMDataRef ref = XPLMFindDataRef("test/array");
    float values[3] = {9.0f, 9.0f, 9.0f};
    // Three values are asked for and two exist, so the result is 2 and the third element keeps its
    // 9.
    EXPECT_EQ(XPLMGetDatavf(ref, values, 0, 3), 2);
    EXPECT_EQ(values[1], 2.5f);
    EXPECT_EQ(values[2], 9.0f);
    // A null buffer asks for the array's size and copies nothing.
    EXPECT_EQ(XPLMGetDatavf(ref, nullptr, 0, 0), 2);
    // The offset applies to the dataref, not the buffer: element 1 is written to values[0], and
    // only one element is left from there.
    EXPECT_EQ(XPLMGetDatavf(ref, values, 1, 3), 1);
    EXPECT_EQ(values[0], 2.5f);
    // Reads of another type give 0, as the simulator's do.
    EXPECT_EQ(XPLMGetDataf(ref), 0.0f);
    EXPECT_EQ(XPLMGetDatai(nullptr), 0);
    // The three array reads and the read of the wrong type make 4. The size query counts as a
    // read, the null reference does not.
    EXPECT_EQ(simhost::readCount("test/array"), 4);
}

TEST_F(SimHost, ANumberIsSetAsTheDatarefsTypeTakesIt) {
    simhost::defineInt("test/int");
    simhost::defineFloat("test/float");
    simhost::defineFloatArray("test/array", std::vector<float>(4, 0.0f));
    struct Case {
        double value;
        int asInt;
        float asFloat;
    };
    // Integers truncate toward zero and stop at the limits of int, since C++ leaves an
    // out-of-range conversion undefined; NaN becomes 0. A float takes the nearest value, or
    // infinity for 1e300. The lowest int is written as a subtraction because 2147483648 does not
    // fit in an int.
    const Case cases[] = {
        {-2.9, -2, -2.9f},
        {0.1, 0, 0.1f},
        {1e10, 2147483647, 1e10f},
        {-1e10, -2147483647 - 1, -1e10f},
        {1e300, 2147483647, std::numeric_limits<float>::infinity()},
        {std::numeric_limits<double>::quiet_NaN(), 0, std::numeric_limits<float>::quiet_NaN()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        simhost::setDataref("test/int", c.value);
        simhost::setDataref("test/float", c.value);
        // Setting an array by name fills all its elements, here four.
        simhost::setDataref("test/array", c.value);
        EXPECT_EQ(simhost::getInt("test/int"), c.asInt);
        // NaN is unequal to itself, so EXPECT_EQ would fail even on the right result.
        if (std::isnan(c.asFloat)) {
            EXPECT_TRUE(std::isnan(simhost::getFloat("test/float")));
        } else {
            EXPECT_EQ(simhost::getFloat("test/float"), c.asFloat);
            EXPECT_EQ(simhost::getFloatArray("test/array"), std::vector<float>(4, c.asFloat));
        }
    }
    simhost::setDataref("test/array", 1.0);
    simhost::setDatarefElement("test/array", 3, 0.1);
    EXPECT_EQ(simhost::getFloatArray("test/array"), (std::vector<float>{1.0f, 1.0f, 1.0f, 0.1f}));
    // Index 4 is one past the last of four elements. An element of a plain float and an unknown
    // name are refused in the same way, so a mistyped test fails loudly.
    EXPECT_THROW(simhost::setDatarefElement("test/array", 4, 0.5), std::invalid_argument);
    EXPECT_THROW(simhost::setDatarefElement("test/float", 0, 0.5), std::invalid_argument);
    EXPECT_THROW(simhost::setDataref("test/none", 0.5), std::invalid_argument);
}

// Each entry is 100 x status + x, where status 1 is a press, 2 a drag and 3 a release. The upper
// window logs it negated, so the sign tells who got the event; x must stay below 100 to be
// readable.
std::vector<int> mouseLog;

int lowerMouse(XPLMWindowID, int x, int, XPLMMouseStatus status, void*) {
    mouseLog.push_back(100 * status + x);
    return 1;
}

int upperMouse(XPLMWindowID, int x, int, XPLMMouseStatus status, void*) {
    mouseLog.push_back(-(100 * status + x));
    return 1;
}

TEST_F(SimHost, TheMouseGoesToTheTopmostWindowAndStaysWithItUntilRelease) {
    mouseLog.clear();
    XPLMCreateWindow(0, 50, 50, 0, 1, nullptr, nullptr, lowerMouse, nullptr);
    // Bounds are left, top, right, bottom. This window covers x from 20 to 50 of the first one's 0
    // to 50, and lies on top because it was created later.
    XPLMCreateWindow(20, 50, 50, 0, 1, nullptr, nullptr, upperMouse, nullptr);
    EXPECT_TRUE(simhost::routeMouse(10, 10, 1));
    EXPECT_TRUE(simhost::routeMouse(30, 10, 2)); // over the upper window, still the lower's
    // x = 60 is outside both windows, yet the release still goes to the one that took the press.
    EXPECT_TRUE(simhost::routeMouse(60, 10, 3));
    // After the release the choice is made anew, and at 30 the upper window wins: -130.
    EXPECT_TRUE(simhost::routeMouse(30, 10, 1));
    EXPECT_FALSE(simhost::routeMouse(50, 10, 1)); // right and top edges are outside
    // The press that missed also ended the upper window's hold, so this drag over it reaches
    // nobody.
    EXPECT_FALSE(simhost::routeMouse(30, 10, 2));
    EXPECT_EQ(mouseLog, (std::vector<int>{110, 230, 360, -130}));
}

// ---- As the simulator publishes and types its datarefs ----

TEST_F(SimHost, PublishesTheThirtyOneDatarefsUnderTheSimulatorsNamesAndTypes) {
    simhost::defineSimulatorDatarefs();
    const auto table = simhost::simulatorDatarefs();
    // Stops here on a wrong size, as the next check indexes the table; row 20 is index 19.
    ASSERT_EQ(table.size(), 31u);
    // Row 20 exists under radios/actuators/ only, in every release.
    EXPECT_EQ(table[19].name, "sim/cockpit2/radios/actuators/nav1_course_deg_mag_pilot");
    EXPECT_EQ(XPLMFindDataRef("sim/cockpit2/radios/indicators/nav1_course_deg_mag_pilot"), nullptr);
    // The gear is float[10], the view type an int, the airspeed a float.
    XPLMDataRef gear = XPLMFindDataRef("sim/flightmodel2/gear/deploy_ratio");
    EXPECT_EQ(XPLMGetDatavf(gear, nullptr, 0, 0), 10);
    // Values other than 0 are set first, so that the zeros expected from wrongly typed reads below
    // cannot be the stored values.
    simhost::setInt("sim/graphics/view/view_type", 1017);
    simhost::setFloat("sim/cockpit2/gauges/indicators/airspeed_kts_pilot", 120.5f);
    XPLMDataRef view = XPLMFindDataRef("sim/graphics/view/view_type");
    XPLMDataRef airspeed = XPLMFindDataRef("sim/cockpit2/gauges/indicators/airspeed_kts_pilot");
    EXPECT_EQ(XPLMGetDatai(view), 1017);
    EXPECT_EQ(XPLMGetDataf(airspeed), 120.5f);
    // A read of the wrong type gives 0, never a conversion.
    EXPECT_EQ(XPLMGetDataf(view), 0.0f);
    EXPECT_EQ(XPLMGetDatai(airspeed), 0);
    float values[3] = {7.0f, 7.0f, 7.0f};
    // An array read of a plain float reports no elements and leaves the buffer as it was.
    EXPECT_EQ(XPLMGetDatavf(airspeed, values, 0, 3), 0);
    EXPECT_EQ(values[0], 7.0f);
    EXPECT_EQ(XPLMGetDatai(gear), 0);
}

// ---- Texture names, the simulator's folder, sim/ commands ----

TEST_F(SimHost, TextureNumbersComeFromARangeOfItsOwn) {
    int names[3] = {};
    XPLMGenerateTextureNumbers(names, 2);
    // Numbering continues from call to call, so the single name asked for here follows the first
    // two.
    XPLMGenerateTextureNumbers(names + 2, 1);
    EXPECT_EQ(names[0], 1001);
    EXPECT_EQ(names[1], 1002);
    EXPECT_EQ(names[2], 1003);
    EXPECT_EQ(simhost::trace().at(0).line(), "XPLMGenerateTextureNumbers(2) -> 1001, 1002");
}

TEST_F(SimHost, TheSystemPathIsTheSimulatorsFolderEndingInTheSeparator) {
    char path[512] = {};
    simhost::setSystemPath("/opt/simulator");
    XPLMGetSystemPath(path);
    EXPECT_STREQ(path, "/opt/simulator/");
    // The separator is added only when missing, so the path never ends in two.
    simhost::setSystemPath("/opt/simulator/");
    XPLMGetSystemPath(path);
    EXPECT_STREQ(path, "/opt/simulator/");
    // With the separator and the terminating null, 511 characters would need 513 bytes, one more
    // than the 512 that path holds.
    EXPECT_THROW(simhost::setSystemPath(std::string(511, 'x')), std::invalid_argument);
}

TEST_F(SimHost, ACommandUnderSimIsLoggedAsIllegalAndStillCreated) {
    XPLMCommandRef mine = XPLMCreateCommand("test/mine", "Not the simulator's.");
    XPLMCommandRef reserved = XPLMCreateCommand("sim/view/test", "Under the simulator's names.");
    EXPECT_NE(mine, nullptr);
    EXPECT_NE(reserved, nullptr);
    EXPECT_EQ(simhost::findCommand("sim/view/test"), reserved);
    // One line only: the command under test/ logs nothing.
    EXPECT_EQ(simhost::logLines(),
              std::vector<std::string>{"It is illegal to register a command starting with sim/\n"});
    EXPECT_TRUE(simhost::debugLines().empty()); // the simulator's line, not the module's
}

// ---- The OpenGL state a callback leaves ----

class GlRules : public SimHost {
protected:
    void SetUp() override {
        SimHost::SetUp();
        // Set after the base class has reset the host, so that violations just collect for the
        // tests to read. A test that resets again has to repeat it.
        simhost::setViolationHandler(nullptr);
    }

    // The violations of one draw callback that does what the step does.
    std::vector<std::string> afterDrawing(void (*step)()) {
        // The window callback is a plain function pointer and cannot carry the step, so it goes
        // through a static member, set before the window is drawn. For the same reason steps are
        // lambdas without captures.
        drawStep = step;
        XPLMWindowID window = XPLMCreateWindow(0, 10, 10, 0, 1, onDraw, nullptr, nullptr, nullptr);
        // Discards whatever was recorded before the drawing, so the result holds only what the
        // step caused.
        simhost::takeViolations();
        simhost::drawWindow(window);
        return simhost::takeViolations();
    }

    static void onDraw(XPLMWindowID, void*) { drawStep(); }
    static inline void (*drawStep)() = nullptr;
};

TEST_F(GlRules, StateTheGraphicsStateDoesNotOwnMustBeLeftAsFound) {
    struct Case {
        const char* name;
        void (*step)();
        std::vector<std::string> violations;
    };
    // The first case leaves its four states changed without a violation, because
    // XPLMSetGraphicsState owns them. Other states must return to the value found: alignment 1 is
    // reported against the earlier 4. The last case breaks two rules and expects both reports, the
    // stack before the mode.
    const Case cases[] = {
        {"owned by XPLMSetGraphicsState",
         [] {
             glEnable(GL_BLEND);
             glEnable(GL_TEXTURE_2D);
             glDisable(GL_DEPTH_TEST);
             glEnable(GL_ALPHA_TEST);
         },
         {}},
        {"turned on and off again",
         [] {
             glEnable(GL_LINE_SMOOTH);
             glEnable(GL_SCISSOR_TEST);
             glDisable(GL_LINE_SMOOTH);
             glDisable(GL_SCISSOR_TEST);
             glPushMatrix();
             glPopMatrix();
         },
         {}},
        {"line smoothing",
         [] { glEnable(GL_LINE_SMOOTH); },
         {"after the draw callback: GL_LINE_SMOOTH left enabled"}},
        {"scissoring",
         [] { glEnable(GL_SCISSOR_TEST); },
         {"after the draw callback: GL_SCISSOR_TEST left enabled"}},
        {"unpack alignment",
         [] { glPixelStorei(GL_UNPACK_ALIGNMENT, 1); },
         {"after the draw callback: GL_UNPACK_ALIGNMENT left at 1 (was 4)"}},
        {"a push without its pop",
         [] { glPushMatrix(); },
         {"after the draw callback: the GL_MODELVIEW matrix stack left 1 deeper"}},
        {"the projection stack and mode",
         [] {
             glMatrixMode(GL_PROJECTION);
             glPopMatrix();
         },
         {"after the draw callback: the GL_PROJECTION matrix stack left 1 shallower",
          "after the draw callback: the matrix mode left at GL_PROJECTION (was GL_MODELVIEW)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host for each case: a state left by one, such as GL_LINE_SMOOTH enabled, would
        // otherwise be what the next callback finds.
        simhost::reset();
        simhost::setViolationHandler(nullptr);
        EXPECT_EQ(afterDrawing(c.step), c.violations);
    }
}

TEST_F(GlRules, TexturesAreNamedAndBoundThroughTheSimulator) {
    const std::vector<std::string> violations = afterDrawing([] {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        XPLMBindTexture2d(1001, 0); // the simulator's way: no violation
    });
    ASSERT_EQ(violations.size(), 2u);
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // rest of the wording free.
    EXPECT_EQ(violations[0].rfind("glGenTextures: ", 0), 0u) << violations[0];
    EXPECT_EQ(violations[1].rfind("glBindTexture: ", 0), 0u) << violations[1];
}

TEST_F(GlRules, AnUploadBeyondTheDriversLimitIsAViolation) {
    simhost::setMaxTextureSize(8);
    // One row of nine RGB pixels, 27 bytes, enough for the wider of the two uploads.
    const unsigned char pixels[9 * 3] = {};
    // The limit is inclusive: a width of exactly 8 passes, 9 does not. The check happens at the
    // call itself, with no draw callback involved.
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 8, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    EXPECT_TRUE(simhost::violations().empty());
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 9, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    ASSERT_EQ(simhost::violations().size(), 1u);
    EXPECT_EQ(simhost::violations()[0],
              "glTexImage2D: 9 x 1 is beyond GL_MAX_TEXTURE_SIZE 8; the driver uploads nothing");
    GLint answer = 0;
    // The same limit is what code gets when it asks OpenGL, so it can check a size before
    // uploading.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &answer);
    EXPECT_EQ(answer, 8);
}

} // namespace
