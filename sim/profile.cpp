/*
 * Turns the text of a flight profile into tracks of keyframes, timed events and marks, and reads a
 * track's value at a given moment. A parser goes through the text once, line by line; the first
 * word of a line picks its handler, and a header line decides which track each column of the rows
 * below it feeds. The first error ends the parse, while warnings pile up beside the result. Events
 * and marks are sorted by time at the end, but keyframes must arrive in time order, because
 * sampling finds them by binary search.
 */
#include "sim/profile.h"

#include "sim/excerpt.h"
#include "sim/number_ranges.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace sim {

// Gives the file:line:column: message form that compilers use, as in "flight.csv:3:8: a mark needs
// a caption".
std::string Diagnostic::text() const {
    return pathExcerpt(file) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
           message;
}

namespace {

struct Field {
    // A view into the line being parsed, so text that must outlast the parse is copied into a
    // std::string.
    std::string_view text; // trimmed
    // Counted from 1 and in bytes, so a multi-byte UTF-8 character moves the column by more than
    // one.
    int column = 1;        // where the trimmed text starts (or would)
};

// The carriage return counts as blank so that files with CRLF line ends parse the same: lines are
// cut at '\n' alone.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Cuts at every comma, with no quoting, and returns at least one field even for an empty line, so
// callers may use front() and back(). "a, b ,c" gives a, b and c at columns 1, 4 and 7; a trailing
// comma adds an empty last field.
std::vector<Field> splitFields(std::string_view line) {
    std::vector<Field> fields;
    size_t start = 0;
    while (true) {
        size_t end = line.find(',', start);
        size_t stop = end == std::string_view::npos ? line.size() : end;
        size_t first = start;
        while (first < stop && isBlank(line[first])) {
            ++first;
        }
        size_t last = stop;
        while (last > first && isBlank(line[last - 1])) {
            --last;
        }
        // An empty field is placed where it starts.
        size_t column = first == last ? start : first;
        fields.push_back({line.substr(first, last - first), static_cast<int>(column) + 1});
        if (end == std::string_view::npos) {
            return fields;
        }
        start = end + 1;
    }
}

// Accepts a field only if the whole of it is a number: "12x" and "1e999" both give nothing. "inf"
// and "nan" do parse, so callers that need a finite value must check for it.
std::optional<double> parseNumber(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // std::from_chars refuses a leading plus sign, which a person may well write.
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

const char* const intRange = "from -2147483648 to 2147483647";

// Writes the shortest text that reads back as the same double, so messages show 0.1 and not a long
// tail of digits. The buffer has room for the longest such text.
std::string formatNumber(double value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

// A column of the current table: the track it feeds, or none for an ignored column.
struct Column {
    // An index into the profile's tracks, not a pointer, since adding a track may move them all.
    int track = -1;
};

// Good for one run: run() moves the result out, and the table state is never reset. The profile
// text is only viewed, so it must stay alive until run() returns.
class Parser {
public:
    Parser(std::string_view text, const std::string& file) : text(text) {
        result.profile.file = file;
    }

    ParseResult run() {
        // A byte-order mark, as some spreadsheets write before the first line.
        size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
        int lineNumber = 0;
        // With <= an empty text, or the nothing after a final newline, is still parsed as one
        // blank line, which does no harm. The search then finds no newline and the loop ends.
        while (start <= text.size() && !failed) {
            size_t end = text.find('\n', start);
            std::string_view line = text.substr(
                start, end == std::string_view::npos ? text.size() - start : end - start);
            ++lineNumber;
            parseLine(line, lineNumber);
            if (end == std::string_view::npos) {
                break;
            }
            start = end + 1;
        }
        // A failed parse hands back what was read so far, neither sorted nor pruned, with the
        // error beside it; only a complete parse reaches the line that sets ok.
        if (failed) {
            return std::move(result);
        }
        finish();
        result.ok = true;
        return std::move(result);
    }

private:
    std::string_view text;
    ParseResult result;
    bool failed = false;
    // The line being parsed, counted from 1; each diagnostic takes its line number from here.
    int line = 0;
    bool haveHeader = false;
    std::vector<Column> columns;
    // Compared only while haveRow is set, so its starting value means nothing.
    double previousRowTime = 0;
    bool haveRow = false;
    bool haveScreen = false;

    Diagnostic at(int column, std::string message) const {
        return {result.profile.file, line, column, std::move(message)};
    }

    // Keeps the first error only, so a later failure on the same line can't hide the cause. It
    // doesn't unwind: the caller must return, or test failed, by itself.
    void fail(int column, std::string message) {
        if (!failed) {
            result.error = at(column, std::move(message));
            failed = true;
        }
    }

    void warn(int column, std::string message) {
        result.warnings.push_back(at(column, std::move(message)));
    }

    // Each valid time stretches the flight, even where it sets no value: under a header of two
    // columns, the row "60,," adds no keyframe but makes the flight last at least 60 s.
    void noteTime(double time) { result.profile.endTime = std::max(result.profile.endTime, time); }

    // A time of a statement or row: a finite number of seconds, 0 or more.
    std::optional<double> parseTime(const Field& field) {
        std::optional<double> time = parseNumber(field.text);
        if (!time) {
            fail(field.column, field.text.empty() ? "a time is missing here"
                                                  : quotedExcerpt(field.text) + " is not a number");
            return std::nullopt;
        }
        // "inf" and "nan" get past parseNumber and are stopped here, before they can reach endTime
        // or a comparison of times.
        if (!std::isfinite(*time) || *time < 0 || *time > longestFlight) {
            fail(field.column,
                 "a time is a number of seconds from 0 to 3600; found " + excerpt(field.text));
            return std::nullopt;
        }
        noteTime(*time);
        return time;
    }

    std::optional<int> parseInteger(const Field& field, const char* what) {
        std::optional<double> value = parseNumber(field.text);
        if (!value || !isWholeNumber(*value)) {
            fail(field.column,
                 std::string(what) + " is a whole number; found " +
                     (field.text.empty() ? std::string("nothing") : quotedExcerpt(field.text)));
            return std::nullopt;
        }
        // Must come before the cast: converting a double outside int's range is undefined
        // behaviour in C++.
        if (!fitsInt(*value)) {
            fail(field.column,
                 std::string(what) + " is " + intRange + "; found " + excerpt(field.text));
            return std::nullopt;
        }
        return static_cast<int>(*value);
    }

    bool expectFields(const std::vector<Field>& fields, size_t count, const char* form) {
        if (fields.size() != count) {
            // Points at the first field too many, or at the last one present when some are
            // missing: "screen,800,600,1" is reported at column 16, "screen,800" at column 8.
            int column = fields.size() > count ? fields[count].column : fields.back().column;
            fail(column, std::string("expected ") + form);
            return false;
        }
        return true;
    }

    // A track is known by its name and element together, with -1 for a name without brackets, so a
    // later header or a view line that names the same pair goes on filling the same track.
    int findOrAddTrack(const std::string& dataref, int element, DatarefType type) {
        auto& tracks = result.profile.tracks;
        for (size_t i = 0; i < tracks.size(); ++i) {
            if (tracks[i].dataref == dataref && tracks[i].element == element) {
                return static_cast<int>(i);
            }
        }
        tracks.push_back({dataref, element, type, {}});
        return static_cast<int>(tracks.size() - 1);
    }

    void addKey(int trackIndex, double time, double value, int column) {
        Track& track = result.profile.tracks[static_cast<size_t>(trackIndex)];
        // Keeps each track's times from falling, which sampleTrack relies on. The check on rows
        // isn't enough, as several tables and view lines may feed one track. Equal times are let
        // through and make a step.
        if (!track.keys.empty() && time < track.keys.back().time) {
            fail(column, "time " + formatNumber(time) + " goes back before " +
                             formatNumber(track.keys.back().time) + ", the last value given for " +
                             quotedExcerpt(track.dataref));
            return;
        }
        track.keys.push_back({time, value});
    }

    void parseLine(std::string_view raw, int lineNumber) {
        // Set before anything can fail, since diagnostics read it.
        line = lineNumber;
        // Everything from the first '#' is a comment, inside a mark's caption too. Without a '#',
        // find gives npos and substr takes the whole line.
        std::string_view content = raw.substr(0, raw.find('#'));
        if (std::all_of(content.begin(), content.end(), isBlank)) {
            return;
        }
        std::vector<Field> fields = splitFields(content);
        std::string_view keyword = fields.front().text;
        if (keyword == "time") {
            parseHeader(fields);
        } else if (keyword == "screen") {
            parseScreen(fields);
        } else if (keyword == "view") {
            parseView(fields);
        } else if (keyword == "command") {
            parseCommand(fields);
        } else if (keyword == "mouse") {
            parseMouse(fields);
        } else if (keyword == "mark") {
            // Gets the raw line as well, because a caption may hold commas and the split has cut
            // it there.
            parseMark(raw, fields);
        } else if (parseNumber(keyword)) {
            parseRow(fields);
        } else {
            fail(fields.front().column,
                 "expected a row of values or one of time, screen, view, command, mouse, mark; "
                 "found " +
                     quotedExcerpt(keyword));
        }
    }

    void parseHeader(const std::vector<Field>& fields) {
        haveHeader = true;
        // A new table may start at an earlier time than the last row of the one before; a track
        // that both tables feed is still held to its own order by addKey.
        haveRow = false;
        // One entry for each field after "time", so field i belongs to columns[i - 1]. All start
        // out ignored, and a name that isn't recognised just stays so, which keeps the count right
        // for the rows.
        columns.assign(fields.size() - 1, Column{});
        for (size_t i = 1; i < fields.size() && !failed; ++i) {
            const Field& field = fields[i];
            if (field.text.empty()) {
                fail(field.column, "a column name is missing here");
                return;
            }
            std::string_view name = field.text;
            int element = -1;
            size_t bracket = name.find('[');
            if (bracket != std::string_view::npos) {
                std::string_view index = name.substr(bracket + 1);
                std::optional<double> value;
                // For "name[3]" the index is "3]", and the digits before the bracket are parsed. A
                // missing ']' leaves value empty, which the next test reports.
                if (!index.empty() && index.back() == ']') {
                    value = parseNumber(index.substr(0, index.size() - 1));
                }
                // NaN differs from its own truncation and infinity is over the limit, so both are
                // refused, and what is left fits the cast to int.
                if (!value || *value != std::trunc(*value) || *value < 0 || *value > 1e6) {
                    fail(field.column + static_cast<int>(bracket),
                         "an element is written as [0], [1], ...; found " +
                             quotedExcerpt(name.substr(bracket)));
                    return;
                }
                element = static_cast<int>(*value);
                name = name.substr(0, bracket);
            }
            const simhost::SimulatorDataref* dataref = simhost::findSimulatorDataref(name);
            if (!dataref) {
                warn(field.column, "unknown dataref " + quotedExcerpt(name) +
                                       ": the plug-in does not read it; its column is ignored");
                continue;
            }
            if (element >= 0 && dataref->type != DatarefType::FloatArray) {
                fail(field.column + static_cast<int>(bracket), quotedExcerpt(name) +
                                                                   " is not an array; drop the [" +
                                                                   std::to_string(element) + "]");
                return;
            }
            // Elements count from 0: with a length of 8, [7] is the last one taken and [8] fails.
            if (element >= dataref->length) {
                fail(field.column + static_cast<int>(bracket),
                     quotedExcerpt(name) + " has " + std::to_string(dataref->length) +
                         " elements, [0] to [" + std::to_string(dataref->length - 1) + "]");
                return;
            }
            for (size_t j = 1; j < i; ++j) {
                // Compares the name with its brackets, so two elements of one array may stand side
                // by side. A true repeat would give its track two keyframes in every row, the
                // right-hand one hiding the other.
                if (fields[j].text == field.text) {
                    fail(field.column, "column " + quotedExcerpt(field.text) + " is named twice");
                    return;
                }
            }
            columns[i - 1].track = findOrAddTrack(std::string(name), element, dataref->type);
        }
    }

    void parseRow(const std::vector<Field>& fields) {
        if (!haveHeader) {
            fail(fields.front().column,
                 "a row of values needs a \"time,<dataref>,...\" header line above it");
            return;
        }
        std::optional<double> time = parseTime(fields.front());
        if (!time) {
            return;
        }
        // Two rows may share a time, which makes a value jump there instead of sliding.
        if (haveRow && *time < previousRowTime) {
            fail(fields.front().column, "time " + excerpt(fields.front().text) +
                                            " comes before the previous row's " +
                                            formatNumber(previousRowTime));
            return;
        }
        haveRow = true;
        previousRowTime = *time;
        if (fields.size() != columns.size() + 1) {
            int column = fields.size() > columns.size() + 1 ? fields[columns.size() + 1].column
                                                            : fields.back().column;
            fail(column, "this row has " + std::to_string(fields.size() - 1) +
                             " values but the header names " + std::to_string(columns.size()) +
                             " columns");
            return;
        }
        for (size_t i = 1; i < fields.size() && !failed; ++i) {
            const Field& field = fields[i];
            int trackIndex = columns[i - 1].track;
            if (field.text.empty() || trackIndex < 0) {
                continue; // no keyframe here, or an ignored column
            }
            // The reference stays valid through addKey, which adds keyframes but no tracks.
            const Track& track = result.profile.tracks[static_cast<size_t>(trackIndex)];
            std::optional<double> value = parseNumber(field.text);
            if (!value) {
                fail(field.column, quotedExcerpt(field.text) + " is not a number");
                return;
            }
            // Whole numbers and their range are tested apart so that each gets its own message;
            // fractions are fine for the other types.
            if (track.type == DatarefType::Int && !isWholeNumber(*value)) {
                fail(field.column, quotedExcerpt(track.dataref) + " holds a whole number; found " +
                                       excerpt(field.text));
                return;
            }
            if (track.type == DatarefType::Int && !fitsInt(*value)) {
                fail(field.column, quotedExcerpt(track.dataref) + " holds a whole number " +
                                       intRange + "; found " + excerpt(field.text));
                return;
            }
            if (track.type != DatarefType::Int && beyondFloat(*value)) {
                fail(field.column,
                     excerpt(field.text) + " is beyond a float's range; write inf for infinity");
                return;
            }
            addKey(trackIndex, *time, *value, field.column);
        }
    }

    void parseScreen(const std::vector<Field>& fields) {
        if (!expectFields(fields, 3, "screen,<width>,<height>")) {
            return;
        }
        if (haveScreen) {
            fail(fields.front().column, "the screen size is given twice");
            return;
        }
        haveScreen = true;
        std::optional<int> width = parseInteger(fields[1], "a screen width");
        // The height is parsed only if the width was; otherwise the empty width is passed on and
        // the one test below covers both.
        std::optional<int> height = width ? parseInteger(fields[2], "a screen height") : width;
        if (!width || !height) {
            return;
        }
        if (*width < 64 || *width > 8192 || *height < 64 || *height > 8192) {
            fail(fields[1].column, "a screen is 64 to 8192 pixels each way");
            return;
        }
        result.profile.screenWidth = *width;
        result.profile.screenHeight = *height;
    }

    void parseView(const std::vector<Field>& fields) {
        if (!expectFields(fields, 3, "view,<time>,<view type>")) {
            return;
        }
        std::optional<double> time = parseTime(fields[1]);
        // A bad time leaves code empty too, so testing code alone also proves that time has a
        // value.
        std::optional<int> code = time ? parseInteger(fields[2], "a view type") : std::nullopt;
        if (!code) {
            return;
        }
        // A view line is shorthand for a keyframe in a view type column: both end up in the same
        // track, and so must keep its time order between them.
        int track = findOrAddTrack(std::string(simhost::viewTypeDataref), -1, DatarefType::Int);
        addKey(track, *time, *code, fields[1].column);
    }

    void parseCommand(const std::vector<Field>& fields) {
        if (!expectFields(fields, 3, "command,<time>,<command name>")) {
            return;
        }
        std::optional<double> time = parseTime(fields[1]);
        if (!time) {
            return;
        }
        if (fields[2].text.empty()) {
            fail(fields[2].column, "a command name is missing here");
            return;
        }
        Event event;
        event.kind = EventKind::Command;
        event.time = *time;
        event.command = std::string(fields[2].text);
        // Only the position is kept, with no message, so that a problem found with the command
        // after parsing can still point at its place in the file.
        event.where = at(fields[2].column, "");
        result.profile.events.push_back(std::move(event));
    }

    void parseMouse(const std::vector<Field>& fields) {
        if (!expectFields(fields, 5, "mouse,<time>,down|drag|up,<x>,<y>")) {
            return;
        }
        std::optional<double> time = parseTime(fields[1]);
        if (!time) {
            return;
        }
        static constexpr std::string_view statuses[] = {"down", "drag", "up"};
        auto found = std::find(std::begin(statuses), std::end(statuses), fields[2].text);
        if (found == std::end(statuses)) {
            fail(fields[2].column,
                 "a mouse event is down, drag or up; found " + quotedExcerpt(fields[2].text));
            return;
        }
        std::optional<int> x = parseInteger(fields[3], "a mouse x");
        std::optional<int> y = x ? parseInteger(fields[4], "a mouse y") : x;
        if (!x || !y) {
            return;
        }
        Event event;
        event.kind = EventKind::Mouse;
        event.time = *time;
        // Codes follow the order of the array: down is 1, drag 2 and up 3. Reordering the names
        // would change what the events mean.
        event.mouseStatus = static_cast<int>(found - std::begin(statuses)) + 1;
        event.x = *x;
        event.y = *y;
        event.where = at(fields[2].column, "");
        // Commands and mouse events share one list, so their order relative to each other
        // survives.
        result.profile.events.push_back(std::move(event));
    }

    void parseMark(std::string_view raw, const std::vector<Field>& fields) {
        if (fields.size() < 3) {
            fail(fields.back().column, "expected mark,<time>,<caption>");
            return;
        }
        std::optional<double> time = parseTime(fields[1]);
        if (!time) {
            return;
        }
        // The caption is the rest of the line, commas included.
        std::string_view content = raw.substr(0, raw.find('#'));
        // The column, less one, is an offset into content, which is the same cut of the line that
        // was split into fields. In "mark,5,Climb, then level" the third field is at column 8, so
        // the caption starts at offset 7 and runs on past the comma. For "mark,5," the offset
        // equals the length, which substr allows, and the caption is empty.
        std::string_view caption = content.substr(static_cast<size_t>(fields[2].column - 1));
        while (!caption.empty() && isBlank(caption.back())) {
            caption.remove_suffix(1);
        }
        if (caption.empty()) {
            fail(fields[2].column, "a mark needs a caption");
            return;
        }
        result.profile.marks.push_back({*time, std::string(caption)});
    }

    void finish() {
        Profile& profile = result.profile;
        // Lines may give events and marks in any order. The sort is stable so that those at the
        // same time keep the order of the file, such as a mouse press followed by its release.
        std::stable_sort(profile.events.begin(), profile.events.end(),
                         [](const Event& a, const Event& b) { return a.time < b.time; });
        std::stable_sort(profile.marks.begin(), profile.marks.end(),
                         [](const Mark& a, const Mark& b) { return a.time < b.time; });
        // Tracks without a single keyframe say nothing.
        std::erase_if(profile.tracks, [](const Track& track) { return track.keys.empty(); });
    }
};

} // namespace

// The result holds copies of the names, commands and captions, so the text may be freed after the
// call.
ParseResult parseProfile(std::string_view text, const std::string& file) {
    return Parser(text, file).run();
}

// Gives nothing before the first keyframe or for a track without any, and holds the last value
// after the final one. In between, Int tracks hold and the others blend linearly.
std::optional<double> sampleTrack(const Track& track, double time) {
    const std::vector<Keyframe>& keys = track.keys;
    // The last keyframe at or before the time: of two at the same time, the later wins.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](double t, const Keyframe& key) { return t < key.time; });
    if (after == keys.begin()) {
        return std::nullopt;
    }
    // With keyframes of 1 and then 9 both at 5 s, time 5 gives 9, while just before it the blend
    // is still heading for 1.
    const Keyframe& from = *(after - 1);
    if (after == keys.end() || track.type == DatarefType::Int) {
        return from.value;
    }
    const Keyframe& to = *after;
    // Infinities and NaN do not blend: such a value holds until the next keyframe.
    if (from.value == to.value || !std::isfinite(from.value) || !std::isfinite(to.value)) {
        return from.value;
    }
    // Never divides by zero: the search puts to.time after the time asked for and from.time at or
    // before it. From 10 at 0 s to 20 at 10 s, time 2.5 gives a fraction of 0.25 and a value of
    // 12.5.
    double fraction = (time - from.time) / (to.time - from.time);
    return from.value + (to.value - from.value) * fraction;
}

} // namespace sim
