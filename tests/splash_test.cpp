// The start-up splash: where it lands on screens of several sizes, its fixed colour, and the ten
// seconds it is shown for whatever the panel does.
#include "host/sim_host.h"
#include "tests/support/panel_fixture.h"

using namespace paneltest;
using simhost::DrawRecords;
using simhost::Quad;

namespace {

class SplashTest : public PanelTest {
protected:
    SplashTest() { pastTheSplash = false; }

    // The splash quads of one frame at the given elapsed time.
    std::vector<Quad> splashAt(float seconds) {
        simhost::setElapsedTime(seconds);
        return quadsOf(drawFrame(), region::splash);
    }
};

} // namespace

TEST_F(SplashTest, CentredAcrossAndThreeQuartersUpTheScreen) {
    struct Case {
        int width, height;
        double left, right, bottom, top;
    };
    // On the last, lowest screen 3 x (48 / 4) - 37.5 is -1.5, truncated toward zero.
    const Case cases[] = {
        {1024, 768, 412, 612, 538, 613}, {1920, 1080, 860, 1060, 772, 847},
        {1023, 768, 411, 611, 538, 613}, {1024, 770, 412, 612, 538, 613},
        {1025, 771, 412, 612, 538, 613}, {640, 52, 220, 420, 1, 76},
        {640, 48, 220, 420, -1, 74},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        restartWithScreen(c.width, c.height);
        const std::vector<Quad> splash = splashAt(0.0f);
        ASSERT_EQ(splash.size(), 1u);
        const Quad& quad = splash[0];
        // Clockwise from the bottom-right corner, each texture coordinate with its corner.
        const simhost::Point corners[4] = {
            {c.right, c.bottom}, {c.left, c.bottom}, {c.left, c.top}, {c.right, c.top}};
        const simhost::Point tex[4] = {{829, 294}, {629, 294}, {629, 369}, {829, 369}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(quad.corners[i].x, corners[i].x) << "vertex " << i;
            EXPECT_EQ(quad.corners[i].y, corners[i].y) << "vertex " << i;
            EXPECT_EQ(quad.tex[i].x, tex[i].x) << "vertex " << i;
            EXPECT_EQ(quad.tex[i].y, tex[i].y) << "vertex " << i;
        }
    }
}

TEST_F(SplashTest, DrawnInScreenPixelsInDoublePrecisionWithItsOwnColour) {
    // Night lighting, a faded panel, a moved and scaled panel: none of it reaches the splash.
    simhost::setInt(ref::cockpitLights, 1);
    press(command::transparency);
    press(command::larger);
    XPLMWindowID window = simhost::windows().at(0);
    simhost::sendMouse(window, 5, 5, 1);
    simhost::sendMouse(window, 105, 55, 2);
    simhost::sendMouse(window, 105, 55, 3);

    const std::vector<Quad> splash = splashAt(5.0f);
    ASSERT_EQ(splash.size(), 1u);
    const Quad& quad = splash[0];
    EXPECT_EQ(quad.left(), 412.0);
    EXPECT_EQ(quad.bottom(), 538.0);
    EXPECT_TRUE(quad.rotations.empty());
    EXPECT_EQ(quad.colour.r, 1.0f);
    EXPECT_EQ(quad.colour.g, 1.0f);
    EXPECT_EQ(quad.colour.b, 1.0f);
    EXPECT_EQ(quad.colour.a, 0.8f);
    EXPECT_EQ(quad.texture, atlasTexture());
    EXPECT_TRUE(quad.textured);
    const std::vector<simhost::TraceCall>& calls = simhost::trace();
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(calls[quad.traceIndex + 2 * i].name, "glVertex2d");
    }
}

TEST_F(SplashTest, ShownForTenSecondsAndFirstInTheFrame) {
    struct Case {
        float seconds;
        bool shown;
    };
    const Case cases[] = {{0.0f, true}, {9.99f, true}, {10.0f, false}, {600.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s");
        simhost::setElapsedTime(c.seconds);
        const DrawRecords frame = drawFrame();
        EXPECT_EQ(quadsOf(frame, region::splash).size(), c.shown ? 1u : 0u);
        if (c.shown) {
            // The panel is drawn over it, later in the same frame.
            EXPECT_TRUE(frame.quads.at(0).showsRegion(629, 294, 829, 369));
            EXPECT_GT(frame.quads.size(), 1u);
        }
    }
}

// The host's clock runs from the simulator's start-up, and loading a flight takes longer than ten
// seconds: timed from the start-up, a pilot would never see the splash.
TEST_F(SplashTest, ShownForTenSecondsFromTheFirstFrameNotFromTheSimulatorsStartUp) {
    struct Case {
        float firstFrame, later;
        bool shownLater;
    };
    const Case cases[] = {
        {40.0f, 40.0f, true},   {40.0f, 49.99f, true},  {40.0f, 50.0f, false},
        {40.0f, 600.0f, false}, {700.0f, 709.9f, true}, {700.0f, 710.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "first frame " << c.firstFrame << " s, then " << c.later << " s");
        restartWithScreen(1024, 768);
        EXPECT_EQ(splashAt(c.firstFrame).size(), 1u);
        EXPECT_EQ(splashAt(c.later).size(), c.shownLater ? 1u : 0u);
    }
}

TEST_F(SplashTest, ShownWhateverHidesOrForcesThePanel) {
    simhost::setInt(ref::viewType, 1000); // a view without the panel
    EXPECT_EQ(splashAt(9.9f).size(), 1u);
    EXPECT_EQ(simhost::geometry(simhost::windows().at(0)), (simhost::Geometry{1, 1, 1, 1}));

    simhost::setInt(ref::viewType, 1017);
    press(command::toggle); // hidden by the pilot
    EXPECT_EQ(splashAt(9.9f).size(), 1u);

    press(command::forceOn);
    const std::vector<Quad> forced = splashAt(9.9f);
    EXPECT_EQ(forced.size(), 1u);
}
