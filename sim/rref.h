// The simulator's UDP dataref protocol ("RREF"), little-endian throughout:
//   request: "RREF" 0, int32 frequency (answers per second, 0 ends it), int32 index (the
//            client's, echoed back), the dataref's name zero-padded to 400 bytes: 413 bytes;
//            an array element is named name[i].
//   answer:  "RREF" and one byte, then any number of int32 index, float32 value pairs.
// Every value arrives as a float, whatever the dataref's type.
#pragma once

#include "host/simulator_datarefs.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sim::rref {

inline constexpr int defaultPort = 49000;
inline constexpr size_t requestBytes = 413;
inline constexpr size_t nameBytes = 400;
inline constexpr size_t answerHeaderBytes = 5;
inline constexpr size_t pairBytes = 8;

using Request = std::array<uint8_t, requestBytes>;

// Names longer than 399 bytes are cut: the name field always ends in a zero.
Request encodeRequest(int32_t frequency, int32_t index, std::string_view name);

struct Pair {
    int32_t index = 0;
    float value = 0;
};
// The pairs of an answer; nothing when the datagram is not one (wrong header, or a length that
// is not a whole number of pairs).
std::optional<std::vector<Pair>> decodeAnswer(std::span<const uint8_t> datagram);

// One value the previewer subscribes to: a dataref, or one element of an array dataref.
struct Subscription {
    const simhost::SimulatorDataref* dataref = nullptr;
    int element = -1; // -1: not an array
    std::string name; // as requested: "sim/flightmodel2/gear/deploy_ratio[2]"
};
// The plug-in's datarefs, every element of an array its own subscription; the index of each is
// its place in the list.
std::vector<Subscription> subscriptions();

} // namespace sim::rref
