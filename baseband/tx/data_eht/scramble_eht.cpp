#include "baseband/tx/data_eht/scramble_eht.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "baseband/tx/data/data_field_common.h"

namespace ZD::wlan::internal {

std::uint16_t ehtScramblerState(double initialState)
{
    const double t = std::trunc(initialState);
    if (!(t >= 1.0 && t <= 2047.0)) {
        throw std::invalid_argument("EHT scrambler initial state " + describeValue(initialState) +
                                    " is not in 1..2047");
    }
    return static_cast<std::uint16_t>(t);
}

void ehtScrambleBits(std::span<const signed char> x, std::uint16_t state, std::span<signed char> y)
{
    unsigned cells = state & 0x7FFu;
    for (std::size_t k = 0; k < x.size(); ++k) {
        const unsigned out = ((cells >> 8) ^ (cells >> 10)) & 1u;
        cells = ((cells << 1) | out) & 0x7FFu;
        y[k] = static_cast<signed char>((x[k] != 0 ? 1u : 0u) ^ out);
    }
}

}  // namespace ZD::wlan::internal
