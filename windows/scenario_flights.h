// The flight values the scenarios set: a cruise, changes from it over each instrument's range,
// and values no flight gives but a simulator can hand over. Each is set as the simulator types the
// dataref (host/simulator_datarefs.h).
#pragma once

#include "host/simulator_datarefs.h"

#include <string>
#include <vector>

namespace scenarios {

// A value given to one dataref, as its type takes it (simhost::setDataref): the gear array
// takes it in every element.
struct Setting {
    const char* name; // the last path component of a simulator dataref
    double value;
};

// The simulator dataref whose name ends in the short name; throws std::invalid_argument if none.
const simhost::SimulatorDataref& findDataref(const std::string& shortName);
void setDataref(const simhost::SimulatorDataref& dataref, double value);
void apply(const std::vector<Setting>& settings);
// "name = value, ...", each value with 9 significant digits and one spelling of NaN everywhere.
std::string formatValue(double value);
std::string describe(const std::vector<Setting>& settings);

// A light aircraft in a climbing turn towards a localiser, by day.
extern const std::vector<Setting> cruise;
// Frames over the instruments' ranges, each a change from the cruise values.
extern const std::vector<std::vector<Setting>> flightSweeps;
// Values each field meets alone; every float field meets these and the shared ones at once.
extern const std::vector<double> fieldLimits;
extern const std::vector<double> sharedLimits;
extern const std::vector<double> intLimits;

} // namespace scenarios
