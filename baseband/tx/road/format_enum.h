// Transmit format codes, as the transmit parameters carry them.
#pragma once

#include <cstdint>

enum class FormatEnum : std::uint8_t {
    NonHT = 0,
    HT = 1,
    VHT = 2,
    HESU = 3,
    HEMU = 4,
    EHTSU = 5,
    EHTMU = 6,
};

// HT, HE-SU and EHT-SU carry one user: only the first user is aggregated.
inline bool isSingleUserFormat(FormatEnum f)
{
    return f == FormatEnum::HT || f == FormatEnum::HESU || f == FormatEnum::EHTSU;
}
