// FlightGear's generic-protocol lines turned into the simulator's datarefs, and recordings into
// profiles. The expected values come from the two simulators' units: FlightGear's needles span
// -1 to 1 over full scale where the simulator's span 2.5 dots, its turn rate counts standard-rate
// turns, its ball is ten times the lateral over the normal acceleration, its localiser course is
// true where the simulator's is magnetic.
#include "host/simulator_datarefs.h"
#include "sim/flightgear_profile.h"
#include "sim/flightgear_protocol.h"
#include "sim/profile.h"
#include "sim/tests/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace sim::flightgear {
namespace {

// One recorded line of a c172p on a localiser, field by field.
const std::vector<std::string> baseFields = {
    "61.250", "64.802",  "712.35", "283.904", "412.50", "280.000", "7.912",   "-0.455",
    "0.000",  "1",       "0",      "0",       "0.0124", "-0.0310", "100.000", "89.970",
    "1",      "-10.612", "0.1532", "-1.0000", "1",      "3.240",   "2.950",   "1.000",
    "1.000",  "0.500",   "29.970", "0.000",   "0",      "158.0",   "1",       "1",
};

// Commas go between the fields and no newline follows the last, so a caller that needs a finished
// line adds "\n" itself. An empty field keeps its commas, so the field count stays what the vector
// holds.
std::string join(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        line += (i ? "," : "") + fields[i];
    }
    return line;
}

// The base line with some fields (numbered from 1, as in the protocol) replaced.
std::string lineWith(std::vector<std::pair<int, std::string>> changes) {
    std::vector<std::string> fields = baseFields;
    // Numbers count from 1, so 2 replaces fields[1], the airspeed. at() throws on a number outside
    // the base line, 0 included, so a mistyped case stops its test instead of changing other
    // memory. If a number comes twice, the later text wins.
    for (auto& [number, text] : changes) {
        fields.at(number - 1) = text;
    }
    return join(fields);
}

// Position in convertedDatarefs() is also position in Sample::values; valueOf relies on the two
// running in parallel. An array element has an entry of its own and is looked up with its index,
// as in "deploy_ratio[2]".
int indexOf(std::string_view dataref) {
    std::span<const ConvertedDataref> datarefs = convertedDatarefs();
    for (size_t i = 0; i < datarefs.size(); ++i) {
        if (datarefs[i].name == dataref) {
            return static_cast<int>(i);
        }
    }
    // The ASSERT macros return without a value, so they can't be used in a function that returns
    // one. The failure is recorded and 0 returned: an unknown name fails the test but still leaves
    // the caller an index it can use.
    ADD_FAILURE() << "no converted dataref " << dataref;
    return 0;
}

double valueOf(const Sample& sample, std::string_view dataref) {
    return sample.values[indexOf(dataref)];
}

// The converter's list and the host's list of published datarefs are checked against each other in
// both directions: the first loop finds duplicates, unknown names and wrong types, the second
// finds published datarefs the converter leaves out.
TEST(FlightGearLine, GivesEveryPanelDatarefButTheViewTypeOnceWithItsType) {
    std::vector<std::string> given;
    for (const ConvertedDataref& dataref : convertedDatarefs()) {
        std::string name(dataref.name);
        // Counted before the name is added, so a first appearance gives 0 and a repeated one gives
        // 1 and fails.
        EXPECT_EQ(std::count(given.begin(), given.end(), name), 0) << name;
        given.push_back(name);
        // The host publishes an array under its bare name, so the index is cut off for the lookup:
        // "sim/flightmodel2/gear/deploy_ratio[2]" becomes "sim/flightmodel2/gear/deploy_ratio".
        // Without a bracket, find gives npos and substr keeps the whole name.
        std::string base = name.substr(0, name.find('['));
        const simhost::SimulatorDataref* published = simhost::findSimulatorDataref(base);
        // Fatal, because the next line reads through the pointer.
        ASSERT_TRUE(published) << name;
        EXPECT_EQ(published->type == simhost::DatarefType::Int, dataref.integer) << name;
    }
    for (const simhost::SimulatorDataref& published : simhost::simulatorDatarefs()) {
        std::string name(published.name);
        if (published.type == simhost::DatarefType::FloatArray) {
            name += "[0]"; // the plug-in reads the first three elements
        }
        EXPECT_EQ(std::count(given.begin(), given.end(), name),
                  name == simhost::viewTypeDataref ? 0 : 1)
            << name;
    }
    // The loop above looks for element [0] of an array alone, so the last gear leg is asked for by
    // name.
    EXPECT_EQ(std::count(given.begin(), given.end(), "sim/flightmodel2/gear/deploy_ratio[2]"), 1);
}

// FlightGear writes the fields in the order of the protocol file; the parser reads them in its own.
TEST(FlightGearLine, ReadsTheFieldsInTheProtocolFilesOrder) {
    std::ifstream in(LUMORA_FLIGHTGEAR_PROTOCOL);
    ASSERT_TRUE(in) << LUMORA_FLIGHTGEAR_PROTOCOL;
    std::stringstream text;
    text << in.rdbuf();
    std::string xml = text.str();
    // [^] matches newlines too, which a dot doesn't, so a chunk may span several lines. The lazy
    // *? ends at the nearest tag that fits. The type has to stand before the node: a chunk without
    // one would swallow the chunk after it, and the count below would no longer agree.
    std::regex chunk("<chunk>[^]*?<type>([a-z]+)</type>[^]*?<node>([^<]+)</node>[^]*?</chunk>");
    std::vector<std::pair<std::string, std::string>> chunks;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), chunk);
         it != std::sregex_iterator(); ++it) {
        // Stored as property then type, the reverse of their order in the file: group 2 is the
        // node, group 1 the type.
        chunks.emplace_back((*it)[2], (*it)[1]);
    }
    std::span<const ProtocolField> fields = protocolFields();
    // Fatal, because the loop indexes both lists with one counter.
    ASSERT_EQ(chunks.size(), fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(chunks[i].first, fields[i].property) << "field " << i + 1;
        // Booleans are the one type told apart here, as the parser takes nothing but 0 or 1 for
        // them; the other type names are not compared.
        EXPECT_EQ(chunks[i].second == "bool", fields[i].boolean) << chunks[i].first;
    }
}

