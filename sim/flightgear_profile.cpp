#include "sim/flightgear_profile.h"

#include "sim/flightgear_protocol.h"
#include "sim/profile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <zlib.h>

namespace sim::flightgear {

namespace {

// Three decimals, without trailing zeros: what the profile holds, and what is compared.
std::string formatValue(double value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    std::string text = buffer;
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text == "-0" ? "0" : text;
}

double writtenValue(const std::string& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// One keyframe of a column. Two at one time make a jump: the value held up to it (`before`)
// and the value from it on.
struct Key {
    double time = 0;
    double value = 0;
    bool before = false;
};

// Samples rounded as the profile writes them: the thinning compares what is written.
struct Column {
    const ConvertedDataref* dataref = nullptr;
    std::vector<double> times;
    std::vector<double> values;
};

// How far a value moved from one sample to the next; a heading the short way round.
double change(const ConvertedDataref& dataref, double from, double to) {
    double difference = to - from;
    if (dataref.heading) {
        difference = std::remainder(difference, 360.0);
    }
    return difference;
}

// A step between samples i - 1 and i: any change of a whole number, or a change of a float
// beyond its tolerance and faster than it can move.
bool isStep(const Column& column, size_t i) {
    double moved = std::fabs(change(*column.dataref, column.values[i - 1], column.values[i]));
    if (column.dataref->integer) {
        return moved != 0;
    }
    double seconds = column.times[i] - column.times[i - 1];
    return moved > column.dataref->tolerance && moved > column.dataref->fastest * seconds;
}

// The samples first to last (one run without steps) thinned to the fewest whose straight lines
// pass within the tolerance of every sample between them: from each kept sample, the next kept
// one is the farthest whose line from it stays inside the band of every sample on the way.
// Values are unwrapped headings where the column is one.
void thinRun(const Column& column, const std::vector<double>& values, size_t first, size_t last,
             std::vector<Key>& keys) {
    const double tolerance = column.dataref->tolerance;
    size_t anchor = first;
    keys.push_back({column.times[anchor], values[anchor]});
    while (anchor < last) {
        double lowest = -INFINITY;
        double highest = INFINITY;
        size_t reach = anchor + 1;
        for (size_t j = anchor + 1; j <= last; ++j) {
            double seconds = column.times[j] - column.times[anchor];
            double slope = (values[j] - values[anchor]) / seconds;
            if (slope >= lowest && slope <= highest) {
                reach = j;
            }
            lowest = std::max(lowest, (values[j] - tolerance - values[anchor]) / seconds);
            highest = std::min(highest, (values[j] + tolerance - values[anchor]) / seconds);
            if (lowest > highest) {
                break;
            }
        }
        anchor = reach;
        keys.push_back({column.times[anchor], values[anchor]});
    }
}

// A heading into 0 to 360; north is 360 where the line beside it lies below north, else 0.
double wrapHeading(double unwrapped, bool besideIsBelow) {
    double wrapped = std::fmod(unwrapped, 360.0);
    if (wrapped < 0) {
        wrapped += 360;
    }
    return wrapped == 0 && besideIsBelow ? 360.0 : wrapped;
}

// A heading's keys wrapped into 0 to 360, with a jump from 360 to 0 (or back) wherever a line
// between two keys passes north, so that nothing sweeps the long way round. A key held before a
// jump is followed by the jump's key; every other key by a line.
std::vector<Key> wrapHeadings(const std::vector<Key>& unwrapped) {
    std::vector<Key> keys;
    for (size_t i = 0; i < unwrapped.size(); ++i) {
        const Key& key = unwrapped[i];
        bool lineIn = i > 0 && !unwrapped[i - 1].before;
        bool lineOut = i + 1 < unwrapped.size() && !key.before;
        if (lineIn) {
            const Key& from = unwrapped[i - 1];
            // Each north strictly between the two keys.
            bool clockwise = key.value > from.value;
            double low = std::min(from.value, key.value);
            double high = std::max(from.value, key.value);
            double firstTurn = std::floor(low / 360) + 1;
            double lastTurn = std::ceil(high / 360) - 1;
            for (double n = 0; n <= lastTurn - firstTurn; ++n) {
                double north = 360 * (clockwise ? firstTurn + n : lastTurn - n);
                double time = from.time + (key.time - from.time) * (north - from.value) /
                                              (key.value - from.value);
                keys.push_back({time, clockwise ? 360.0 : 0.0, true});
                keys.push_back({time, clockwise ? 0.0 : 360.0});
            }
        }
        double arriving = lineIn ? wrapHeading(key.value, unwrapped[i - 1].value < key.value) : NAN;
        double leaving = lineOut ? wrapHeading(key.value, unwrapped[i + 1].value < key.value) : NAN;
        if (lineIn && lineOut && arriving != leaving) {
            keys.push_back({key.time, arriving, true});
            keys.push_back({key.time, leaving});
        } else {
            keys.push_back({key.time,
                            lineIn    ? arriving
                            : lineOut ? leaving
                                      : wrapHeading(key.value, false),
                            key.before});
        }
    }
    return keys;
}

// A column's keys: a whole number wherever it changes; a float thinned between its steps, each
// step a jump at the sample that first shows the new value.
std::vector<Key> keysOf(const Column& column) {
    std::vector<Key> keys;
    const size_t count = column.values.size();
    if (column.dataref->integer) {
        for (size_t i = 0; i < count; ++i) {
            if (i == 0 || column.values[i] != column.values[i - 1]) {
                keys.push_back({column.times[i], column.values[i]});
            }
        }
        return keys;
    }
    // Each run between steps continues its heading from where the last sample left it.
    std::vector<double> values = column.values;
    size_t runStart = 0;
    for (size_t i = 1; i <= count; ++i) {
        if (i < count && !isStep(column, i)) {
            if (column.dataref->heading) {
                values[i] = values[i - 1] + change(*column.dataref, values[i - 1], values[i]);
            }
            continue;
        }
        thinRun(column, values, runStart, i - 1, keys);
        if (i < count) {
            keys.push_back({column.times[i], values[i - 1], true});
        }
        runStart = i;
    }
    return column.dataref->heading ? wrapHeadings(keys) : keys;
}

// Times to the microsecond (a north crossing falls between samples), values to three decimals.
std::string formatTime(double time) {
    std::string text = formatValue(time);
    double rounded = writtenValue(text);
    if (std::fabs(rounded - time) > 5e-7) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%.6f", time);
        text = buffer;
        while (text.back() == '0') {
            text.pop_back();
        }
    }
    return text;
}

// One table: a row at each keyframe's time, a jump's held values in a row of their own before
// it, so whatever changes at a sample (a flag and the values it gates) changes in one row.
std::string writeTable(const std::vector<Column>& columns) {
    std::vector<std::vector<Key>> keys;
    for (const Column& column : columns) {
        keys.push_back(keysOf(column));
    }
    std::string out = "time";
    for (const Column& column : columns) {
        out += ",";
        out += column.dataref->name;
    }
    out += "\n";
    std::vector<size_t> next(columns.size(), 0);
    while (true) {
        double time = INFINITY;
        for (size_t c = 0; c < columns.size(); ++c) {
            if (next[c] < keys[c].size()) {
                time = std::min(time, keys[c][next[c]].time);
            }
        }
        if (time == INFINITY) {
            break;
        }
        for (bool before : {true, false}) {
            std::string row = formatTime(time);
            bool any = false;
            for (size_t c = 0; c < columns.size(); ++c) {
                row += ",";
                if (next[c] < keys[c].size() && keys[c][next[c]].time == time &&
                    keys[c][next[c]].before == before) {
                    row += formatValue(keys[c][next[c]].value);
                    ++next[c];
                    any = true;
                }
            }
            if (any) {
                out += row + "\n";
            }
        }
    }
    return out;
}

} // namespace

bool readRecording(const std::string& path, std::string& text, std::string& error) {
    error = "cannot read " + path + " (not a readable file)";
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) {
        return false;
    }
    // zlib reads a file that is not compressed as it is.
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    text.clear();
    std::array<char, 1 << 16> buffer;
    int read = 0;
    while ((read = gzread(file, buffer.data(), buffer.size())) > 0) {
        if (text.size() + static_cast<size_t>(read) > largestRecording) {
            error = path + " holds more than " + std::to_string(largestRecording >> 20) + " MB";
            gzclose(file);
            return false;
        }
        text.append(buffer.data(), static_cast<size_t>(read));
    }
    int status = Z_OK;
    const char* reason = gzerror(file, &status);
    bool good = read == 0 && (status == Z_OK || status == Z_STREAM_END);
    if (!good) {
        error = "cannot read " + path + ": " + (status == Z_ERRNO ? std::strerror(errno) : reason);
    }
    gzclose(file);
    return good;
}

