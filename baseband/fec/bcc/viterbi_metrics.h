// Building blocks shared by the Viterbi decoders: the depunctured walk over the coded
// values, the branch metrics of one trellis step and the metric presets.
#pragma once

#include "baseband/fec/bcc/bcc_trellis.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace ZD::wlan::internal::viterbi {

// Traceback depth as a whole number of links; negative or non-finite values count as 0.
inline int wholeDepth(double tracebackDepth)
{
    if (!(tracebackDepth > 0.0)) return 0;
    if (tracebackDepth > 1.0e6) return 1000000;
    return static_cast<int>(tracebackDepth);
}

// Walks the depunctured positions: every present position takes the next coded
// value; a position past the last coded value counts as absent.
class Depuncturer {
public:
    Depuncturer(const float* coded, int count, const double* pattern, int patternLength)
        : coded_(coded), count_(count), pattern_(pattern), patternLength_(patternLength)
    {
        everyPositionSent_ = patternLength > 0;
        for (int i = 0; i < patternLength; ++i) everyPositionSent_ = everyPositionSent_ && pattern[i] != 0.0;
        if (patternLength <= kTabledPeriod) {
            for (int i = 0; i < patternLength; ++i) {
                const bool sent = pattern[i] != 0.0;  // NaN counts as present
                sent_[i] = sent ? 1 : 0;
                keep_[i] = sent ? ~std::uint32_t{0} : 0U;
                offset_[i] = sent ? sentPerPeriod_ : 0;
                sentPerPeriod_ += sent ? 1 : 0;
            }
            for (int phase = 0; phase < patternLength; ++phase) {
                std::uint32_t mask = 0;
                for (int i = 0; i < kGroup; ++i) mask |= static_cast<std::uint32_t>(sent_[(phase + i) % patternLength]) << i;
                groupSent_[phase] = static_cast<std::uint16_t>(mask);
                groupNext_[phase] = static_cast<unsigned char>((phase + kGroup) % patternLength);
                int taken = 0;
                for (int i = 0; i < kGroup; ++i) {
                    groupSpread_[phase][i] = ((mask >> i) & 1U) != 0 ? taken++ : 0;
                }
            }
        }
    }

    // Groups of 16 positions for a reader that takes the sent values itself:
    // with a tabled pattern and the next `positions` positions within the
    // coded values (each takes one at most), the next value, the end of the
    // values and the pattern's phase; then, for each group, the positions
    // sent (bit i for the group's position i) and the phase after it. skip()
    // moves past the positions read and the values they took.
    static constexpr int kGroup = 16;
    bool groupsAhead(int positions, const float*& next, const float*& end, int& phase) const
    {
        if (patternLength_ > kTabledPeriod || positions > count_ - used_) return false;
        next = coded_ + used_;
        end = coded_ + count_;
        phase = index_;
        return true;
    }
    std::uint32_t groupSent(int phase) const { return groupSent_[phase]; }
    // True when the pattern sends every position (each position takes the next value).
    bool everyPositionSent() const { return everyPositionSent_; }
    // For each position of a group from this phase, the index of its value
    // among the group's sent values (0 for a position not sent).
    const std::int32_t* groupSpread(int phase) const { return groupSpread_[phase]; }
    int phaseAfterGroup(int phase) const { return groupNext_[phase]; }
    void skip(int positions, int values)
    {
        used_ += values;
        index_ = static_cast<int>((index_ + static_cast<long long>(positions)) % patternLength_);
    }

    // Advances by one position; returns true with `value` when it is present.
    bool next(float& value)
    {
        const bool present = pattern_[index_] != 0.0;  // NaN counts as present
        if (++index_ == patternLength_) index_ = 0;
        if (!present || used_ >= count_) return false;
        value = coded_[used_++];
        return true;
    }

