/*
 * Adds a repeating 127-bit register sequence to data bits held in one of two layouts. The
 * wlanScramble forms turn seven state elements into a ScramblerState and pass arrays of one bit
 * per byte to scrambleBits, which lays the sequence out in a buffer and runs a kernel taken from
 * the registry. scramblePackedBits works in place on eight bits per byte, with tables prepared for
 * each register state. A state given as a number goes through scramblerStateFromSeed, which
 * refuses the all-zero register.
 */
#include "baseband/tx/data/scramble.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "baseband/numeric/byte_flags.h"
#include "baseband/tx/data/data_field_common.h"
#include "baseband/tx/data/scramble_kernels.h"

namespace ZD {

namespace wlan::internal {

namespace {

template <typename Element>
ScramblerState stateOf(const Element state[7])
{
    ScramblerState r{};
    for (int k = 0; k < 7; ++k) r[k] = state[k] != 0;
    return r;
}

template <typename Element>
void scrambleArray(const coder::array<signed char, 1>& x, const Element state[7],
                   coder::array<signed char, 1>& y)
{
    const int n = x.size(0);
    y.set_size(n);
    if (n == 0) return;
    scrambleBits(std::span<const signed char>(x.data(), n), stateOf(state),
                 std::span<signed char>(y.data(), n));
}

// The first `count` (at most 127) bits of the sequence from the state.
void sequenceBits(const ScramblerState& state, std::size_t count, signed char* bits)
{
    bool r[7];
    for (int k = 0; k < 7; ++k) r[k] = state[k];
    for (std::size_t d = 0; d < count; ++d) {
        // The new bit is both the output and the value fed back into the last stage. From seven
        // ones the first eight bits are 0 0 0 0 1 1 1 0.
        const bool bit = r[0] != r[3];
        for (int k = 0; k < 6; ++k) r[k] = r[k + 1];
        r[6] = bit;
        bits[d] = bit ? 1 : 0;
    }
}

}  // namespace

void scrambleBits(std::span<const signed char> x, const ScramblerState& state,
                  std::span<signed char> y)
{
    const std::size_t n = x.size();
    if (n == 0) return;
    // The sequence repeats every 127 bits; sixteen periods are a whole number
    // of vectors, so runs of them go straight over memory with no tail.
    constexpr std::size_t kPeriod = 127;
    constexpr std::size_t kRun = 16 * kPeriod;
    // A short input needs only its own length of sequence. For n = 300 the buffer gets 127
    // generated bits, then copies of 127 and 46.
    const std::size_t run = n < kRun ? n : kRun;
    const std::size_t period = run < kPeriod ? run : kPeriod;
    signed char sequence[kRun];
    sequenceBits(state, period, sequence);
    for (std::size_t d = period; d < run; d += period) {
        std::memcpy(sequence + d, sequence, std::min(period, run - d));
    }
    static AddSequenceBits* const addSequence = sequenceBitKernels().best().function;
    // Each pass reads the buffer from its start again, which keeps the phase because a full run is
    // a whole number of periods. For n = 3000 the passes take 2032 and 968 bits, and bit 2032 = 16
    // * 127 is sequence bit 0 again.
    for (std::size_t start = 0; start < n; start += run) {
        const std::size_t count = n - start < run ? n - start : run;
        addSequence(x.data() + start, sequence, count, y.data() + start);
    }
}

void addSequenceBitsGeneric(const signed char* x, const signed char* s, std::size_t count, signed char* y)
{
    std::size_t d = 0;
#if defined(__SSE2__)
    // Sixteen bits at a time: 1 where the bit is not 0, added to the sequence.
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi8(1);
    for (; d + 16 <= count; d += 16) {
        const __m128i bits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + d));
        // The comparison gives all ones where the input is zero, so its complement masked with 1
        // turns any non-zero byte, 5 for example, into exactly 1. Without this the XOR could leave
        // values other than 0 and 1 in y.
        const __m128i set = _mm_andnot_si128(_mm_cmpeq_epi8(bits, zero), one);
        const __m128i seq = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(y + d), _mm_xor_si128(set, seq));
    }
#endif
    // Takes the last count % 16 bits after the vector loop, or all of them where SSE2 is not built
    // in. The AVX2 kernel also ends here with its remaining bits, so both must treat non-zero
    // input alike.
    for (; d < count; ++d) y[d] = static_cast<signed char>((x[d] != 0 ? 1 : 0) ^ s[d]);
}

const numeric::KernelRegistry<AddSequenceBits, 2>& sequenceBitKernels()
{
    static constexpr numeric::KernelRegistry<AddSequenceBits, 2> registry({{
        {"generic", numeric::InstructionSet::generic, &addSequenceBitsGeneric},
        {"avx2", numeric::InstructionSet::avx2, &addSequenceBitsAvx2},
    }});
    return registry;
}

