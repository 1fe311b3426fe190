#include "baseband/fec/bcc/bcc_encoder.h"

#include "baseband/fec/bcc/bcc_trellis.h"
#include "baseband/numeric/byte_flags.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ZD {

namespace wlan::internal {

const BccPuncturing& bccPuncturing(double rate)
{
    static const BccPuncturing half{0, {}, 30.0};
    static const BccPuncturing twoThirds{4, {1, 1, 1, 0}, 45.0};
    static const BccPuncturing threeQuarters{6, {1, 1, 1, 0, 0, 1}, 60.0};
    static const BccPuncturing fiveSixths{10, {1, 1, 1, 0, 0, 1, 1, 0, 0, 1}, 90.0};
    if (rate == 0.5) return half;
    if (rate == 0.6666666666666666) return twoThirds;
    if (rate == 0.75) return threeQuarters;
    return fiveSixths;
}

BccGeneratorTaps bccGeneratorTaps()
{
    static const BccGeneratorTaps taps = [] {
        BccGeneratorTaps t;
        int s = 0;
        for (int d = 0; d < 7; ++d) {
            const int idx = (d == 0 ? 64 : 0) + s;
            const int symbol = bccTrellis[static_cast<std::size_t>(idx)];
            s = bccTrellis[static_cast<std::size_t>(128 + idx)];
            t.first |= static_cast<unsigned>((symbol >> 1) & 1) << d;
            t.second |= static_cast<unsigned>(symbol & 1) << d;
        }
        return t;
    }();
    return taps;
}

double bccEncodeParameters(double rate, coder::array<double, 1>& pattern)
{
    double unused = 0.0;
    return bccEncodeParameters(rate, pattern, unused);
}

double bccEncodeParameters(double rate, coder::array<double, 1>& pattern, double& tracebackDepth)
{
    const BccPuncturing& row = bccPuncturing(rate);
    pattern.set_size(row.length);
    for (int i = 0; i < row.length; ++i) pattern[i] = row.pattern[i];
    tracebackDepth = row.tracebackDepth;
    return rate;
}

}  // namespace wlan::internal