    // The next `positions` positions as values and presence flags (an absent
    // position holds value 0), as `positions` calls of next() would give them.
    void take(int positions, float* values, std::int32_t* present)
    {
        if (everyPositionSent_ && positions <= count_ - used_) {
            for (int i = 0; i < positions; ++i) {
                values[i] = coded_[used_ + i];
                present[i] = 1;
            }
            used_ += positions;
            index_ = static_cast<int>((index_ + static_cast<long long>(positions)) % patternLength_);
            return;
        }
        if (patternLength_ <= kTabledPeriod && positions <= count_ - used_) {
            // No position runs past the last value (each takes one at most). In
            // whole periods each sent position's value lies at a fixed offset
            // from the period's first one (an absent position reads that one).
            int i = 0;
            for (; i < positions && index_ != 0; ++i) present[i] = next(values[i] = 0.0f) ? 1 : 0;
            // The periods of the standard patterns at a length the compiler knows.
            switch (patternLength_) {
                case 4: i = wholePeriods<4>(i, positions, values, present); break;
                case 6: i = wholePeriods<6>(i, positions, values, present); break;
                case 10: i = wholePeriods<10>(i, positions, values, present); break;
                default: i = wholePeriods<0>(i, positions, values, present); break;
            }
            for (; i < positions; ++i) present[i] = next(values[i] = 0.0f) ? 1 : 0;
            return;
        }
        for (int i = 0; i < positions; ++i) {
            values[i] = 0.0f;
            present[i] = next(values[i]) ? 1 : 0;
        }
    }

private:
    // Whole periods of a tabled pattern from position i (at the period's start)
    // on, of length Length (0: the pattern's own); returns the position after
    // them. The table is read into locals first, which the stores of values
    // and flags cannot alias.
    template <int Length>
    int wholePeriods(int i, int positions, float* values, std::int32_t* present)
    {
        const int length = Length > 0 ? Length : patternLength_;
        std::int32_t sent[kTabledPeriod];
        std::uint32_t keep[kTabledPeriod];
        int offset[kTabledPeriod];
        for (int k = 0; k < length; ++k) {
            sent[k] = sent_[k];
            keep[k] = keep_[k];
            offset[k] = offset_[k];
        }
        const float* from = coded_ + used_;
        for (; i + length <= positions; i += length) {
            for (int k = 0; k < length; ++k) {
                // The value's bits under a mask, not a select the compiler
                // would turn into a branch on the pattern.
                std::uint32_t bits;
                std::memcpy(&bits, from + offset[k], sizeof bits);
                bits &= keep[k];
                std::memcpy(values + i + k, &bits, sizeof bits);
                present[i + k] = sent[k];
            }
            from += sentPerPeriod_;
        }
        used_ = static_cast<int>(from - coded_);
        return i;
    }

    const float* coded_;
    int count_;
    const double* pattern_;
    int patternLength_;
    int index_ = 0;
    int used_ = 0;
    bool everyPositionSent_ = false;
    // A period of the pattern up to this long: per position whether it is sent
    // (as a flag and as a mask of a value's bits) and its value's offset from
    // the period's first value.
    static constexpr int kTabledPeriod = 16;
    std::int32_t sent_[kTabledPeriod] = {};
    std::uint32_t keep_[kTabledPeriod] = {};
    int offset_[kTabledPeriod] = {};
    int sentPerPeriod_ = 0;
    std::uint16_t groupSent_[kTabledPeriod] = {};
    alignas(64) std::int32_t groupSpread_[kTabledPeriod][kGroup] = {};
    unsigned char groupNext_[kTabledPeriod] = {};
};

struct HardMetric {
    using Metric = int;
    static constexpr int preset = 32767;

    // round(value) half away from zero, held within +-32767; NaN and +inf go
    // high. Without a library call or a branch: inside the range the fraction
    // left by truncation is exact in single precision.
    static int roundedHard(float value)
    {
        const bool high = !(value < 32767.5f);
        const bool low = value <= -32767.5f;
        // Held within +-32767 (NaN at 32767) by a minimum and a maximum: inside
        // the range, a value within 0.5 of a bound rounds to that bound either way.
        const float upTo = value < 32767.0f ? value : 32767.0f;
        const float inside = upTo > -32767.0f ? upTo : -32767.0f;
        const int whole = static_cast<int>(inside);
        const float fraction = inside - static_cast<float>(whole);
        const int rounded = whole + static_cast<int>(fraction >= 0.5f) - static_cast<int>(fraction <= -0.5f);
        return rounded + static_cast<int>(high) * (32767 - rounded) + static_cast<int>(low) * (-32767 - rounded);
    }

    // Cost of one position for a symbol bit 0 and bit 1. Values are rounded half
    // away from zero and held within +-32767, which keeps every sum in range.
    static void cost(bool present, float value, int& bit0, int& bit1)
    {
        // Masks rather than selects: a select would leave the rounding to a
        // branch on presence, which keeps the loop from its vector form.
        const int v = roundedHard(value);
        const int keep = -static_cast<int>(present);
        bit0 = v & keep;
        bit1 = (1 - v) & keep;
    }
};