namespace {

// One period of the sequence from the register's stages (the low seven bits,
// stage x7 in bit 0) twice over in the bits of four words, then sixteen
// periods packed: 254 bytes, so that a byte of the bits starts a byte of the
// sequence.
constexpr std::size_t kPeriod = 127;
constexpr std::size_t kRunBytes = 2 * kPeriod;
using PackedRun = std::array<std::uint8_t, kRunBytes>;

// Stepping is the same as in sequenceBits, with the register held in an integer: bit 0 leaves, bit
// 3 is the other tap and the new bit enters at bit 6.
PackedRun packedRun(unsigned stages)
{
    std::uint64_t twice[4] = {};
    for (std::size_t d = 0; d < kPeriod; ++d) {
        const unsigned bit = (stages ^ (stages >> 3)) & 1U;
        stages = (stages >> 1) | (bit << 6);
        twice[d / 64] |= std::uint64_t{bit} << (d % 64);
        // The second copy lets eight bits be read from any start up to 126 without wrapping: the
        // furthest read ends at bit 133, inside the 254 stored.
        twice[(d + kPeriod) / 64] |= std::uint64_t{bit} << ((d + kPeriod) % 64);
    }
    PackedRun run{};
    for (std::size_t b = 0; b < kRunBytes; ++b) {
        const std::size_t at = 8 * b % kPeriod;
        const std::size_t shift = at % 64;
        std::uint64_t bits = twice[at / 64] >> shift;
        // A byte that starts beyond bit 56 of a word takes its upper bits from the next one. Byte
        // 23 starts at 184 % 127 = 57, so seven bits come from word 0 and one from word 1. The
        // condition also keeps the left shift below 64 when shift is 0.
        if (shift > 56) bits |= twice[at / 64 + 1] << (64 - shift);
        run[b] = static_cast<std::uint8_t>(bits);
    }
    return run;
}

}  // namespace

void scramblePackedBits(std::uint8_t* packed, std::size_t n, const ScramblerState& state)
{
    // The runs of all 128 register states, built once.
    static const std::array<PackedRun, 128> runs = [] {
        std::array<PackedRun, 128> all{};
        for (unsigned stages = 0; stages < 128; ++stages) all[stages] = packedRun(stages);
        return all;
    }();
    unsigned stages = 0;
    // The index must use the stage order packedRun expects, state[k] in bit k, or the wrong run is
    // picked.
    for (int k = 0; k < 7; ++k) stages |= (state[k] ? 1U : 0U) << k;
    const PackedRun& run = runs[stages];

    const std::size_t whole = n / 8;
    for (std::size_t start = 0; start < whole; start += kRunBytes) {
        const std::size_t count = std::min(kRunBytes, whole - start);
        std::uint8_t* to = packed + start;
        std::size_t b = 0;
        // Eight bytes a step, as one word.
        for (; b + 8 <= count; b += 8) {
            std::uint64_t bits, sequence;
            // Copying through memcpy permits any alignment of the data, and the byte order of the
            // machine does not matter because both words are loaded and stored the same way.
            std::memcpy(&bits, to + b, 8);
            std::memcpy(&sequence, run.data() + b, 8);
            bits ^= sequence;
            std::memcpy(to + b, &bits, 8);
        }
        for (; b < count; ++b) to[b] ^= run[b];
    }
    // Masks the run so that only the n % 8 low bits change; when n is a multiple of 8 the byte at
    // packed[whole] is not touched at all. For n = 2035, whole is 254, so the run wraps to its
    // byte 0 and the mask is 7.
    if (n % 8 != 0) packed[whole] ^= static_cast<std::uint8_t>(run[whole % kRunBytes] & ((1U << (n % 8)) - 1U));
}

ScramblerState scramblerStateFromSeed(double initialValue)
{
    // The range test has to precede the conversion, since converting a NaN or an out-of-range
    // double to an integer is undefined.
    if (!std::isfinite(initialValue) || initialValue < 0.0 || initialValue >= 2147483648.0) {
        throw std::invalid_argument("scrambler initial value " + describeValue(initialValue) +
                                    " is not an integer in 0..2^31");
    }
    const long long value = static_cast<long long>(initialValue);
    ScramblerState state{};
    // Bits above the low seven are ignored. 93 is 1011101 in binary and gives the stages 1 0 1 1 1
    // 0 1, while 128 leaves seven zeros and is refused by the next call.
    for (int k = 0; k < 7; ++k) state[k] = ((value >> (6 - k)) & 1) != 0;
    requireNonZeroScramblerState(state, initialValue);
    return state;
}

// From seven zeros the feedback bit is 0 forever, so the sequence would be all zeros and the data
// would go out unscrambled.
void requireNonZeroScramblerState(const ScramblerState& state, double initialValue)
{
    for (bool b : state) {
        if (b) return;
    }
    throw std::invalid_argument("scrambler initial value " + describeValue(initialValue) +
                                " leaves the scrambler at the all-zero state");
}

}  // namespace wlan::internal

void wlanScramble(const coder::array<signed char, 1>& x, const unsigned char state[7],
                  coder::array<signed char, 1>& y)
{
    wlan::internal::scrambleArray(x, state, y);
}

void wlanScramble(const coder::array<signed char, 1>& x, const signed char state[7],
                  coder::array<signed char, 1>& y)
{
    wlan::internal::scrambleArray(x, state, y);
}

}  // namespace ZD