TEST(FlightGearLine, ConvertsEachValueIntoTheSimulatorsUnit) {
    Sample sample;
    std::string error;
    // The line ends in a newline here, while the conversion cases below pass theirs without one;
    // the parser has to take both.
    ASSERT_TRUE(parseLine(join(baseFields) + "\n", sample, error)) << error;
    // 61.25 has an exact binary form, so plain equality holds. The time is kept beside the values
    // and is not itself a converted dataref.
    EXPECT_EQ(sample.time, 61.25);
    struct Expected {
        const char* dataref;
        double value;
    };
    // Most values are a field of the base line, as it stands or scaled: 0.1532 of full scale x 2.5
    // dots = 0.383. The glideslope also changes sign, so -1 becomes 2.5. The limits 127 and 85 and
    // the three flight director zeros answer to no field of the line; the converter supplies them
    // itself.
    const Expected expected[] = {
        {"sim/cockpit/electrical/cockpit_lights_on", 0},
        {"sim/aircraft/view/acf_Vno", 127},
        {"sim/aircraft/view/acf_Vfe", 85},
        {"sim/aircraft/view/acf_Vne", 158},
        {"sim/cockpit2/annunciators/stall_warning", 0},
        {"sim/cockpit2/gauges/indicators/airspeed_kts_pilot", 64.802},
        {"sim/cockpit2/gauges/indicators/vvi_fpm_pilot", 712.35},
        {"sim/flightmodel/position/magpsi", 283.904},
        {"sim/flightmodel/misc/h_ind", 412.5},
        {"sim/cockpit2/autopilot/heading_dial_deg_mag_pilot", 280},
        {"sim/flightmodel/position/theta", 7.912},
        {"sim/flightmodel/position/phi", -0.455},
        {"sim/cockpit2/controls/parking_brake_ratio", 0},
        {"sim/cockpit2/radios/indicators/outer_marker_lit", 1},
        {"sim/cockpit2/radios/indicators/middle_marker_lit", 0},
        {"sim/cockpit2/radios/indicators/inner_marker_lit", 0},
        // 0.0124 standard-rate turns; a standard-rate turn is 20 on the turn coordinator.
        {"sim/flightmodel/misc/turnrate_roll2", 0.248},
        // atan(-0.0031) in degrees.
        {"sim/flightmodel/misc/slip", -0.17761634752764668},
        // The localiser's true course 89.97 less the variation of -10.612 (west).
        {"sim/cockpit2/radios/actuators/nav1_course_deg_mag_pilot", 100.582},
        {"sim/cockpit2/radios/actuators/nav1_obs_deg_mag_pilot", 100},
        {"sim/cockpit2/radios/indicators/nav1_hdef_dots_pilot", 0.383},
        // The glideslope needle full down: the aircraft high, 2.5 dots.
        {"sim/cockpit2/radios/indicators/nav1_vdef_dots_pilot", 2.5},
        {"sim/cockpit2/radios/indicators/nav1_has_dme", 1},
        {"sim/cockpit2/radios/indicators/nav1_dme_distance_nm", 3.24},
        {"sim/cockpit2/radios/indicators/nav1_dme_time_min", 2.95},
        {"sim/flightmodel2/gear/deploy_ratio[0]", 1},
        {"sim/flightmodel2/gear/deploy_ratio[1]", 1},
        {"sim/flightmodel2/gear/deploy_ratio[2]", 0.5},
        {"sim/cockpit2/gauges/actuators/barometer_setting_in_hg_pilot", 29.97},
        {"sim/cockpit2/autopilot/flight_director_mode", 0},
        {"sim/cockpit2/autopilot/flight_director_pitch_deg", 0},
        {"sim/cockpit2/autopilot/flight_director_roll_deg", 0},
    };
    // A dataref added to the converter without a row above fails here, where the loop below, which
    // walks the rows, would not notice it.
    ASSERT_EQ(std::size(expected), convertedDatarefs().size());
    for (const Expected& e : expected) {
        EXPECT_NEAR(valueOf(sample, e.dataref), e.value, 1e-9) << e.dataref;
    }
}

// One change to the base line and the one dataref it is judged by. Fields not named keep their
// base values, so a case that depends on a flag, such as 17 for the localiser, has to set it when
// the base value doesn't suit.
struct ConversionCase {
    const char* what;
    std::vector<std::pair<int, std::string>> fields;
    const char* dataref;
    double expected;
};

// GoogleTest finds this by the argument's type and uses it in failure messages; without it a case
// would be shown as raw bytes.
void PrintTo(const ConversionCase& c, std::ostream* out) {
    *out << c.what;
}

// Holds no state of its own: it is there to give TEST_P its parameter type.
class FlightGearConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(FlightGearConversion, GivesTheSimulatorsValue) {
    const ConversionCase& c = GetParam();
    Sample sample;
    std::string error;
    ASSERT_TRUE(parseLine(lineWith(c.fields), sample, error)) << error;
    EXPECT_NEAR(valueOf(sample, c.dataref), c.expected, 1e-9);
}