struct SoftMetric {
    using Metric = double;
    static constexpr double preset = DBL_MAX;
    // No branch metric (a sum of two costs) lies above this or below 0: the
    // cost of a value held at the clip, twice (rounding keeps the order).
    static constexpr double largestBranch = 2 * ((999999995904.0 + 1.0) * (999999995904.0 + 1.0));

    static void cost(bool present, float value, double& bit0, double& bit1)
    {
        double r = static_cast<double>(value);
        r = (r > 1.0e12) ? 999999995904.0 : r;
        r = (r < -1.0e12) ? -999999995904.0 : r;
        const double zero = (r - 1.0) * (r - 1.0);
        const double one = (r + 1.0) * (r + 1.0);
        bit0 = present ? zero : 0.0;
        bit1 = present ? one : 0.0;
    }
};

// Branch metrics of one trellis step from the costs of its positions A and B,
// indexed by the output symbol of the trellis (bit 1 = A, bit 0 = B).
template <class M>
inline void symbolMetrics(M a0, M a1, M b0, M b1, M* bm)
{
    bm[0] = a0 + b0;
    bm[1] = a0 + b1;
    bm[2] = a1 + b0;
    bm[3] = a1 + b1;
}

// Branch metrics bm[4 k .. 4 k + 3] of `steps` steps from their depunctured
// positions (2 k = A, 2 k + 1 = B). Branch-free, so that a caller built for a
// vector instruction set gets it in vector form (same operations per value).
template <class Kind>
inline __attribute__((always_inline)) void runBranchMetrics(const float* values, const std::int32_t* present,
                                                            int steps, typename Kind::Metric* bm)
{
    using M = typename Kind::Metric;
    for (int k = 0; k < steps; ++k) {
        M a0, a1, b0, b1;
        Kind::cost(present[2 * k] != 0, values[2 * k], a0, a1);
        Kind::cost(present[2 * k + 1] != 0, values[2 * k + 1], b0, b1);
        symbolMetrics(a0, a1, b0, b1, bm + 4 * k);
    }
}

// Branch metrics of the next trellis step (first coded bit A, then B), indexed by
// the output symbol of the trellis (bit 1 = A, bit 0 = B).
template <class Kind>
void nextBranchMetrics(Depuncturer& walk, long long& positionsLeft, typename Kind::Metric* bm)
{
    using M = typename Kind::Metric;
    float va = 0.0f;
    float vb = 0.0f;
    bool pa = false;
    bool pb = false;
    if (positionsLeft > 0) {
        pa = walk.next(va);
        --positionsLeft;
    }
    if (positionsLeft > 0) {
        pb = walk.next(vb);
        --positionsLeft;
    }
    M a0, a1, b0, b1;
    Kind::cost(pa, va, a0, a1);
    Kind::cost(pb, vb, b0, b1);
    symbolMetrics(a0, a1, b0, b1, bm);
}

// Depunctured length of `count` values under the pattern (round(G * N / S)).
long long depuncturedLength(int count, const double* pattern, int patternLength);

// Add-compare-select over the 64 states in the visiting order of the trellis:
// states ascending, input bit 0 before 1, a candidate replacing only a strictly
// larger metric. Writes predecessor and decision bit of each reached state into
// pred[ns] / dec[ns], renormalises the metrics and returns the best state.
template <class M, class Survivor>
unsigned int addCompareSelect(const M* bm, M* pm, M preset, Survivor* dec, Survivor* pred)
{
    M fresh[64];
    for (M& m : fresh) m = preset;
    M smallest = preset;
    for (int s = 0; s < 64; ++s) {
        for (int u = 0; u < 2; ++u) {
            const int idx = u * 64 + s;
            const int ns = bccTrellis[static_cast<std::size_t>(128 + idx)];
            const M candidate = bm[bccTrellis[static_cast<std::size_t>(idx)]] + pm[s];
            if (candidate < fresh[ns]) {
                fresh[ns] = candidate;
                pred[ns] = static_cast<Survivor>(s);
                dec[ns] = static_cast<Survivor>(u);
                if (candidate < smallest) smallest = candidate;
            }
        }
    }
    unsigned int best = 0;
    for (int ns = 0; ns < 64; ++ns) {
        if (fresh[ns] == smallest) best = static_cast<unsigned int>(ns);
        pm[ns] = fresh[ns] - smallest;
    }
    return best;
}

}  // namespace ZD::wlan::internal::viterbi
