#include "baseband/fec/bcc/bcc_encoder.h"

#include "baseband/fec/bcc/bcc_trellis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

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

// A whole period of a puncturing pattern of at most ten elements at a time:
// for each state and the period's p/2 message bits (first in bit 0), the kept
// coded bits as one byte each and the state after them.
struct PeriodSteps {
    int messageBits = 0;
    int kept = 0;
    std::uint64_t coded[64 * 32] = {};
    std::uint8_t next[64 * 32] = {};
};

void buildPeriodSteps(const double* pattern, int p, PeriodSteps& t)
{
    t.messageBits = p / 2;
    for (int state = 0; state < 64; ++state) {
        for (int chunk = 0; chunk < (1 << t.messageBits); ++chunk) {
            unsigned char bytes[8] = {};
            int kept = 0;
            int s = state;
            for (int k = 0; k < t.messageBits; ++k) {
                const int idx = ((chunk >> k) & 1) * 64 + s;
                const int symbol = bccTrellis[static_cast<std::size_t>(idx)];
                s = bccTrellis[static_cast<std::size_t>(128 + idx)];
                if (pattern[2 * k] != 0.0) bytes[kept++] = static_cast<unsigned char>((symbol >> 1) & 1);
                if (pattern[2 * k + 1] != 0.0) bytes[kept++] = static_cast<unsigned char>(symbol & 1);
            }
            const int idx = (state << t.messageBits) | chunk;
            std::memcpy(&t.coded[idx], bytes, 8);
            t.next[idx] = static_cast<std::uint8_t>(s);
            t.kept = kept;
        }
    }
}

// The period tables of the standard patterns (all built once), or null for
// any other pattern.
const PeriodSteps* standardPeriodSteps(const double* pattern, int p)
{
    static constexpr double kRates[3] = {0.6666666666666666, 0.75, 5.0 / 6.0};
    static const std::array<PeriodSteps, 3> tables = [] {
        std::array<PeriodSteps, 3> t;
        for (int r = 0; r < 3; ++r) {
            const wlan::internal::BccPuncturing& row = wlan::internal::bccPuncturing(kRates[r]);
            buildPeriodSteps(row.pattern, row.length, t[static_cast<std::size_t>(r)]);
        }
        return t;
    }();
    for (int r = 0; r < 3; ++r) {
        const wlan::internal::BccPuncturing& row = wlan::internal::bccPuncturing(kRates[r]);
        if (row.length == p && std::equal(pattern, pattern + p, row.pattern)) {
            return &tables[static_cast<std::size_t>(r)];
        }
    }
    return nullptr;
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
    // Whole periods of a standard pattern first (the phase stays at 0).
    if (const PeriodSteps* period = punctured ? standardPeriodSteps(pattern, p) : nullptr) {
        const int q = period->messageBits;
        while (i + q <= n && j + p <= span && w + 8 <= limit) {
            int chunk = 0;
            for (int k = 0; k < q; ++k) chunk |= (message[i + k] != 0 ? 1 : 0) << k;
            const int idx = (state << q) | chunk;
            std::memcpy(out + w, &period->coded[idx], 8);  // bytes past the kept ones are overwritten next
            state = period->next[idx];
            w += period->kept;
            i += q;
            j += p;
        }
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
