#include "baseband/rx/data/data_descramble.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "baseband/tx/data/scramble.h"

namespace ZD::wlan::internal {

void scramblerInitialState(const signed char decoded[7], signed char state[7])
{
    const auto b = [&](int i) { return decoded[i] != 0 ? 1 : 0; };
    state[0] = static_cast<signed char>((b(0) + b(2) + b(3) + b(6)) % 2);
    state[1] = static_cast<signed char>((b(0) + b(1) + b(4)) % 2);
    state[2] = static_cast<signed char>((b(1) + b(2) + b(5)) % 2);
    state[3] = static_cast<signed char>((b(2) + b(3) + b(6)) % 2);
    state[4] = static_cast<signed char>((b(0) + b(4)) % 2);
    state[5] = static_cast<signed char>((b(1) + b(5)) % 2);
    state[6] = static_cast<signed char>((b(2) + b(6)) % 2);
}

int scramblerSeed(const signed char state[7])
{
    int seed = 0;
    for (int i = 0; i < 7; ++i) seed = 2 * seed + (state[i] != 0 ? 1 : 0);
    return seed;
}

int descrambleDataField(std::span<const signed char> decoded, std::span<signed char> work,
                        std::span<signed char> psdu, std::span<signed char> serviceHigh)
{
    const std::size_t n = psdu.size() + 16;
    if (work.size() < n) {
        throw std::invalid_argument("descrambler workspace of " + std::to_string(work.size()) + " bits for " +
                                    std::to_string(n));
    }
    signed char first[7] = {0, 0, 0, 0, 0, 0, 0};
    std::copy_n(decoded.begin(), std::min<std::size_t>(7, decoded.size()), first);
    signed char state[7];
    scramblerInitialState(first, state);
    const std::size_t kept = std::min(n, decoded.size());
    std::copy_n(decoded.begin(), kept, work.begin());
    std::fill(work.begin() + static_cast<std::ptrdiff_t>(kept), work.begin() + static_cast<std::ptrdiff_t>(n), 0);
    const std::span<signed char> bits = work.first(n);
    if (std::any_of(state, state + 7, [](signed char v) { return v != 0; })) {
        ScramblerState register7{};
        for (int i = 0; i < 7; ++i) register7[static_cast<std::size_t>(i)] = state[i] != 0;
        scrambleBits(bits, register7, bits);
    }
    if (serviceHigh.size() == 8) std::copy_n(bits.begin() + 8, 8, serviceHigh.begin());
    std::copy(bits.begin() + 16, bits.end(), psdu.begin());
    return scramblerSeed(state);
}

}  // namespace ZD::wlan::internal
