// Flight profiles: what a good profile means, and the place and reason of each kind of error.
#include "sim/default_flight.h"
#include "sim/profile.h"
#include "tests/support/reference_interface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace sim {
namespace {

constexpr const char* airspeed = "sim/cockpit2/gauges/indicators/airspeed_kts_pilot";
constexpr const char* gear = "sim/flightmodel2/gear/deploy_ratio";

// A whole dataref and each of its elements are separate tracks; element -1 finds the whole one.
// The pointer leads into the profile and is good only while that lives.
const Track* findTrack(const Profile& profile, const std::string& name, int element = -1) {
    for (const Track& track : profile.tracks) {
        if (track.dataref == name && track.element == element) {
            return &track;
        }
    }
    return nullptr;
}

// A failed parse is reported with its reason but does not stop the test, because gtest's ASSERT
// macros cannot be used in a function that returns a value.
ParseResult parseOk(const std::string& text) {
    ParseResult result = parseProfile(text, "flight.csv");
    EXPECT_TRUE(result.ok) << result.error.text();
    return result;
}

// The text mixes a byte-order mark, comments, spaces, an empty line and a CRLF ending, none of
// which may disturb the values. An empty cell adds no keyframe: the second row at 4 leaves the
// view at 1026, and the row at 6 leaves the speed at 100.
TEST(ProfileTest, FloatsInterpolateIntsStepAndTracksStartAtTheirFirstKeyframe) {
    ParseResult result = parseOk("\xEF\xBB\xBF# a comment line after a byte-order mark\n"
                                 "time, sim/cockpit2/gauges/indicators/airspeed_kts_pilot, "
                                 "sim/graphics/view/view_type\n"
                                 "2, 40, 1017\n"
                                 "4, 80, 1026   # a comment after a row\n"
                                 "4, 100,\n"
                                 "\n"
                                 "6, , 1017\r\n");
    const Profile& profile = result.profile;
    const Track* speed = findTrack(profile, airspeed);
    const Track* view = findTrack(profile, "sim/graphics/view/view_type");
    ASSERT_TRUE(speed && view);
    struct Case {
        const Track* track;
        double time;
        std::optional<double> value;
    };
    // Between 2 and 4 the speed climbs from 40 to 80, so 3 gives 60 and 3.5 gives 40 + 0.75 * 40 =
    // 70. The view holds whole numbers and steps instead: at 3.9 it is still 1017.
    const Case cases[] = {
        {speed, 1.9, std::nullopt}, // before the first keyframe: the default stays
        {speed, 2, 40},
        {speed, 3, 60},
        {speed, 3.5, 70},
        {speed, 4, 100}, // two keyframes at one time: a jump, the later wins
        {speed, 9, 100}, // after the last keyframe it holds
        {view, 3.9, 1017},
        {view, 4, 1026},
        {view, 5.99, 1026},
        {view, 6, 1017},
    };
    for (const Case& c : cases) {
        // The comparison covers the empty optional too, so a value before the first keyframe would
        // fail the case.
        EXPECT_EQ(sampleTrack(*c.track, c.time), c.value) << c.track->dataref << " at " << c.time;
    }
    // The end is the latest time in the text; without a screen statement the size is 1024 by 768.
    EXPECT_EQ(profile.endTime, 6);
    EXPECT_EQ(profile.screenWidth, 1024);
    EXPECT_EQ(profile.screenHeight, 768);
}

// The statements stand out of time order on purpose of the checks below: the command at 7.5 comes
// before the mouse events at 1, and the mark at 2 before the mark at 1.
TEST(ProfileTest, StatementsTablesAndArrayElements) {
    ParseResult result = parseOk("screen,1280,720\n"
                                 "command,7.5,sim/view/lumora_select\n"
                                 "mouse,1,down,10,20\n"
                                 "mouse,1,up,-5,20\n"
                                 "view,3,1000\n"
                                 "mark,2,Climb, gear up\n"
                                 "mark,1,Start\n"
                                 "time,sim/flightmodel2/gear/deploy_ratio\n"
                                 "0,1\n"
                                 "time,sim/flightmodel2/gear/deploy_ratio[2],"
                                 "sim/cockpit2/gauges/indicators/airspeed_kts_pilot\n"
                                 "0,0.5,10\n"
                                 "time,sim/cockpit2/gauges/indicators/airspeed_kts_pilot\n"
                                 "8,20\n");
    const Profile& profile = result.profile;
    EXPECT_EQ(profile.screenWidth, 1280);
    EXPECT_EQ(profile.screenHeight, 720);
    // The last table's row at 8 sets the end, past the command at 7.5.
    EXPECT_EQ(profile.endTime, 8);

    // The view statement is not among the events; it adds a keyframe to the view type's track,
    // which is checked further down.
    ASSERT_EQ(profile.events.size(), 3u); // by time; at one time in file order
    EXPECT_EQ(profile.events[0].kind, EventKind::Mouse);
    // A press is stored as 1 and a release as 3.
    EXPECT_EQ(profile.events[0].mouseStatus, 1);
    EXPECT_EQ(profile.events[1].mouseStatus, 3);
    // A mouse position may be negative, as in a drag that leaves the screen.
    EXPECT_EQ(profile.events[1].x, -5);
    EXPECT_EQ(profile.events[2].kind, EventKind::Command);
    EXPECT_EQ(profile.events[2].command, "sim/view/lumora_select");
    EXPECT_EQ(profile.events[2].time, 7.5);
    // Lines and columns count from 1. In "command,7.5,sim/..." the name starts at column 13, after
    // eight characters for the word and its comma and four for the time and its comma.
    EXPECT_EQ(profile.events[2].where.line, 2);
    EXPECT_EQ(profile.events[2].where.column, 13);

    // Marks are sorted by time, so "Start" comes first. A caption runs to the end of the line,
    // which is why "Climb, gear up" keeps its comma.
    ASSERT_EQ(profile.marks.size(), 2u);
    EXPECT_EQ(profile.marks[0].caption, "Start");
    EXPECT_EQ(profile.marks[1].caption, "Climb, gear up");

    const Track* view = findTrack(profile, "sim/graphics/view/view_type");
    ASSERT_TRUE(view);
    EXPECT_EQ(sampleTrack(*view, 3), 1000);
    const Track* whole = findTrack(profile, gear);
    const Track* third = findTrack(profile, gear, 2);
    // Naming the array in one table and its element [2] in another must give two tracks, each with
    // its own keyframes.
    ASSERT_TRUE(whole && third);
    EXPECT_EQ(whole->type, DatarefType::FloatArray);
    EXPECT_EQ(sampleTrack(*third, 0), 0.5);
    // A column named again in a later table goes on with the same track.
    const Track* speed = findTrack(profile, airspeed);
    // One table gives 10 at 0 and the next 20 at 8, so halfway, at 4, the joined track gives 15.
    ASSERT_TRUE(speed);
    EXPECT_EQ(sampleTrack(*speed, 4), 15);
}

TEST(ProfileTest, FloatsMayBeInfiniteOrNotANumber) {
    // Such a value does not blend with its neighbours: it holds until the next keyframe.
    ParseResult result = parseOk("time,sim/flightmodel/misc/slip\n"
                                 "0,-inf\n1,-inf\n2,nan\n3,3.4e38\n4,-3.4e38\n");
    // at(0) throws when there is no track, so a failed parse ends the test cleanly instead of
    // reading past the vector.
    const Track& slip = result.profile.tracks.at(0);
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(sampleTrack(slip, 0), -infinity);
    // Blending two equal infinities would subtract one from the other and give NaN; holding the
    // earlier keyframe gives -inf.
    EXPECT_EQ(sampleTrack(slip, 1.5), -infinity);
    // NaN compares unequal even to itself, so it needs isnan. It holds at 2.5 although the next
    // keyframe is finite.
    EXPECT_TRUE(std::isnan(*sampleTrack(slip, 2.5)));
    // The difference between the two neighbours is 6.8e38, too large for a float, so the blend has
    // to be done in double to reach the midpoint 0.
    EXPECT_EQ(sampleTrack(slip, 3.5), 0); // the largest floats still blend
    EXPECT_EQ(sampleTrack(slip, 4), -3.4e38);
}

TEST(ProfileTest, UnknownDatarefsWarnAndTheirColumnsAreIgnored) {
    ParseResult result = parseOk("time,sim/no/such/dataref,sim/flightmodel/misc/slip\n"
                                 "0,not even a number,2\n");
    // The unreadable cell below the unknown column causes neither an error nor a second warning.
    // The place in the warning is where the column's name starts, just after "time,".
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0].text(),
              "flight.csv:1:6: unknown dataref \"sim/no/such/dataref\": the plug-in does not read "
              "it; its column is ignored");
    ASSERT_EQ(result.profile.tracks.size(), 1u);
    EXPECT_EQ(result.profile.tracks[0].dataref, "sim/flightmodel/misc/slip");
}

