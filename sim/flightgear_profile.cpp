#include "sim/flightgear_profile.h"

#include "sim/flightgear_protocol.h"
#include "sim/profile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>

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

std::vector<int> columnsWhere(bool integer) {
    std::vector<int> columns;
    std::span<const ConvertedDataref> datarefs = convertedDatarefs();
    for (int i = 0; i < static_cast<int>(datarefs.size()); ++i) {
        if (datarefs[i].integer == integer) {
            columns.push_back(i);
        }
    }
    return columns;
}

std::string tableHeader(const std::vector<int>& columns) {
    std::string header = "time";
    for (int column : columns) {
        header += ",";
        header += convertedDatarefs()[column].name;
    }
    return header + "\n";
}

struct Row {
    double time = 0;
    std::vector<std::string> cells; // one per column; empty: no value at this time
};

void writeRows(const std::vector<Row>& rows, std::string& out) {
    for (const Row& row : rows) {
        out += formatValue(row.time);
        for (const std::string& cell : row.cells) {
            out += ",";
            out += cell;
        }
        out += "\n";
    }
}

// Where a heading passes north between two rows, a jump from 360 to 0 (or back) at the moment
// it crosses, so that the values between do not sweep the long way round.
void addNorthCrossings(std::vector<Row>& rows, const std::vector<int>& columns) {
    std::vector<Row> crossings;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (!convertedDatarefs()[columns[c]].heading) {
            continue;
        }
        for (size_t i = 0; i + 1 < rows.size(); ++i) {
            double before = writtenValue(rows[i].cells[c]);
            double after = writtenValue(rows[i + 1].cells[c]);
            if (std::fabs(after - before) <= 180) {
                continue;
            }
            bool clockwise = after < before; // 359 to 1
            double travel = clockwise ? 360 - before + after : before + 360 - after;
            double toNorth = clockwise ? 360 - before : before;
            double time = rows[i].time + (rows[i + 1].time - rows[i].time) * (toNorth / travel);
            for (const char* value : {clockwise ? "360" : "0", clockwise ? "0" : "360"}) {
                Row crossing{time, std::vector<std::string>(columns.size())};
                crossing.cells[c] = value;
                crossings.push_back(crossing);
            }
        }
    }
    for (const Row& crossing : crossings) {
        auto place = std::upper_bound(rows.begin(), rows.end(), crossing.time,
                                      [](double time, const Row& row) { return time < row.time; });
        rows.insert(place, crossing);
    }
}

// Inside a run of equal values a cell says nothing new: the value holds across it.
void emptyRepeatedCells(std::vector<Row>& rows) {
    std::vector<Row> written = rows;
    for (size_t i = 1; i + 1 < rows.size(); ++i) {
        for (size_t c = 0; c < rows[i].cells.size(); ++c) {
            if (written[i].cells[c] == written[i - 1].cells[c] &&
                written[i].cells[c] == written[i + 1].cells[c]) {
                rows[i].cells[c].clear();
            }
        }
    }
}

} // namespace

bool recordingToProfile(std::string_view recording, const std::string& file,
                        const ProfileOptions& options, std::string& profile, std::string& error) {
    if (!(options.rate > 0 && options.rate <= 1000)) {
        error = "the rate must be above 0 and at most 1000 rows a second";
        return false;
    }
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

    std::vector<int> floats = columnsWhere(false);
    std::vector<int> integers = columnsWhere(true);
    auto cellsOf = [](const Sample& sample, const std::vector<int>& columns) {
        std::vector<std::string> cells;
        for (int column : columns) {
            cells.push_back(formatValue(sample.values[column]));
        }
        return cells;
    };

    // The continuous values: the first sample of each slot of 1/rate seconds, and the last.
    std::vector<Row> floatRows;
    long lastSlot = -1;
    for (size_t i = 0; i < samples.size(); ++i) {
        double time = samples[i].time - origin;
        long slot = static_cast<long>(std::floor(time * options.rate));
        if (slot > lastSlot || i + 1 == samples.size()) {
            floatRows.push_back({time, cellsOf(samples[i], floats)});
            lastSlot = slot;
        }
    }
    addNorthCrossings(floatRows, floats);
    emptyRepeatedCells(floatRows);

    // The whole numbers step: a row wherever one of them changes, with the changed cells only.
    std::vector<Row> integerRows;
    std::vector<std::string> previous;
    for (const Sample& sample : samples) {
        std::vector<std::string> cells = cellsOf(sample, integers);
        if (previous.empty()) {
            integerRows.push_back({sample.time - origin, cells});
        } else if (cells != previous) {
            Row row{sample.time - origin, std::vector<std::string>(cells.size())};
            for (size_t c = 0; c < cells.size(); ++c) {
                if (cells[c] != previous[c]) {
                    row.cells[c] = cells[c];
                }
            }
            integerRows.push_back(row);
        }
        previous = cells;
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
    profile += "\n# The continuous values, " + formatValue(options.rate) + " rows a second.\n";
    profile += tableHeader(floats);
    writeRows(floatRows, profile);
    profile += "\n# Lamps and switches: a row wherever one changes.\n";
    profile += tableHeader(integers);
    writeRows(integerRows, profile);
    double end = samples.back().time - origin;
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