namespace {

// Four message bits at a time: for each state and nibble (first bit in bit 0),
// the eight coded bits A1 B1 .. A4 B4 as one byte each (first in the lowest
// address) and the state after them. Built once by stepping the trellis.
struct NibbleSteps {
    std::uint64_t coded[64 * 16];
    std::uint8_t next[64 * 16];
};

const NibbleSteps& nibbleSteps()
{
    static const NibbleSteps table = [] {
        NibbleSteps t{};
        for (int state = 0; state < 64; ++state) {
            for (int nibble = 0; nibble < 16; ++nibble) {
                unsigned char bytes[8];
                int s = state;
                for (int k = 0; k < 4; ++k) {
                    const int idx = ((nibble >> k) & 1) * 64 + s;
                    const int symbol = bccTrellis[static_cast<std::size_t>(idx)];
                    s = bccTrellis[static_cast<std::size_t>(128 + idx)];
                    bytes[2 * k] = static_cast<unsigned char>((symbol >> 1) & 1);
                    bytes[2 * k + 1] = static_cast<unsigned char>(symbol & 1);
                }
                std::memcpy(&t.coded[state * 16 + nibble], bytes, 8);
                t.next[state * 16 + nibble] = static_cast<std::uint8_t>(s);
            }
        }
        return t;
    }();
    return table;
}

// Puncturing of eight coded bits that begin at one phase of the pattern: the
// kept count, the phase of the next eight, and in byte k the place (among the
// eight coded bits) of the k-th kept bit.
struct PhaseStep {
    std::uint8_t count;
    std::uint8_t next;
    std::uint64_t offsets;
};

constexpr int kStackPhases = 64;

// Coded bits a pattern of p elements covers in a message of n bits: whole
// periods only (every coded bit without a pattern).
int puncturedSpan(int n, int p)
{
    const int length = 2 * n;
    return p >= 2 ? p * (length / p) : length;
}


// The standard patterns (and no puncturing) for whole words of message bits
// from state 0. The code is linear and its register holds the last six
// inputs, so the two coded streams are the message words XORed with their
// shifts at the generators' taps (bccGeneratorTaps). The words are then taken in
// steps of L message bits that cover whole pattern periods (so every step
// begins at phase 0 and keeps the same count K): for the L A bits (bits 0 to
// L-1) and L B bits (bits L to 2L-1) of a step, its kept bits as one byte each.
struct WordSteps {
    unsigned tapsA = 0;
    unsigned tapsB = 0;
    int stepBits = 4;  // L
    int kept = 8;      // K
    std::vector<std::uint64_t> bytes;  // 2^(2L)
};

WordSteps buildWordSteps(const double* pattern, int p, int stepBits)
{
    WordSteps t;
    const wlan::internal::BccGeneratorTaps taps = wlan::internal::bccGeneratorTaps();
    t.tapsA = taps.first;
    t.tapsB = taps.second;
    t.stepBits = stepBits;
    const int entries = 1 << (2 * stepBits);
    t.bytes.assign(static_cast<std::size_t>(entries), 0);
    for (int v = 0; v < entries; ++v) {
        unsigned char bytes[8] = {};
        int kept = 0;
        for (int c = 0; c < 2 * stepBits; ++c) {
            if (p >= 2 && pattern[c % p] == 0.0) continue;
            const int k = c / 2;
            bytes[kept++] = static_cast<unsigned char>((c % 2 == 0 ? v >> k : v >> (stepBits + k)) & 1);
        }
        std::memcpy(&t.bytes[static_cast<std::size_t>(v)], bytes, 8);
        t.kept = kept;
    }
    return t;
}

// The word steps of no puncturing (p < 2) and of the standard patterns (all
// built once), or null for any other pattern.
const WordSteps* standardWordSteps(const double* pattern, int p)
{
    static constexpr double kRates[4] = {0.5, 0.6666666666666666, 0.75, 5.0 / 6.0};
    // Message bits per step: whole periods, at most eight kept bits.
    static constexpr int kStepBits[4] = {4, 4, 3, 5};
    static const std::array<WordSteps, 4> tables = [] {
        std::array<WordSteps, 4> t;
        for (int r = 0; r < 4; ++r) {
            const wlan::internal::BccPuncturing& row = wlan::internal::bccPuncturing(kRates[r]);
            t[static_cast<std::size_t>(r)] = buildWordSteps(row.pattern, row.length, kStepBits[r]);
        }
        return t;
    }();
    if (p < 2) return &tables[0];
    for (int r = 1; r < 4; ++r) {
        const wlan::internal::BccPuncturing& row = wlan::internal::bccPuncturing(kRates[r]);
        if (row.length == p && std::equal(pattern, pattern + p, row.pattern)) {
            return &tables[static_cast<std::size_t>(r)];
        }
    }
    return nullptr;
}

// The bits of `taps` applied to a word of inputs and the word before it.
std::uint64_t tapped(unsigned taps, std::uint64_t word, std::uint64_t before)
{
    std::uint64_t sum = 0;
    for (int d = 0; d < 7; ++d) {
        if ((taps >> d) & 1U) sum ^= d == 0 ? word : (word << d) | (before >> (64 - d));
    }
    return sum;
}

// The next 64 message bits from bit i, first in bit 0 (0 past the message:
// later bits never reach earlier coded bits).
std::uint64_t messageWord(const signed char* message, int n, int i)
{
    std::uint64_t word = 0;
#if defined(__SSE2__)
    if (i + 64 <= n) {
        // Sixteen elements per vector: the bits of those that are not 0.
        const __m128i zero = _mm_setzero_si128();
        for (int q = 0; q < 4; ++q) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(message + i + 16 * q));
            const unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
            word |= static_cast<std::uint64_t>(~zeros & 0xFFFFu) << (16 * q);
        }
        return word;
    }
#endif
    for (int b = 0; b < 8; ++b) {
        const int at = i + 8 * b;
        if (at + 8 <= n) {
            word |= std::uint64_t{numeric::eightBitsFirstLow(message + at)} << (8 * b);
        } else {
            for (int k = 0; at + k < n && k < 8; ++k) word |= std::uint64_t{message[at + k] != 0} << (8 * b + k);
        }
    }
    return word;
}