// Each text has one mistake, and the whole message is compared, so a change of wording or of the
// reported column fails here as well.
TEST(ProfileTest, EachKindOfErrorNamesItsPlace) {
    const std::string header = "time,sim/cockpit2/gauges/indicators/airspeed_kts_pilot,"
                               "sim/graphics/view/view_type\n"; // columns at 6 and 56
    struct Case {
        std::string text;
        std::string expected; // "line:column: message"
    };
    auto fails = [](std::string text, std::string expected) {
        return Case{std::move(text), std::move(expected)};
    };
    const Case cases[] = {
        fails("5,100\n",
              "1:1: a row of values needs a \"time,<dataref>,...\" header line above it"),
        fails("fly,1\n", "1:1: expected a row of values or one of time, screen, view, command, "
                         "mouse, mark; found \"fly\""),
        fails(header + "0,abc,1017\n", "2:3: \"abc\" is not a number"),
        fails(header + "0,100,1017.5\n",
              "2:7: \"sim/graphics/view/view_type\" holds a whole number; found 1017.5"),
        fails(header + "0,1e39,1017\n",
              "2:3: 1e39 is beyond a float's range; write inf for infinity"),
        fails(header + "0,100\n", "2:3: this row has 1 values but the header names 2 columns"),
        fails(header + "0,100,1017,5\n",
              "2:12: this row has 3 values but the header names 2 columns"),
        fails(header + "5,100,\n3,90,\n", "3:1: time 3 comes before the previous row's 5"),
        // Any step back is an error, however small; the same time again is a jump.
        fails(header + "5,100,\n4.5,90,\n", "3:1: time 4.5 comes before the previous row's 5"),
        fails(header + "5,100,\n5,90,\n4.999,80,\n",
              "4:1: time 4.999 comes before the previous row's 5"),
        fails("view,5,1017\nview,4.5,1000\n",
              "2:6: time 4.5 goes back before 5, the last value given for "
              "\"sim/graphics/view/view_type\""),
        fails(header + "-1,100,\n", "2:1: a time is a number of seconds from 0 to 3600; found -1"),
        fails(header + "inf,100,\n",
              "2:1: a time is a number of seconds from 0 to 3600; found inf"),
        fails("view,3600.5,1017\n",
              "1:6: a time is a number of seconds from 0 to 3600; found 3600.5"),
        fails(header + "5,100,\ntime,sim/cockpit2/gauges/indicators/airspeed_kts_pilot\n2,80\n",
              "4:3: time 2 goes back before 5, the last value given for "
              "\"sim/cockpit2/gauges/indicators/airspeed_kts_pilot\""),
        fails("time,sim/flightmodel/misc/slip,sim/flightmodel/misc/slip\n",
              "1:32: column \"sim/flightmodel/misc/slip\" is named twice"),
        fails("time,sim/flightmodel/misc/slip,\n", "1:32: a column name is missing here"),
        fails("time,sim/flightmodel/misc/slip[0]\n",
              "1:31: \"sim/flightmodel/misc/slip\" is not an array; drop the [0]"),
        fails("time,sim/flightmodel2/gear/deploy_ratio[10]\n",
              "1:40: \"sim/flightmodel2/gear/deploy_ratio\" has 10 elements, [0] to [9]"),
        fails("time,sim/flightmodel2/gear/deploy_ratio[x]\n",
              "1:40: an element is written as [0], [1], ...; found \"[x]\""),
        fails("screen,1280\n", "1:8: expected screen,<width>,<height>"),
        fails("screen,1280,72O\n", "1:13: a screen height is a whole number; found \"72O\""),
        fails("screen,32,32\n", "1:8: a screen is 64 to 8192 pixels each way"),
        fails("screen,800,600\nscreen,800,600\n", "2:1: the screen size is given twice"),
        fails("view,1\n", "1:6: expected view,<time>,<view type>"),
        fails("view,1,outside\n", "1:8: a view type is a whole number; found \"outside\""),
        fails("command,2\n", "1:9: expected command,<time>,<command name>"),
        fails("command,x,sim/view/lumora_select\n", "1:9: \"x\" is not a number"),
        fails("command,2,\n", "1:11: a command name is missing here"),
        fails("mouse,1,click,10,10\n", "1:9: a mouse event is down, drag or up; found \"click\""),
        fails("mouse,1,down,10.5,10\n", "1:14: a mouse x is a whole number; found \"10.5\""),
        fails("mouse,1,down,10\n", "1:14: expected mouse,<time>,down|drag|up,<x>,<y>"),
        fails("mouse,1,down,2147483648,0\n",
              "1:14: a mouse x is from -2147483648 to 2147483647; found 2147483648"),
        fails(header + "0,100,-2147483649\n",
              "2:7: \"sim/graphics/view/view_type\" holds a whole number from -2147483648 to "
              "2147483647; found -2147483649"),
        // Bytes the terminal cannot show are written out, and a huge field is cut short.
        fails(header + std::string("0,1\0"
                                   "2\xff,1017\n",
                                   12),
              "2:3: \"1\\x002\\xff\" is not a number"),
        fails(header + "0," + std::string(1 << 20, '7') + "x,1017\n",
              "2:3: \"" + std::string(72, '7') + "...\" (1048577 bytes) is not a number"),
        fails("view,0," + std::string(100, '1') + "\n",
              "1:8: a view type is from -2147483648 to 2147483647; found " + std::string(72, '1') +
                  "... (100 bytes)"),
        fails("mark,3\n", "1:6: expected mark,<time>,<caption>"),
        fails("mark,3,   \n", "1:8: a mark needs a caption"),
    };
    for (const Case& c : cases) {
        ParseResult result = parseProfile(c.text, "flight.csv");
        // These checks do not stop the loop, so one run shows all failing cases, each with its
        // text.
        EXPECT_FALSE(result.ok) << c.text;
        EXPECT_EQ(result.error.text(), "flight.csv:" + c.expected) << c.text;
    }
}

