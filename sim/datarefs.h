// The simulator datarefs the previewer publishes: the 31 the plug-in reads, with their types.
#pragma once

#include <span>
#include <string_view>

namespace sim {

enum class DatarefType { Int, Float, FloatArray };

struct PublishedDataref {
    std::string_view name;
    DatarefType type;
    int length; // elements of an array dataref; 1 otherwise
};

std::span<const PublishedDataref> simulatorDatarefs();
// Null for a name the simulator does not publish.
const PublishedDataref* findPublishedDataref(std::string_view name);

inline constexpr std::string_view viewTypeDataref = "sim/graphics/view/view_type";

} // namespace sim