// Steps of L message bits keeping K coded bits each (L and K known to the
// compiler): `steps` of them from the start of the message into out; returns
// the end of what is written. Each word of 64 message bits gives 64 / L
// steps; the next word begins after the bits they took.
template <int L, int K>
signed char* encodeSteps(const signed char* message, int n, const WordSteps& t, int steps, signed char* out)
{
    constexpr int kPerWord = 64 / L;
    constexpr int kWordBits = kPerWord * L;
    constexpr std::uint64_t kStepMask = (std::uint64_t{1} << L) - 1U;
    const std::uint64_t* bytes = t.bytes.data();
    std::uint64_t before = 0;  // the 64 message bits before bit i
    int i = 0;
    for (int left = steps; left > 0; left -= kPerWord) {
        const std::uint64_t word = messageWord(message, n, i);
        const std::uint64_t a = tapped(t.tapsA, word, before);
        const std::uint64_t b = tapped(t.tapsB, word, before);
        const int count = left < kPerWord ? left : kPerWord;
        if (count == kPerWord) {
#pragma GCC unroll 16
            for (int q = 0; q < kPerWord; ++q) {
                const std::uint64_t v = ((a >> (L * q)) & kStepMask) | ((b >> (L * q)) & kStepMask) << L;
                std::memcpy(out + K * q, &bytes[v], 8);  // bytes past the kept ones are overwritten next
            }
        } else {
            for (int q = 0; q < count; ++q) {
                const std::uint64_t v = ((a >> (L * q)) & kStepMask) | ((b >> (L * q)) & kStepMask) << L;
                std::memcpy(out + K * q, &bytes[v], 8);
            }
        }
        out += K * count;
        if constexpr (kWordBits == 64) {
            before = word;
        } else {
            before = (before >> kWordBits) | (word << (64 - kWordBits));
        }
        i += kWordBits;
    }
    return out;
}

// Whole steps from state 0 while the message, the span and the limit leave
// room; advances i, j and w as encodeKept does (the phase stays 0: steps
// cover whole periods), and returns the state after the bits taken.
int encodeWords(const signed char* message, int n, const WordSteps& t, int span, signed char* out, int limit,
                int& taken, int& produced, int& written)
{
    const int L = t.stepBits;
    const int K = t.kept;
    int steps = std::min(n / L, span / (2 * L));
    steps = limit >= 8 ? std::min(steps, (limit - 8) / K + 1) : 0;
    signed char* end = out;
    if (L == 4 && K == 8) end = encodeSteps<4, 8>(message, n, t, steps, out);
    else if (L == 4 && K == 6) end = encodeSteps<4, 6>(message, n, t, steps, out);
    else if (L == 3 && K == 4) end = encodeSteps<3, 4>(message, n, t, steps, out);
    else if (L == 5 && K == 6) end = encodeSteps<5, 6>(message, n, t, steps, out);
    else steps = 0;
    taken = steps * L;
    produced = steps * 2 * L;
    written = static_cast<int>(end - out);
    // The register after the bits taken holds the last six of them.
    int state = 0;
    for (int k = taken >= 6 ? taken - 6 : 0; k < taken; ++k) {
        state = bccTrellis[static_cast<std::size_t>(128 + (message[k] != 0 ? 64 : 0) + state)];
    }
    return state;
}

