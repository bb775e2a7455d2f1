// The numbers a dataref holds, one rule for profiles, FlightGear's lines and live values: an int
// dataref a whole number in an int's range; a float dataref any float, a finite value beyond a
// float's range (about 3.4e38) refused rather than rounded into an infinity.
#pragma once

#include <cmath>
#include <limits>

namespace sim {

inline bool isWholeNumber(double value) {
    return std::isfinite(value) && value == std::trunc(value);
}

// An int holds -2147483648 to 2147483647.
inline bool fitsInt(double value) {
    return value >= -2147483648.0 && value <= 2147483647.0;
}

inline bool beyondFloat(double value) {
    return std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max();
}

} // namespace sim