// Named because several cases below share them; datarefs with fewer cases are written out in
// place.
constexpr const char* course = "sim/cockpit2/radios/actuators/nav1_course_deg_mag_pilot";
constexpr const char* slip = "sim/flightmodel/misc/slip";

// Angles wrap into 0 up to but not including 360: a true course of 5 less a variation of 10 is -5,
// shown as 355; 355 less -10 is 365, shown as 5; a heading of 360 becomes 0. The ball is a tenth
// of the acceleration ratio's scale, so 10 gives atan(1) = 45 degrees and -1 gives atan(-0.1),
// about -5.71. With field 17 at 0 the OBS is taken as it is and the variation plays no part.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlightGearConversion,
    testing::Values(
        ConversionCase{"a VOR's course is the OBS", {{17, "0"}, {15, "45.5"}}, course, 45.5},
        ConversionCase{"a course across north", {{16, "5"}, {18, "10"}}, course, 355},
        ConversionCase{"a course past 360", {{16, "355"}, {18, "-10"}}, course, 5},
        ConversionCase{"a heading bug below 0",
                       {{6, "-10"}},
                       "sim/cockpit2/autopilot/heading_dial_deg_mag_pilot",
                       350},
        ConversionCase{
            "a heading of 360 is north", {{4, "360"}}, "sim/flightmodel/position/magpsi", 0},
        ConversionCase{"an OBS of two turns and 5",
                       {{15, "725"}},
                       "sim/cockpit2/radios/actuators/nav1_obs_deg_mag_pilot",
                       5},
        ConversionCase{"the ball at 10: 45 degrees", {{14, "10"}}, slip, 45},
        ConversionCase{"the ball at -1", {{14, "-1"}}, slip, -5.710593137499643},
        ConversionCase{
            "a standard-rate turn left", {{13, "-1"}}, "sim/flightmodel/misc/turnrate_roll2", -20},
        ConversionCase{"FlightGear's limit of 2.5 standard-rate turns",
                       {{13, "2.5"}},
                       "sim/flightmodel/misc/turnrate_roll2",
                       50},
        ConversionCase{"the course needle full left",
                       {{19, "-1"}},
                       "sim/cockpit2/radios/indicators/nav1_hdef_dots_pilot",
                       -2.5},
        ConversionCase{"the glideslope needle half up: low",
                       {{20, "0.5"}},
                       "sim/cockpit2/radios/indicators/nav1_vdef_dots_pilot",
                       -1.25},
        // Without a signal a needle stands at its stop, on the side FlightGear's leans.
        ConversionCase{"no localiser, FlightGear's needle a little left",
                       {{31, "0"}, {19, "-0.45"}},
                       "sim/cockpit2/radios/indicators/nav1_hdef_dots_pilot",
                       -2.5},
        ConversionCase{"no localiser, FlightGear's needle centred",
                       {{31, "0"}, {19, "0"}},
                       "sim/cockpit2/radios/indicators/nav1_hdef_dots_pilot",
                       2.5},
        ConversionCase{"no glideslope, FlightGear's needle centred: the pointer at the top",
                       {{32, "0"}, {20, "0"}},
                       "sim/cockpit2/radios/indicators/nav1_vdef_dots_pilot",
                       -2.5},
        ConversionCase{"no glideslope, FlightGear's needle low",
                       {{32, "0"}, {20, "-0.2"}},
                       "sim/cockpit2/radios/indicators/nav1_vdef_dots_pilot",
                       2.5},
        ConversionCase{"instrument lights at 5 %: off",
                       {{28, "0.05"}},
                       "sim/cockpit/electrical/cockpit_lights_on",
                       0},
        ConversionCase{"instrument lights at 6 %: on",
                       {{28, "0.06"}},
                       "sim/cockpit/electrical/cockpit_lights_on",
                       1},
        ConversionCase{
            "the stall warning", {{29, "1"}}, "sim/cockpit2/annunciators/stall_warning", 1},
        ConversionCase{"no DME", {{21, "0"}}, "sim/cockpit2/radios/indicators/nav1_has_dme", 0},
        ConversionCase{"the parking brake set",
                       {{9, "1.000"}},
                       "sim/cockpit2/controls/parking_brake_ratio",
                       1}),
    [](const testing::TestParamInfo<ConversionCase>& info) {
        // Test names may hold letters, digits and underscores, and the descriptions have spaces
        // and punctuation, so the index names the case.
        return "case" + std::to_string(info.index);
    });

// The error is compared whole, not searched for, so a change in wording has to be made here too.
struct MalformedCase {
    std::string line;
    std::string error;
};