bool parseMarks(std::string_view text, const std::string& file, std::vector<RecordingMark>& marks,
                std::string& error) {
    int number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        size_t comma = line.find(',');
        RecordingMark mark;
        auto [stop, problem] =
            std::from_chars(line.data(), line.data() + std::min(comma, line.size()), mark.time);
        if (comma == std::string_view::npos || comma + 1 == line.size() || problem != std::errc() ||
            stop != line.data() + comma || !std::isfinite(mark.time) || mark.time < 0 ||
            mark.time > 1e6) {
            error = file + ":" + std::to_string(number) + ": expected TIME,CAPTION";
            return false;
        }
        mark.caption = std::string(line.substr(comma + 1));
        marks.push_back(mark);
    }
    return true;
}

bool recordingToProfile(std::string_view recording, const std::string& file,
                        const ProfileOptions& options, std::string& profile, std::string& error) {
    std::vector<Sample> samples;
    int lineNumber = 0;
    size_t start = 0;
    while (start < recording.size()) {
        size_t end = recording.find('\n', start);
        std::string_view line = recording.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? recording.size() : end + 1;
        ++lineNumber;
        if (line.empty() || line == "\r") {
            continue;
        }
        Sample sample;
        std::string problem;
        if (!parseLine(line, sample, problem)) {
            error = file + ":" + std::to_string(lineNumber) + ": " + problem;
            return false;
        }
        if (!samples.empty() && sample.time < samples.back().time) {
            error = file + ":" + std::to_string(lineNumber) + ": time " + formatValue(sample.time) +
                    " goes back before " + formatValue(samples.back().time);
            return false;
        }
        // A paused simulator repeats its time: one sample per moment.
        if (!samples.empty() && sample.time == samples.back().time) {
            continue;
        }
        samples.push_back(sample);
    }
    if (samples.empty()) {
        error = file + ": no samples";
        return false;
    }
    double origin = options.from >= 0 ? options.from : samples.front().time;
    std::erase_if(samples, [&](const Sample& sample) {
        return sample.time < origin || (options.to >= 0 && sample.time > options.to);
    });
    if (samples.empty()) {
        error = file + ": no samples from " + formatValue(origin) + " s" +
                (options.to >= 0 ? " to " + formatValue(options.to) + " s" : std::string(" on"));
        return false;
    }
    if (samples.back().time - origin > longestFlight) {
        error = file + ": the flight lasts " + formatValue(samples.back().time - origin) +
                " s, more than a profile's " + formatValue(longestFlight) + " s";
        return false;
    }

    std::vector<Column> columns;
    for (const ConvertedDataref& dataref : convertedDatarefs()) {
        columns.push_back({&dataref, {}, {}});
    }
    for (const Sample& sample : samples) {
        double time = writtenValue(formatValue(sample.time - origin));
        // Two samples a rounding apart are one moment.
        if (!columns[0].times.empty() && time == columns[0].times.back()) {
            continue;
        }
        for (size_t c = 0; c < columns.size(); ++c) {
            columns[c].times.push_back(time);
            columns[c].values.push_back(writtenValue(formatValue(sample.values[c])));
        }
    }

    profile.clear();
    size_t lineStart = 0;
    while (!options.header.empty() && lineStart <= options.header.size()) {
        size_t end = options.header.find('\n', lineStart);
        profile += "# " + options.header.substr(lineStart, end - lineStart) + "\n";
        if (end == std::string::npos) {
            break;
        }
        lineStart = end + 1;
    }
    profile += "\n# Each value within its tolerance of the recording, steps kept as jumps.\n";
    profile += writeTable(columns);
    // A mark at the end of the range may come after its last sample.
    double end = (options.to >= 0 ? options.to : samples.back().time) - origin;
    bool firstMark = true;
    for (const RecordingMark& mark : options.marks) {
        double time = mark.time - origin;
        if (time < 0 || time > end) {
            continue;
        }
        if (firstMark) {
            profile += "\n";
            firstMark = false;
        }
        profile += "mark," + formatValue(time) + "," + mark.caption + "\n";
    }
    return true;
}

} // namespace sim::flightgear
