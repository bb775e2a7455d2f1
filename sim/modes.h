// lumora-sim's ways of running a flight.
#pragma once

#include "sim/flight.h"
#include "sim/options.h"
#include "sim/profile.h"

namespace sim {

// Exit statuses.
inline constexpr int exitDone = 0;
inline constexpr int exitBadInput = 1;
inline constexpr int exitEnvironment = 2;
inline constexpr int exitInternal = 3; // a fault of the previewer's own

FlightOptions flightOptions(const Options& options);

int runPictures(const Options& options, const Profile& profile);
int runWindow(const Options& options, const Profile& profile);
int runBench(const Options& options);

} // namespace sim
