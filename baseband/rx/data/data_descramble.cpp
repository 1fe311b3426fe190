/*
 * Recovers the scrambler's state from the first decoded bits, removes the scrambling from SERVICE
 * and PSDU, and returns the state as a number. The sequence runs on from SERVICE into the PSDU, so
 * SERVICE is handled first.
 */
#include "baseband/rx/data/data_descramble.h"

#include <algorithm>

#include "baseband/tx/data/scramble.h"

namespace ZD::wlan::internal {

// Holds if the first seven SERVICE bits were zeros before scrambling, so that they show the
// sequence itself. Each sequence bit is the sum modulo 2 of those seven and four places earlier;
// solved backwards, this gives the seven bits before decoded[0], oldest first. Check: state[0] +
// state[3] leaves b(0).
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

// The first stage is the highest bit: 1, 0, 1, 1, 1, 0, 1 gives 93.
int scramblerSeed(const signed char state[7])
{
    int seed = 0;
    for (int i = 0; i < 7; ++i) seed = 2 * seed + (state[i] != 0 ? 1 : 0);
    return seed;
}

int descrambleDataField(std::span<const signed char> decoded, std::span<signed char> psdu,
                        std::span<signed char> serviceHigh)
{
    signed char first[7] = {0, 0, 0, 0, 0, 0, 0};
    std::copy_n(decoded.begin(), std::min<std::size_t>(7, decoded.size()), first);
    signed char state[7];
    scramblerInitialState(first, state);
    // SERVICE apart; the PSDU's bits are the decoded bits after it, then zeros.
    constexpr std::size_t kService = 16;
    signed char service[kService] = {};
    std::copy_n(decoded.begin(), std::min(kService, decoded.size()), service);
    // The sizes are unsigned, hence the comparison before subtracting. With 20 decoded bits and a
    // PSDU of 8, 4 are carried.
    const std::size_t carried = std::min(psdu.size(), decoded.size() > kService ? decoded.size() - kService : 0);
    const std::span<const signed char> after = decoded.subspan(std::min(kService, decoded.size()), carried);
    // An all-zero state yields an all-zero sequence, so the other branch just copies.
    if (std::any_of(state, state + 7, [](signed char v) { return v != 0; })) {
        ScramblerState register7{};
        for (int i = 0; i < 7; ++i) register7[static_cast<std::size_t>(i)] = state[i] != 0;
        // The sequence over SERVICE; its last seven bits are the register's
        // stages where the PSDU begins.
        const signed char zeros[kService] = {};
        signed char sequence[kService];
        scrambleBits(zeros, register7, sequence);
        for (std::size_t i = 0; i < kService; ++i)
            service[i] = static_cast<signed char>((service[i] != 0 ? 1 : 0) ^ sequence[i]);
        ScramblerState atPsdu{};
        for (std::size_t k = 0; k < 7; ++k) atPsdu[k] = sequence[kService - 7 + k] != 0;
        if (carried == psdu.size()) {
            scrambleBits(after, atPsdu, psdu);
        } else {
            std::copy(after.begin(), after.end(), psdu.begin());
            std::fill(psdu.begin() + static_cast<std::ptrdiff_t>(carried), psdu.end(), 0);
            // Runs over the filled zeros too, so the part without decoded bits ends up holding the
            // sequence.
            scrambleBits(psdu, atPsdu, psdu);
        }
    } else {
        std::copy(after.begin(), after.end(), psdu.begin());
        std::fill(psdu.begin() + static_cast<std::ptrdiff_t>(carried), psdu.end(), 0);
    }
    // A span of another size is left untouched.
    if (serviceHigh.size() == 8) std::copy_n(service + 8, 8, serviceHigh.begin());
    return scramblerSeed(state);
}

}  // namespace ZD::wlan::internal
