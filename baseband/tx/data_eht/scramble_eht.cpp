/*
 * Checks the scrambler's initial state, generates its bit sequence and adds it to data of any
 * length. One period is generated at most and then applied again from its start for every further
 * 2047 bits. Both scrambling variants share these two steps and differ only in whether the
 * sequence lives on the stack or is kept by the caller between calls.
 */
#include "baseband/tx/data_eht/scramble_eht.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "baseband/tx/data/data_field_common.h"

namespace ZD::wlan::internal {

std::uint16_t ehtScramblerState(double initialState)
{
    const double t = std::trunc(initialState);
    // The negated form also refuses NaN, for which both comparisons are false. Truncation comes
    // first, so 2047.9 is taken as 2047 and 0.9 is refused as 0.
    if (!(t >= 1.0 && t <= 2047.0)) {
        throw std::invalid_argument("EHT scrambler initial state " + describeValue(initialState) +
                                    " is not in 1..2047");
    }
    return static_cast<std::uint16_t>(t);
}

namespace {

constexpr std::size_t kPeriod = 2047;

// The first `length` bits of the sequence of `state`.
void sequenceOf(std::uint16_t state, std::size_t length, signed char* sequence)
{
    unsigned cells = state & 0x7FFu;
    for (std::size_t k = 0; k < length; ++k) {
        // From state 1 the single set cell needs eight steps to reach cell 8, so the sequence
        // starts with eight zeros, followed by 1, 0, 1.
        const unsigned out = ((cells >> 8) ^ (cells >> 10)) & 1u;
        cells = ((cells << 1) | out) & 0x7FFu;
        sequence[k] = static_cast<signed char>(out);
    }
}

// The bits added to the sequence period by period.
void addSequence(std::span<const signed char> x, const signed char* sequence, std::span<signed char> y)
{
    // 5000 bits are handled as 2047, 2047 and 906, each part starting at sequence bit 0.
    for (std::size_t start = 0; start < x.size(); start += kPeriod) {
        const std::size_t count = std::min(kPeriod, x.size() - start);
        const signed char* in = x.data() + start;
        signed char* out = y.data() + start;
        for (std::size_t k = 0; k < count; ++k) out[k] = static_cast<signed char>((in[k] != 0) ^ sequence[k]);
    }
}

}  // namespace

void ehtScrambleBits(std::span<const signed char> x, std::uint16_t state, std::span<signed char> y)
{
    // One period of the sequence (or the bits' length, when shorter).
    std::array<signed char, kPeriod> sequence;
    // Entries beyond the shorter length stay unset, and the addition does not read them.
    sequenceOf(state, std::min(kPeriod, x.size()), sequence.data());
    addSequence(x, sequence.data(), y);
}

void ehtScrambleBits(std::span<const signed char> x, std::uint16_t state, EhtScramblerSequence& kept,
                     std::span<signed char> y)
{
    if (kept.state != state) {
        // State 0 marks the kept bits as belonging to no sequence until they are rewritten. The
        // full period is generated even for short input, because a later call with the same state
        // may bring more bits.
        kept.state = 0;
        sequenceOf(state, kPeriod, kept.bits.data());
        kept.state = state;
    }
    addSequence(x, kept.bits.data(), y);
}

}  // namespace ZD::wlan::internal