TEST(FlightGearLine, RejectsAMalformedLineSayingWhere) {
    std::string longJunk(200, '\x01');
    // "1e999" and "1e39" fail differently because the first overflows even a double and so doesn't
    // parse, while the second parses and is then too large for a float. "2e38" fits a float as
    // written, but the turn rate's factor of 20 makes it 4e39. The last case gives its length of
    // 3, since a string built from the bare literal would end at the NUL; "\0002" is a NUL
    // followed by the digit 2.
    const MalformedCase cases[] = {
        {"", "the line is empty"},
        {"\r\n", "the line is empty"},
        {join(std::vector<std::string>(baseFields.begin(), baseFields.end() - 1)),
         "the line has 31 fields, not 32"},
        {join(baseFields) + ",1", "the line has 33 fields, not 32"},
        {lineWith({{2, "abc"}}), "field 2 (indicated airspeed): \"abc\" is not a number"},
        {lineWith({{3, ""}}), "field 3 (vertical speed) is empty"},
        {lineWith({{4, " 283.9"}}), "field 4 (magnetic heading): \" 283.9\" is not a number"},
        {lineWith({{5, "412.5ft"}}), "field 5 (indicated altitude): \"412.5ft\" is not a number"},
        {lineWith({{7, "nan"}}), "field 7 (pitch): \"nan\" is not a finite number"},
        {lineWith({{8, "-inf"}}), "field 8 (roll): \"-inf\" is not a finite number"},
        {lineWith({{22, "1e999"}}), "field 22 (DME distance): \"1e999\" is not a number"},
        // A float holds at most about 3.4e38, whether FlightGear wrote it or a scale made it.
        {lineWith({{2, "1e39"}}),
         "field 2 (indicated airspeed): \"1e39\" is beyond a float's range"},
        {lineWith({{22, "-3.5e38"}}),
         "field 22 (DME distance): \"-3.5e38\" is beyond a float's range"},
        {lineWith({{13, "2e38"}}),
         "field 13 (turn rate): \"2e38\" is beyond a float's range once converted"},
        {lineWith({{31, "2"}}), "field 31 (NAV1 in range): \"2\" is neither 0 nor 1"},
        {lineWith({{10, "2"}}), "field 10 (outer marker): \"2\" is neither 0 nor 1"},
        {lineWith({{17, "0.5"}}), "field 17 (NAV1 on a localiser): \"0.5\" is neither 0 nor 1"},
        // Binary junk is quoted as a short, printable excerpt.
        {lineWith({{1, longJunk}}), "field 1 (time): \"" +
                                        [] {
                                            // The excerpt is 24 of the 200 bytes, each written as
                                            // four characters, so the quoted part comes to 96
                                            // characters before the dots.
                                            std::string shown;
                                            for (int i = 0; i < 24; ++i) {
                                                shown += "\\x01";
                                            }
                                            return shown;
                                        }() +
                                        "\"... is not a number"},
        {lineWith({{1, std::string("1\0002", 3)}}), "field 1 (time): \"1\\x002\" is not a number"},
    };
    for (const MalformedCase& c : cases) {
        Sample sample;
        std::string error;
        EXPECT_FALSE(parseLine(c.line, sample, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

// A recording: each line the base line but for the fields set for it.
std::string recording(const std::vector<std::vector<std::pair<int, std::string>>>& lines) {
    // Every line gets its own newline, the last one too, and no lines at all give an empty text,
    // which the converter refuses as having no samples.
    std::string text;
    for (const auto& changes : lines) {
        text += lineWith(changes) + "\n";
    }
    return text;
}

// A track of a plain dataref has element -1, so the default finds those; an array element is asked
// for by its index. The result points into the profile's own tracks, so it must not outlive the
// profile, and it is null when there is no such track.
const Track* trackOf(const Profile& profile, std::string_view dataref, int element = -1) {
    for (const Track& track : profile.tracks) {
        if (track.dataref == dataref && track.element == element) {
            return &track;
        }
    }
    return nullptr;
}

// Lets a table row set a start time in one expression and leave the other options at their
// defaults.
ProfileOptions startingAt(double from) {
    ProfileOptions options;
    options.from = from;
    return options;
}

// "rec.csv" is just the name that messages use; no such file is read. A failed conversion is
// recorded, not fatal, because a value has to be returned.
std::string convertedText(const std::string& text, const ProfileOptions& options = {}) {
    std::string profileText;
    std::string error;
    EXPECT_TRUE(recordingToProfile(text, "rec.csv", options, profileText, error)) << error;
    return profileText;
}

// The profile goes through its written text and the real parser, so the tests see what a run would
// play, rounding included, not the converter's own data.
Profile converted(const std::string& text, const ProfileOptions& options = {}) {
    std::string profileText = convertedText(text, options);
    ParseResult parsed = parseProfile(profileText, "profile.csv");
    EXPECT_TRUE(parsed.ok) << parsed.error.text() << "\n" << profileText;
    return parsed.profile;
}

// The track of a converted dataref, an array element named as name[i].
const Track* trackNamed(const Profile& profile, std::string_view name) {
    size_t bracket = name.find('[');
    if (bracket == std::string_view::npos) {
        return trackOf(profile, name);
    }
    // stoi reads the digits and stops at the closing bracket, so "2]" gives 2. It takes no
    // string_view, hence the copy.
    return trackOf(profile, name.substr(0, bracket),
                   std::stoi(std::string(name.substr(bracket + 1))));
}

// The value a run would show at a time in the profile, which counts from its start and not from
// FlightGear's clock. A missing track or a time without a value fails the test and gives 0, so the
// checks after it still run.
double at(const Profile& profile, std::string_view dataref, double time) {
    const Track* track = trackNamed(profile, dataref);
    if (!track) {
        ADD_FAILURE() << "no track for " << dataref;
        return 0;
    }
    std::optional<double> value = sampleTrack(*track, time);
    EXPECT_TRUE(value) << dataref << " at " << time;
    return value.value_or(0);
}

constexpr const char* airspeed = "sim/cockpit2/gauges/indicators/airspeed_kts_pilot";
constexpr const char* altitude = "sim/flightmodel/misc/h_ind";
constexpr const char* dmeDistance = "sim/cockpit2/radios/indicators/nav1_dme_distance_nm";
constexpr const char* hasDme = "sim/cockpit2/radios/indicators/nav1_has_dme";

// A recording of 20 samples a second from FlightGear's time 100, each line the base line with
// what `change` sets for sample i.
std::string
twentyASecond(int count,
              const std::function<std::vector<std::pair<int, std::string>>(int)>& change) {
    std::vector<std::vector<std::pair<int, std::string>>> lines;
    for (int i = 0; i < count; ++i) {
        std::vector<std::pair<int, std::string>> fields = change(i);
        char time[32];
        // Three decimals, as in the base line's own times. The profile begins at the first sample,
        // so sample i is found at i x 0.05 s: sample 12 is written as 100.600 and read back at
        // 0.6.
        std::snprintf(time, sizeof time, "%.3f", 100 + i * 0.05);
        // Added last, so lineWith lets it win should `change` have set field 1 as well.
        fields.emplace_back(1, time);
        lines.push_back(fields);
    }
    return recording(lines);
}

// The rows of a converted profile written at one time, each cell by its column's name.
std::vector<std::map<std::string, std::string>> rowsAt(const std::string& profile,
                                                       const std::string& time) {
    // Splits at every comma and keeps empty cells, since a cell's position is what ties it to its
    // column. At the last cell comma is npos, and the oversized length makes substr take the rest
    // of the line.
    auto cellsOf = [](const std::string& line) {
        std::vector<std::string> cells;
        size_t start = 0;
        while (true) {
            size_t comma = line.find(',', start);
            cells.push_back(line.substr(start, comma - start));
            if (comma == std::string::npos) {
                return cells;
            }
            start = comma + 1;
        }
    };
    std::vector<std::map<std::string, std::string>> rows;
    std::vector<std::string> names;
    std::istringstream lines(profile);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells = cellsOf(line);
        // A header applies to the rows below it until another replaces it. Times are compared as
        // text, so the caller writes "0.25" as the profile does, not "0.250"; mark lines and
        // comments match neither test and are passed over.
        if (cells[0] == "time") {
            names = cells;
        } else if (cells[0] == time) {
            std::map<std::string, std::string> row;
            // Starts past the time cell and stops at the shorter of row and header, so a row with
            // fewer or more cells than the header is read without going out of bounds.
            for (size_t c = 1; c < cells.size() && c < names.size(); ++c) {
                row[names[c]] = cells[c];
            }
            rows.push_back(row);
        }
    }
    return rows;
}

// Formats a value as a recording would hold it: 60.25 becomes "60.250".
std::string fixed3(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

TEST(FlightGearRecording, TurnsThroughNorthTheShortWay) {
    // 359 to 1 in 0.1 s, then back: north is crossed half-way each time.
    Profile profile = converted(recording({{{1, "10.0"}, {4, "359"}},
                                           {{1, "10.1"}, {4, "1"}},
                                           {{1, "10.2"}, {4, "3"}},
                                           {{1, "10.3"}, {4, "359"}}}));
    const char* heading = "sim/flightmodel/position/magpsi";
    // From 359 to 1 the heading moves +2 in 0.1 s, so a quarter of the way is 359.5 and three
    // quarters is 0.5. Plain interpolation between the two numbers would swing through 180
    // instead.
    EXPECT_NEAR(at(profile, heading, 0.025), 359.5, 1e-5);
    EXPECT_NEAR(at(profile, heading, 0.075), 0.5, 1e-5);
    EXPECT_NEAR(at(profile, heading, 0.15), 2, 1e-5);
    // 3 to 359 crosses north three quarters of the way.
    EXPECT_NEAR(at(profile, heading, 0.25), 1, 1e-5);
    // From 3 to 359 is -4 degrees in 0.1 s; at 0.2875 s seven eighths of it are done, and 3 - 3.5
    // = -0.5 is shown as 359.5.
    EXPECT_NEAR(at(profile, heading, 0.2875), 359.5, 1e-5);
    EXPECT_NEAR(at(profile, heading, 0.3), 359, 1e-5);
}

TEST(FlightGearRecording, ThinsAStraightClimbToItsEndsButKeepsEveryBlinkOfALamp) {
    // 20 samples a second for 2 s; the outer marker lit from 0.3 to 0.35 s only; the airspeed
    // climbing 0.25 kt a sample; the altitude a curve, 0.05 ft x i squared.
    Profile profile = converted(twentyASecond(41, [](int i) {
        return std::vector<std::pair<int, std::string>>{
            {2, fixed3(60 + 0.25 * i)}, {5, fixed3(0.05 * i * i)}, {10, i == 6 ? "1" : "0"}};
    }));
    const Track* speed = trackNamed(profile, airspeed);
    ASSERT_TRUE(speed);
    // 60 kt at 0 s and 70 kt at 2 s say it all: the 39 samples between lie on that line and are
    // dropped.
    ASSERT_EQ(speed->keys.size(), 2u);
    EXPECT_EQ(speed->keys[1].time, 2);
    // Between samples 20 and 21, at 5 kt a second: 60 + 5 x 1.025 = 65.125.
    EXPECT_NEAR(at(profile, airspeed, 1.025), 65.125, 1e-9);
    // A curve keeps what its 1 ft tolerance needs: every sample of it lies within 1 ft.
    const Track* height = trackNamed(profile, altitude);
    ASSERT_TRUE(height);
    // More than a line's ends, since the curve bends, and fewer than the 41 samples, since the
    // tolerance lets some go.
    EXPECT_GT(height->keys.size(), 3u);
    EXPECT_LT(height->keys.size(), 41u);
    for (int i = 0; i <= 40; ++i) {
        // Checked at each original sample, dropped ones included. The small extra term allows for
        // floating-point error at the edge of the tolerance.
        EXPECT_NEAR(at(profile, altitude, i * 0.05), 0.05 * i * i, 1 + 1e-9) << i;
    }

    const char* outer = "sim/cockpit2/radios/indicators/outer_marker_lit";
    // Sample 6, at 0.3 s, is the single lit one. A flag holds its value until its next key, so it
    // is still 1 at 0.349 s and drops to 0 at 0.35 s exactly, with no fractions between.
    EXPECT_EQ(at(profile, outer, 0.29), 0);
    EXPECT_EQ(at(profile, outer, 0.3), 1);
    EXPECT_EQ(at(profile, outer, 0.349), 1);
    EXPECT_EQ(at(profile, outer, 0.35), 0);
    EXPECT_EQ(at(profile, outer, 2), 0);
    // A value that never changes still reaches the end of the flight.
    EXPECT_EQ(at(profile, "sim/aircraft/view/acf_Vfe", 2), 85);
    // The last of 41 samples is number 40, and 40 x 0.05 = 2 s.
    EXPECT_EQ(profile.endTime, 2);
}

// FlightGear's DME drops out for a few samples near the end of its range (distance 0, the flag
// off), and the c172p sets its altimeter to the field's pressure at once (the indicated altitude
// jumps with it): nothing between the values before and after shows, and each step happens at the
// sample that first shows it, a flag in the same row as the values it gates.
TEST(FlightGearRecording, KeepsAStepAsAJumpAtTheRecordedTime) {
    std::string text = twentyASecond(20, [](int i) {
        // Samples 5, 6 and 7 have no DME, from 0.25 s until it returns at 0.4 s; the altimeter is
        // reset from sample 12, at 0.6 s. The slow drift in distance and altitude goes on beneath
        // both, so holding at a step can be told from ordinary movement.
        bool dropOut = i >= 5 && i < 8;
        bool reset = i >= 12;
        return std::vector<std::pair<int, std::string>>{
            {21, dropOut ? "0" : "1"},
            {22, dropOut ? "0.000" : fixed3(25.4 - 0.004 * i)},
            {27, reset ? "29.970" : "29.920"},
            {5, fixed3(1000 + 0.2 * i + (reset ? 47 : 0))}};
    });
    Profile profile = converted(text);
    struct Expected {
        double time;
        double distance;
        int flag;
    };
    // Samples 4 and 5 are at 0.2 and 0.25 s; 7 and 8 at 0.35 and 0.4 s.
    for (const Expected& e :
         {Expected{0.2, 25.384, 1}, Expected{0.225, 25.384, 1}, Expected{0.2499, 25.384, 1},
          Expected{0.25, 0, 0}, Expected{0.375, 0, 0}, Expected{0.4, 25.368, 1},
          Expected{0.425, 25.366, 1}}) {
        // At 0.225 s, half-way into the drop-out, 25.384 must still be held; interpolation would
        // show 12.692. Past 0.4 s the line is followed again: between 25.368 and 25.364 the middle
        // is 25.366.
        EXPECT_NEAR(at(profile, dmeDistance, e.time), e.distance, 1e-9) << e.time;
        EXPECT_EQ(at(profile, hasDme, e.time), e.flag) << e.time;
    }
    // Sample 12, at 0.6 s, is the first with the new setting.
    const char* setting = "sim/cockpit2/gauges/actuators/barometer_setting_in_hg_pilot";
    // Sample 11 gave 1002.2 at 0.55 s and is held until 0.6 s; a line to 1049.4 would show 1025.8
    // here, an altitude never flown.
    EXPECT_EQ(at(profile, altitude, 0.575), 1002.2);
    EXPECT_EQ(at(profile, setting, 0.575), 29.92);
    EXPECT_EQ(at(profile, altitude, 0.6), 1049.4);
    EXPECT_EQ(at(profile, setting, 0.6), 29.97);

    // The drop-out's rows: the held distance, then the flag and the distance together.
    std::vector<std::map<std::string, std::string>> rows = rowsAt(convertedText(text), "0.25");
    // Two rows at one time make the jump: the first ends the old value, the second starts the new,
    // and sampling at exactly that time gives the second. The flag has no value in the first row,
    // as it holds its old one without help.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][dmeDistance], "25.384");
    EXPECT_EQ(rows[0][hasDme], "");
    EXPECT_EQ(rows[1][dmeDistance], "0");
    EXPECT_EQ(rows[1][hasDme], "0");
}

TEST(FlightGearRecording, StartsWhereAskedAndShiftsTheMarks) {
    std::vector<std::vector<std::pair<int, std::string>>> lines;
    // Samples at 20 to 30 s with altitudes 0 to 1000 ft, so an altitude tells which sample it came
    // from.
    for (int i = 0; i <= 10; ++i) {
        lines.push_back({{1, std::to_string(20 + i)}, {5, std::to_string(100 * i)}});
    }
    ProfileOptions options;
    options.from = 22;
    options.to = 28;
    // The marks use the recording's clock, like from and to. With the start at 22, the one at 25.5
    // lands at 3.5 s; those at 21 and 29 lie outside 22 to 28 and are dropped. The caption's comma
    // has to survive being written and parsed again.
    options.marks = {{21, "before the start"}, {25.5, "Climbing, past 500 ft"}, {29, "after"}};
    Profile profile = converted(recording(lines), options);
    EXPECT_EQ(at(profile, altitude, 0), 200);
    EXPECT_EQ(at(profile, altitude, 6), 800);
    EXPECT_EQ(profile.endTime, 6);
    ASSERT_EQ(profile.marks.size(), 1u);
    EXPECT_EQ(profile.marks[0].time, 3.5);
    EXPECT_EQ(profile.marks[0].caption, "Climbing, past 500 ft");
}

TEST(FlightGearRecording, SaysWhichLineIsWrong) {
    struct Case {
        std::string recording;
        ProfileOptions options;
        std::string error;
    };
    // Lines count from 1. Once a line number is given, the rest of the message is what parseLine
    // said. The start of 5 s lies after both samples, at 2 and 3 s, which is reported differently
    // from a recording that is empty to begin with.
    const Case cases[] = {
        {recording({{{1, "1"}}, {{1, "x"}}}),
         {},
         "rec.csv:2: field 1 (time): \"x\" is not a number"},
        {recording({{{1, "2"}}, {{1, "3"}}, {{1, "2.5"}}}),
         {},
         "rec.csv:3: time 2.5 goes back before 3"},
        {recording({{{1, "2"}}, {{1, "3"}, {2, "1e39"}}}),
         {},
         "rec.csv:2: field 2 (indicated airspeed): \"1e39\" is beyond a float's range"},
        {"", {}, "rec.csv: no samples"},
        {recording({{{1, "2"}}, {{1, "3"}}}), startingAt(5), "rec.csv: no samples from 5 s on"},
        {recording({{{1, "0"}}, {{1, "3601"}}}),
         {},
         "rec.csv: the flight lasts 3601 s, more than a profile's 3600 s"},
    };
    for (const Case& c : cases) {
        std::string profile;
        std::string error;
        EXPECT_FALSE(recordingToProfile(c.recording, "rec.csv", c.options, profile, error));
        EXPECT_EQ(error, c.error);
    }
}

// The flights committed with their recordings: each profile is what the converter makes of the
// recording beside it, and shows every value FlightGear recorded within its tolerance, a step
// never as a value between the two sides of it.
class CommittedFlight : public testing::TestWithParam<const char*> {
protected:
    // The parameter is the stem that a flight's files share; the suffix picks the profile, the
    // recording or the marks.
    std::string path(const std::string& suffix) const {
        return std::string(LUMORA_FLIGHTS_DIR) + "/" + GetParam() + suffix;
    }
    std::string read(const std::string& file) const {
        std::string text;
        std::string error;
        // Used for the compressed recording and for the plain profile and marks alike. A file that
        // can't be read fails the test but not at once, and the text as it then stands is
        // returned.
        EXPECT_TRUE(readRecording(file, text, error)) << error;
        return text;
    }
    // The recorder's rule: the profile begins ten seconds before the first mark and ends at the
    // last.
    ProfileOptions options() const {
        ProfileOptions result;
        std::string error;
        EXPECT_TRUE(parseMarks(read(path(".marks.csv")), "marks", result.marks, error)) << error;
        EXPECT_FALSE(result.marks.empty());
        // The expectation above doesn't stop the function, so this keeps an empty list from being
        // indexed.
        if (!result.marks.empty()) {
            // Never before 0, so a first mark at 4 s starts the profile at 0. Rounding to a
            // thousandth matters because every time in the profile is counted from here: a start
            // that differed slightly would shift them and the committed profile would no longer
            // match.
            result.from = std::round(std::max(0.0, result.marks[0].time - 10) * 1000) / 1000;
            result.to = result.marks.back().time;
        }
        return result;
    }
};

// Comment lines are left out of the comparison, so their wording may differ. Every kept line gets
// a newline, so a missing one at the end of a file doesn't count as a difference either.
std::string withoutComments(const std::string& profile) {
    std::string kept;
    std::istringstream lines(profile);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("#")) {
            kept += line + "\n";
        }
    }
    return kept;
}

TEST_P(CommittedFlight, IsItsRecordingConverted) {
    std::string remade;
    std::string error;
    ASSERT_TRUE(
        recordingToProfile(read(path(".recording.csv.gz")), "recording", options(), remade, error))
        << error;
    // The lines differ after a change to the converter: scripts/record-flight.sh --convert.
    EXPECT_TRUE(withoutComments(remade) == withoutComments(read(path(".csv"))))
        << path(".csv") << " is not what the converter makes of its recording";
}

// The precision at which a profile holds times and values: 12.3456 becomes 12.346.
double roundedToWritten(double value) {
    return std::round(value * 1000) / 1000;
}

TEST_P(CommittedFlight, ShowsEveryRecordedValueWithinItsToleranceAndNoValueBetweenAStep) {
    ParseResult parsed = parseProfile(read(path(".csv")), path(".csv"));
    ASSERT_TRUE(parsed.ok) << parsed.error.text();
    const Profile& profile = parsed.profile;
    // Supplies both ends of the flight: the start to subtract and the time after which samples are
    // ignored.
    ProfileOptions from = options();

    // The recording's samples in the profile's time, as the converter takes them.
    std::vector<Sample> samples;
    std::istringstream lines(read(path(".recording.csv.gz")));
    for (std::string line; std::getline(lines, line);) {
        Sample sample;
        std::string error;
        ASSERT_TRUE(parseLine(line, sample, error)) << error;
        // Compared before the shift, while the time is still on the recording's clock. Stopping
        // here relies on times that don't go back, which the converter demands of a recording.
        if (sample.time > from.to) {
            break;
        }
        sample.time = roundedToWritten(sample.time - from.from);
        // Drops samples before the start, and those whose time rounds to the one before. The times
        // kept therefore rise strictly, so the intervals computed below are never 0.
        if (sample.time >= 0 && (samples.empty() || sample.time > samples.back().time)) {
            samples.push_back(sample);
        }
    }
    // Without this, a recording that gave few samples or none would let the loops below pass
    // having checked next to nothing.
    ASSERT_GT(samples.size(), 1000u);

    // What was written rounds each value to a thousandth.
    constexpr double rounding = 0.0005 + 1e-9;
    std::span<const ConvertedDataref> datarefs = convertedDatarefs();
    for (size_t c = 0; c < datarefs.size(); ++c) {
        const ConvertedDataref& dataref = datarefs[c];
        const Track* track = trackNamed(profile, dataref.name);
        ASSERT_TRUE(track) << dataref.name;
        // NAN stands for a time without a value: every comparison with it is false, so the checks
        // below fail instead of passing by chance.
        auto shown = [&](double time) { return sampleTrack(*track, time).value_or(NAN); };
        // Headings are compared around the circle, so 359 and 1 are 2 apart, not 358, and 360
        // equals 0.
        auto apart = [&](double a, double b) {
            return std::fabs(dataref.heading ? std::remainder(a - b, 360.0) : a - b);
        };
        double largest = 0;
        int steps = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            double recorded = samples[i].values[c];
            double error = apart(shown(samples[i].time), recorded);
            ASSERT_LE(error, dataref.tolerance + rounding)
                << dataref.name << " at " << samples[i].time << ": " << recorded;
            largest = std::max(largest, error);
            if (i == 0) {
                continue;
            }
            // Half-way to the next sample: held across a step, on the line otherwise.
            double before = samples[i - 1].values[c];
            double seconds = samples[i].time - samples[i - 1].time;
            // Both sides are rounded first, so a change is judged as the profile can express it.
            double moved = apart(roundedToWritten(recorded), roundedToWritten(before));
            // For an integer any change is a step. Other values must move by more than the
            // tolerance and faster than the dataref's fastest rate: were that 100 a second, a move
            // in 0.05 s would have to exceed 5 as well as the tolerance. A quick but tiny change,
            // or a large one over a long gap, stays a line.
            bool step = dataref.integer
                            ? moved != 0
                            : moved > dataref.tolerance && moved > dataref.fastest * seconds;
            double middle = samples[i - 1].time + seconds / 2;
            if (step) {
                ++steps;
                // Held to the rounding alone, not the tolerance: across a step the old value
                // itself must show, not one leaning towards the new.
                ASSERT_LE(apart(shown(middle), before), rounding)
                    << dataref.name << " between " << samples[i - 1].time << " (" << before
                    << ") and " << samples[i].time << " (" << recorded << ")";
            } else if (!dataref.integer) {
                // The middle of the straight line between the two samples, by the short way round
                // for a heading: from 359 to 1 it is 359 + 2 / 2 = 360, which apart() treats as 0.
                // Samples the converter dropped are checked here too, as the loop runs over the
                // recording and not over the track's keys.
                double onTheWay =
                    before + (dataref.heading ? std::remainder(recorded - before, 360.0)
                                              : recorded - before) /
                                 2;
                error = apart(shown(middle), onTheWay);
                ASSERT_LE(error, dataref.tolerance + rounding) << dataref.name << " at " << middle;
                largest = std::max(largest, error);
            }
        }
        // Shows how much of each tolerance is used, which helps when one is to be changed. The
        // name is copied into a string because a string_view need not end in a NUL, which printf
        // needs.
        std::printf("%-58s within %-6g of %-6g, %d steps\n", std::string(dataref.name).c_str(),
                    largest, dataref.tolerance, steps);
    }
}

// The hyphens belong to the file names that path() builds, but a test name can't hold them, so
// "bikf-ils-10" is reported as bikf_ils_10.
INSTANTIATE_TEST_SUITE_P(Flights, CommittedFlight,
                         testing::Values("bikf-ils-10", "amphibian-manoeuvres"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The converter's command line: each problem a message and its exit status, a good recording a
// profile lumora-sim reads.
TEST(FlightGearProfileTool, ConvertsARecordingAndRefusesWhatItCannotUse) {
    namespace fs = std::filesystem;
    fs::path work = fs::path(LUMORA_FLIGHTGEAR_TEST_OUT);
    fs::create_directories(work);
    std::string good = (work / "recording.csv").string();
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the tool is run on it.
    std::ofstream(good) << recording({{{1, "50"}, {2, "60"}}, {{1, "51"}, {2, "61"}}});
    std::string marks = (work / "marks.csv").string();
    std::ofstream(marks) << "50.5,Half way\n";
    std::string badMarks = (work / "bad-marks.csv").string();
    std::ofstream(badMarks) << "Half way\n";
    std::string out = (work / "profile.csv").string();
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    // Status 1 is for a command line or contents the tool can't use, 2 for a file it can't read or
    // write. The good run comes last, so that the profile read after the loop is the one it wrote.
    const Case cases[] = {
        {{good}, 1, "expected a recording and a profile to write"},
        {{"--rate", "4", good, out}, 1, "unknown option --rate"},
        {{"--from", "-1", good, out}, 1, "--from needs a number of seconds from 0 to 1000000"},
        {{"--to"}, 1, "--to needs a value"},
        {{"--speed", "2", good, out}, 1, "unknown option --speed"},
        {{work.string(), out}, 2, "cannot read " + work.string() + " (not a readable file)"},
        {{(work / "missing.csv").string(), out}, 2, "not a readable file"},
        {{"--marks", work.string(), good, out}, 2, "not a readable file"},
        {{"--marks", badMarks, good, out}, 1, badMarks + ":1: expected TIME,CAPTION"},
        {{good, (work / "no-such-folder" / "p.csv").string()}, 2, "cannot write"},
        {{"--marks", marks, good, out}, 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {LUMORA_FLIGHTGEAR_PROFILE_EXE};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        test::Finished run = test::runProgram(arguments);
        EXPECT_EQ(run.status, c.status) << run.output;
        // An empty message is found in any output, so the good run is judged by its status here
        // and by its profile below.
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    ParseResult parsed = parseProfile(text.str(), out);
    ASSERT_TRUE(parsed.ok) << parsed.error.text();
    ASSERT_EQ(parsed.profile.marks.size(), 1u);
    // Without --from the profile starts at the first sample, at 50 s: the mark at 50.5 comes to
    // 0.5, and the last sample, at 51, makes the end 1.
    EXPECT_EQ(parsed.profile.marks[0].time, 0.5);
    EXPECT_EQ(parsed.profile.endTime, 1);
}

} // namespace
} // namespace sim::flightgear
