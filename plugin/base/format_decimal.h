// Integer labels without the printf machinery: formatDecimal writes exactly the bytes that
// snprintf's "%<width>d" (padding ' ') or "%0<width>d" (padding '0') writes for the same value,
// for every 32-bit value and every width from 0 to 16.
#pragma once

#include <cstdint>

// Writes the label and its terminating NUL to out, which holds at least 18 bytes; returns the
// label's length.
constexpr int formatDecimal(char* out, int32_t value, int width, char padding) {
    char reversed[10] = {};
    int digits = 0;
    // The magnitude in unsigned arithmetic, where -2^31 has one too.
    uint32_t magnitude =
        value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        reversed[digits++] = static_cast<char>('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0);
    const int length = digits + (value < 0 ? 1 : 0);
    const int fill = width > length ? width - length : 0;
    int at = 0;
    // Blanks go before the sign, zeros after it.
    for (int k = 0; padding == ' ' && k < fill; ++k) {
        out[at++] = ' ';
    }
    if (value < 0) {
        out[at++] = '-';
    }
    for (int k = 0; padding == '0' && k < fill; ++k) {
        out[at++] = '0';
    }
    while (digits > 0) {
        out[at++] = reversed[--digits];
    }
    out[at] = '\0';
    return at;
}