// Encodes n message bits from `state` and keeps, among the first `span` coded
// bits (A1 B1 A2 B2 ...), those whose pattern element is non-zero (NaN counts
// as non-zero; all of them when p < 2). Writes at most `limit` bits and
// returns the count written.
int encodeKept(const signed char* message, int n, int state, const double* pattern, int p, int span,
               signed char* out, int limit)
{
    const bool punctured = p >= 2;
    const NibbleSteps& table = nibbleSteps();
    PhaseStep stackSteps[kStackPhases];
    std::vector<PhaseStep> heapSteps;
    PhaseStep* steps = stackSteps;
    if (punctured) {
        if (p > kStackPhases) {
            heapSteps.resize(static_cast<std::size_t>(p));
            steps = heapSteps.data();
        }
        for (int phase = 0; phase < p; ++phase) {
            PhaseStep& step = steps[phase];
            step.count = 0;
            unsigned char offsets[8] = {};
            for (int k = 0; k < 8; ++k) {
                if (pattern[(phase + k) % p] != 0.0) offsets[step.count++] = static_cast<unsigned char>(k);
            }
            std::memcpy(&step.offsets, offsets, 8);
            step.next = static_cast<std::uint8_t>((phase + 8) % p);
        }
    }
    int i = 0;      // message bits taken
    int j = 0;      // coded bits produced
    int w = 0;      // coded bits written
    int phase = 0;  // pattern position of coded bit j
    if (const WordSteps* words = state == 0 ? standardWordSteps(pattern, p) : nullptr) {
        state = encodeWords(message, n, *words, span, out, limit, i, j, w);
    }
    while (i + 4 <= n && j + 8 <= span && w + 8 <= limit) {
        const int nibble = (message[i] != 0 ? 1 : 0) | (message[i + 1] != 0 ? 2 : 0) |
                           (message[i + 2] != 0 ? 4 : 0) | (message[i + 3] != 0 ? 8 : 0);
        const int idx = state * 16 + nibble;
        const std::uint64_t coded = table.coded[idx];
        state = table.next[idx];
        if (punctured) {
            const PhaseStep& step = steps[phase];
            unsigned char bytes[8];
            unsigned char offsets[8];
            std::memcpy(bytes, &coded, 8);
            std::memcpy(offsets, &step.offsets, 8);
            // All eight places are written (there is room for them); the
            // next step overwrites those past the kept count.
#pragma GCC unroll 8
            for (int k = 0; k < 8; ++k) out[w + k] = static_cast<signed char>(bytes[offsets[k]]);
            w += step.count;
            phase = step.next;
        } else {
            std::memcpy(out + w, &coded, 8);
            w += 8;
        }
        i += 4;
        j += 8;
    }
    // The last bits one by one, up to the span and the limit.
    for (; i < n && j < span; ++i) {
        const int idx = (message[i] != 0 ? 64 : 0) + state;
        const int symbol = bccTrellis[static_cast<std::size_t>(idx)];
        state = bccTrellis[static_cast<std::size_t>(128 + idx)];
        for (int b = 1; b >= 0 && j < span; --b, ++j) {
            const bool keep = !punctured || pattern[phase] != 0.0;
            if (punctured && ++phase == p) phase = 0;
            if (keep && w < limit) out[w++] = static_cast<signed char>((symbol >> b) & 1);
        }
    }
    return w;
}

int initialState(double value)
{
    if (!std::isfinite(value)) return 0;
    const double r = std::round(value);
    const long long s = static_cast<long long>(std::fmod(r, 64.0));
    return static_cast<int>(((s % 64) + 64) % 64);
}

}  // namespace

void convenc(const coder::array<signed char, 1>& message, const coder::array<double, 1>& patternOrState,
             coder::array<signed char, 2>& coded)
{
    const int n = message.numel();
    const int p = patternOrState.numel();
    const int state = (p == 1) ? initialState(patternOrState[0]) : 0;
    if (n == 0) {
        coded.set_size(0, 0);
        return;
    }
    const bool punctured = p >= 2;
    if (n == 1 && !punctured) {
        coded.set_size(1, 2);
    } else {
        coded.set_size(2 * n, 1);
    }
    const int kept = encodeKept(message.data(), n, state, patternOrState.data(), p, puncturedSpan(n, p),
                                coded.data(), 2 * n);
    if (punctured) coded.set_size(kept, 1);
}

void wlanBCCEncode(const coder::array<signed char, 1>& bits, coder::array<signed char, 1>& coded)
{
    const int n = bits.numel();
    coded.set_size(2 * n);
    encodeKept(bits.data(), n, 0, nullptr, 0, 2 * n, coded.data(), 2 * n);
}

void wlanBCCEncode(const coder::array<signed char, 2>& bits, double rate, coder::array<signed char, 2>& coded)
{
    const wlan::internal::BccPuncturing& puncturing = wlan::internal::bccPuncturing(rate);
    const int rows = bits.size(0);
    const int cols = bits.size(1);
    if (rows == 0 || cols == 0) {
        coded.set_size(rows, cols);
        return;
    }
    const int outRows = static_cast<int>(std::round(static_cast<double>(rows) / rate));
    coded.set_size(outRows, cols);
    const int span = puncturedSpan(rows, puncturing.length);
    for (int c = 0; c < cols; ++c) {
        signed char* column = coded.data() + static_cast<std::ptrdiff_t>(c) * outRows;
        const int have = encodeKept(bits.data() + static_cast<std::ptrdiff_t>(c) * rows, rows, 0,
                                    puncturing.pattern, puncturing.length, span, column, outRows);
        // A row count that is not a whole number of pattern periods leaves the
        // tail of the column at zero.
        std::fill(column + have, column + outRows, static_cast<signed char>(0));
    }
}

}  // namespace ZD
