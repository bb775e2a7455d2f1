// Commands and the mouse under abuse: phases and mouse statuses the host never sends, a drag
// without a button-down, thousands of commands in a row, and drags to the ends of the integer
// range. The module must ignore what it does not know, keep its ladders, and keep drawing the
// panel where its origin is, without any overflow on the way.
#include "tests/support/host_session.h"
#include "tests/support/reference_interface.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

namespace command = reference::command;

class Abuse : public ::testing::Test {
protected:
    void SetUp() override {
        simhost::setInt("sim/graphics/view/view_type", 1017);
        simhost::setFloat("sim/cockpit2/gauges/indicators/airspeed_kts_pilot", 95.0f);
        simhost::setFloat("sim/flightmodel/misc/h_ind", 1250.0f);
        session.startPastTheSplash();
        window = session.window();
    }

    simhost::DrawRecords frame() {
        simhost::DrawRecords records = session.frame();
        EXPECT_TRUE(records.problems.empty()) << records.problems.front();
        EXPECT_EQ(records.matrixDepth, 0);
        return records;
    }

    std::string frameText() {
        session.drawFrame();
        return simhost::traceText();
    }

    simhost::Geometry geometry() { return session.geometry(); }

    hosttest::HostSession session;
    XPLMWindowID window = nullptr;
};

TEST_F(Abuse, CommandPhasesOtherThanTheThreeChangeNothing) {
    const simhost::Geometry before = geometry();
    const std::string frameBefore = frameText();
    for (const reference::Command& row : reference::commands) {
        const char* name = row.name;
        for (const XPLMCommandPhase phase : {-1, 3, 4, 100, INT_MIN, INT_MAX}) {
            SCOPED_TRACE(std::string(name) + " phase " + std::to_string(phase));
            const simhost::CommandRun run = simhost::runCommand(name, phase);
            EXPECT_EQ(run.handlersCalled, 1);
            EXPECT_EQ(run.lastResult, 0);
        }
    }
    EXPECT_EQ(geometry(), before);
    EXPECT_EQ(frameText(), frameBefore);
}

TEST_F(Abuse, UnknownMouseStatusesAndADragWithoutButtonDownDoNothing) {
    const simhost::Geometry before = geometry();
    for (const XPLMMouseStatus status : {0, 4, -1, 99, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(status);
        EXPECT_EQ(simhost::sendMouse(window, 10, 10, status), 1);
    }
    // None of them began a drag: a drag event now is one without a button-down.
    EXPECT_EQ(simhost::sendMouse(window, 300, 200, 2), 1);
    EXPECT_EQ(geometry(), before);

    // After a complete click, drags are again without a button-down.
    simhost::sendMouse(window, 10, 10, 1);
    simhost::sendMouse(window, 10, 10, 3);
    simhost::sendMouse(window, 400, 300, 2);
    EXPECT_EQ(geometry(), before);
}

TEST_F(Abuse, LaddersHoldOverThousandsOfCommands) {
    for (int i = 0; i < 5000; ++i) {
        session.press(command::larger);
    }
    // The top of the scale ladder, 2.0000002384: the GA panel is 950 x 640 pixels.
    EXPECT_EQ(geometry(), (simhost::Geometry{0, 640, 950, 0}));
    for (int i = 0; i < 5000; ++i) {
        session.press(command::smaller);
    }
    // The bottom, 0.6000000238: 285 x 192.
    EXPECT_EQ(geometry(), (simhost::Geometry{0, 192, 285, 0}));

    // The opacity cycles through eight values: 4003 steps land where 3 do, on 0.6999999285.
    for (int i = 0; i < 4003; ++i) {
        session.press(command::transparency);
    }
    const simhost::DrawRecords records = frame();
    ASSERT_FALSE(records.quads.empty());
    for (const simhost::Quad& quad : records.quads) {
        EXPECT_EQ(quad.colour.a, 0.6999999285f);
    }
}

// Every vertex the panels pass lies within the panel's extent of its origin, give or take the
// rounding of single precision out there (256 units a step at 2^31).
void expectDrawnNear(const simhost::DrawRecords& records, double originX, double originY) {
    ASSERT_FALSE(records.quads.empty());
    auto near = [&](const simhost::Point& p) {
        return p.x >= originX - 1024.0 && p.x <= originX + 1536.0 && p.y >= originY - 1024.0 &&
               p.y <= originY + 1536.0;
    };
    for (const simhost::Quad& quad : records.quads) {
        for (const simhost::Point& v : quad.vertices) {
            ASSERT_TRUE(near(v)) << "quad vertex at " << v.x << ", " << v.y;
        }
    }
    for (const simhost::Segment& line : records.lines) {
        for (const simhost::Point& v : line.vertices) {
            ASSERT_TRUE(near(v)) << "line vertex at " << v.x << ", " << v.y;
        }
    }
}

TEST_F(Abuse, DragsToTheEndsOfTheIntegerRangeKeepDrawingThePanel) {
    // Grab the window 10 pixels in from its corner and throw it to the far top right.
    simhost::sendMouse(window, 10, 10, 1);
    simhost::sendMouse(window, INT_MAX, INT_MAX, 2);
    const simhost::Geometry thrown = geometry();
    EXPECT_EQ(thrown.left, INT_MAX - 10);
    EXPECT_EQ(thrown.bottom, INT_MAX - 10);
    EXPECT_GE(thrown.right, thrown.left);
    EXPECT_GE(thrown.top, thrown.bottom);
    simhost::sendMouse(window, INT_MAX, INT_MAX, 3);

    // The origin is INT_MAX - 10 panel units at scale 1; both panels draw there.
    for (const char* panel : {"GA", "Glass"}) {
        SCOPED_TRACE(panel);
        expectDrawnNear(frame(), INT_MAX - 10.0, INT_MAX - 10.0);
        session.press(command::select);
    }
    for (const reference::Command& row : reference::commands) {
        const char* name = row.name;
        session.press(name);
        frame();
    }

    // And to the far bottom left, at the smallest scale.
    for (int i = 0; i < 3; ++i) {
        session.press(command::smaller);
    }
    const simhost::Geometry placed = geometry();
    simhost::sendMouse(window, placed.left, placed.bottom, 1);
    simhost::sendMouse(window, INT_MIN, INT_MIN, 2);
    EXPECT_EQ(geometry().left, INT_MIN);
    EXPECT_EQ(geometry().bottom, INT_MIN);
    simhost::sendMouse(window, INT_MIN, INT_MIN, 3);
    for (const char* panel : {"GA", "Glass"}) {
        SCOPED_TRACE(panel);
        expectDrawnNear(frame(), INT_MIN, INT_MIN);
        session.press(command::select);
    }
}

} // namespace
