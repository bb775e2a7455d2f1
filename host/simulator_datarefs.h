// The datarefs the simulator publishes that Lumora reads, under the simulator's own names and
// types (release 12.1.0; every row also exists in 9.55, 10.04, 10.41 and 11.00). One table for
// the test host, the previewer, the Windows scenarios and the benchmarks.
#pragma once

#include "host/trace.h"

#include <span>
#include <string_view>

namespace simhost {

enum class DatarefType { Int, Float, FloatArray };

struct SimulatorDataref {
    std::string_view name;
    DatarefType type;
    int length; // elements of an array dataref; 1 otherwise
};

// In the order the plug-in looks them up. The NAV1 course lives under radios/actuators/; the gear
// array holds ten elements, of which the plug-in reads the first three.
SIMHOST_API std::span<const SimulatorDataref> simulatorDatarefs();
// Null for a name the simulator does not publish.
SIMHOST_API const SimulatorDataref* findSimulatorDataref(std::string_view name);

inline constexpr std::string_view viewTypeDataref = "sim/graphics/view/view_type";
inline constexpr std::string_view gearDeployDataref = "sim/flightmodel2/gear/deploy_ratio";

} // namespace simhost
