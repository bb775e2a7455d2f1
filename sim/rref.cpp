/*
 * Packs requests and unpacks answers one byte at a time, so the result does not depend on the
 * machine's byte order, and lists what to ask for. An entry's place in that list travels as the
 * request's index, and a decoded pair is matched to its entry by it. Nothing here keeps state
 * between calls.
 */
#include "sim/rref.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace sim::rref {

namespace {

void putInt32(uint8_t* out, int32_t value) {
    // Shifting is done on the unsigned bits, lowest byte first: 30 becomes 1E 00 00 00 in
    // hexadecimal.
    auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<uint8_t>(bits >> (8 * i));
    }
}

uint32_t getUint32(const uint8_t* in) {
    return uint32_t{in[0]} | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16 | uint32_t{in[3]} << 24;
}

} // namespace

Request encodeRequest(int32_t frequency, int32_t index, std::string_view name) {
    // The braces zero the whole array, which supplies the padding after a short name and its
    // closing zero.
    Request request{};
    std::memcpy(request.data(), "RREF", 5); // with its zero
    putInt32(&request[5], frequency);
    putInt32(&request[9], index);
    std::copy_n(name.begin(), std::min(name.size(), nameBytes - 1), &request[13]);
    return request;
}

std::optional<std::vector<Pair>> decodeAnswer(std::span<const uint8_t> datagram) {
    // The size is tested first: it keeps the comparison inside the datagram and the unsigned
    // subtraction from wrapping. With 21 bytes, 16 follow the header, so two pairs; the header
    // alone is a valid answer with none. The fifth byte is not looked at.
    if (datagram.size() < answerHeaderBytes || std::memcmp(datagram.data(), "RREF", 4) != 0 ||
        (datagram.size() - answerHeaderBytes) % pairBytes != 0) {
        return std::nullopt;
    }
    std::vector<Pair> pairs;
    for (size_t at = answerHeaderBytes; at < datagram.size(); at += pairBytes) {
        pairs.push_back({static_cast<int32_t>(getUint32(&datagram[at])),
                         std::bit_cast<float>(getUint32(&datagram[at + 4]))});
    }
    return pairs;
}

std::vector<Subscription> subscriptions() {
    std::vector<Subscription> result;
    for (const simhost::SimulatorDataref& dataref : simhost::simulatorDatarefs()) {
        if (dataref.type != simhost::DatarefType::FloatArray) {
            result.push_back({&dataref, -1, std::string(dataref.name)});
            continue;
        }
        for (int element = 0; element < dataref.length; ++element) {
            result.push_back({&dataref, element,
                              std::string(dataref.name) + "[" + std::to_string(element) + "]"});
        }
    }
    return result;
}

} // namespace sim::rref
