// The flight lumora-sim plays when no profile is named: every instrument of both panels, the
// six commands, a drag and the view types that hide the panel.
#pragma once

#include <string_view>

namespace sim {

std::string_view defaultFlightProfile();
inline constexpr const char* defaultFlightName = "<default flight>";

} // namespace sim
