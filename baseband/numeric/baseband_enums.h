// Enumerations of the generated baseband code whose values are physical
// quantities: a channel bandwidth in MHz, a guard interval in nanoseconds,
// and the channel coding of a user (0 BCC, any other value LDPC).
#pragma once

#include <cstdint>

enum class CBWEnum : std::int16_t {
    CBW5 = 5,
    CBW10 = 10,
    CBW20 = 20,
    CBW40 = 40,
    CBW80 = 80,
    CBW160 = 160,
    CBW320 = 320,
};

enum class GIEnum : std::int16_t {
    GI400 = 400,
    GI800 = 800,
    GI1600 = 1600,
    GI3200 = 3200,
};

enum class CodingSchemeEnum : std::uint8_t {
    BCC = 0,
    LDPC = 1,
};
