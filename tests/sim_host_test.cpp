// The test host's own behaviour where the simulator's matters to the module and the previewer:
// command handlers, array datarefs and mouse routing.
#include "host/sim_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

std::vector<int> calls;

int first(XPLMCommandRef, XPLMCommandPhase phase, void*) {
    calls.push_back(10 + phase);
    return 1;
}

int stopper(XPLMCommandRef, XPLMCommandPhase phase, void*) {
    calls.push_back(20 + phase);
    return 0;
}

int last(XPLMCommandRef, XPLMCommandPhase phase, void*) {
    calls.push_back(30 + phase);
    return 1;
}

class SimHost : public testing::Test {
protected:
    void SetUp() override {
        simhost::reset();
        calls.clear();
    }
};

TEST_F(SimHost, CommandHandlersRunInOrderUntilOneReturnsZero) {
    XPLMCommandRef command = XPLMCreateCommand("test/command", "A command.");
    EXPECT_EQ(XPLMCreateCommand("test/command", "Again."), command);
    XPLMRegisterCommandHandler(command, stopper, 0, nullptr);
    XPLMRegisterCommandHandler(command, last, 0, nullptr);
    XPLMRegisterCommandHandler(command, first, 1, nullptr); // before-handlers go first

    const simhost::CommandRun run = simhost::pressCommand("test/command");
    EXPECT_EQ(calls, (std::vector<int>{10, 20, 11, 21, 12, 22}));
    EXPECT_EQ(run.handlersCalled, 2);
    EXPECT_EQ(run.lastResult, 0);

    // Only the registration with the same arguments goes.
    XPLMUnregisterCommandHandler(command, stopper, 1, nullptr);
    XPLMUnregisterCommandHandler(command, stopper, 0, &calls);
    EXPECT_EQ(simhost::commands()[0].handlers, 3);
    XPLMUnregisterCommandHandler(command, stopper, 0, nullptr);
    calls.clear();
    simhost::runCommand(command, 2);
    EXPECT_EQ(calls, (std::vector<int>{12, 32}));
    EXPECT_EQ(simhost::findCommand("test/other"), nullptr);
}

TEST_F(SimHost, ArrayReadsWriteOnlyWhatTheHostHas) {
    simhost::defineFloatArray("test/array", {1.5f, 2.5f});
    XPLMDataRef ref = XPLMFindDataRef("test/array");
    float values[3] = {9.0f, 9.0f, 9.0f};
    EXPECT_EQ(XPLMGetDatavf(ref, values, 0, 3), 2);
    EXPECT_EQ(values[1], 2.5f);
    EXPECT_EQ(values[2], 9.0f);
    EXPECT_EQ(XPLMGetDatavf(ref, nullptr, 0, 0), 2);
    EXPECT_EQ(XPLMGetDatavf(ref, values, 1, 3), 1);
    EXPECT_EQ(values[0], 2.5f);
    // Reads of another type give 0, as the simulator's do.
    EXPECT_EQ(XPLMGetDataf(ref), 0.0f);
    EXPECT_EQ(XPLMGetDatai(nullptr), 0);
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
        simhost::setDataref("test/array", c.value);
        EXPECT_EQ(simhost::getInt("test/int"), c.asInt);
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
    EXPECT_THROW(simhost::setDatarefElement("test/array", 4, 0.5), std::invalid_argument);
    EXPECT_THROW(simhost::setDatarefElement("test/float", 0, 0.5), std::invalid_argument);
    EXPECT_THROW(simhost::setDataref("test/none", 0.5), std::invalid_argument);
}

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
    XPLMCreateWindow(20, 50, 50, 0, 1, nullptr, nullptr, upperMouse, nullptr);
    EXPECT_TRUE(simhost::routeMouse(10, 10, 1));
    EXPECT_TRUE(simhost::routeMouse(30, 10, 2)); // over the upper window, still the lower's
    EXPECT_TRUE(simhost::routeMouse(60, 10, 3));
    EXPECT_TRUE(simhost::routeMouse(30, 10, 1));
    EXPECT_FALSE(simhost::routeMouse(50, 10, 1)); // right and top edges are outside
    EXPECT_FALSE(simhost::routeMouse(30, 10, 2));
    EXPECT_EQ(mouseLog, (std::vector<int>{110, 230, 360, -130}));
}

} // namespace