// Both ends of the 32-bit range are accepted; the test above has the first values outside it
// refused. A track samples as double, which holds such whole numbers exactly.
TEST(ProfileTest, WholeNumbersTakeAnIntsFullRange) {
    ParseResult result = parseOk("mouse,1,down,-2147483648,2147483647\n"
                                 "time,sim/graphics/view/view_type\n0,-2147483648\n");
    ASSERT_EQ(result.profile.events.size(), 1u);
    EXPECT_EQ(result.profile.events[0].x, std::numeric_limits<int>::min());
    EXPECT_EQ(result.profile.events[0].y, std::numeric_limits<int>::max());
    EXPECT_EQ(sampleTrack(result.profile.tracks.at(0), 0), -2147483648.0);
}

// The default flight shows every instrument: each of the simulator's datarefs the plug-in reads
// moves or is set, each command runs, the panel is dragged, and a view type hides it.
TEST(ProfileTest, TheDefaultFlightExercisesEveryInputOfThePlugIn) {
    ParseResult result = parseProfile(defaultFlightProfile(), defaultFlightName);
    // Everything below reads the profile, so a failed parse stops the test here.
    ASSERT_TRUE(result.ok) << result.error.text();
    // A misspelt dataref gives only a warning, so the parse alone would not reveal it.
    EXPECT_TRUE(result.warnings.empty());
    const Profile& profile = result.profile;

    std::set<std::string> driven;
    for (const Track& track : profile.tracks) {
        // Only the name is kept, so a track for a single element counts as driving its dataref.
        // The gear's elements are therefore checked one by one below.
        driven.insert(track.dataref);
    }
    for (const simhost::SimulatorDataref& dataref : simhost::simulatorDatarefs()) {
        EXPECT_TRUE(driven.count(std::string(dataref.name))) << dataref.name << " never set";
    }
    for (int element = 0; element < 3; ++element) {
        EXPECT_TRUE(findTrack(profile, gear, element)) << "gear " << element;
    }

    std::set<std::string> commands;
    std::set<int> mouse;
    for (const Event& event : profile.events) {
        if (event.kind == EventKind::Command) {
            commands.insert(event.command);
        } else {
            mouse.insert(event.mouseStatus);
        }
    }
    std::set<std::string> everyCommand;
    for (const reference::Command& command : reference::commands) {
        everyCommand.insert(command.name);
    }
    // Comparing the sets for equality works both ways: a command the flight leaves out fails, and
    // so does one that the reference list does not have.
    EXPECT_EQ(commands, everyCommand);
    // The three statuses are the three kinds of mouse statement, down, drag and up, so a press and
    // release without a drag would not pass.
    EXPECT_EQ(mouse, (std::set<int>{1, 2, 3}));

    const Track* view = findTrack(profile, std::string(simhost::viewTypeDataref));
    ASSERT_TRUE(view);
    bool hides = false;
    for (const Keyframe& key : view->keys) {
        // One keyframe with exactly 1026 is enough; the values around it do not matter.
        hides = hides || key.value == 1026;
    }
    EXPECT_TRUE(hides);
    // This is a lower bound, so marks can be added to the flight without changing the test.
    EXPECT_GE(profile.marks.size(), 12u);
}

} // namespace
} // namespace sim
