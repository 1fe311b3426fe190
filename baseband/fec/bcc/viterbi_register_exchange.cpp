// The Viterbi decoder with register exchange: every state carries the decision
// bits of its survivor path (bit k = the decision k steps back), so the bit that
// the traceback would find tb links behind the best state is read from that
// state's register in one step. The survivor memory is still kept, only for the
// rare state that no candidate reaches: it inherits the path through the entries
// left in its column, exactly as a traceback would walk them.
#include "baseband/fec/bcc/viterbi_decoder.h"

#include "baseband/fec/bcc/viterbi_metrics.h"

#include <array>

namespace ZD::wlan::internal {

namespace {

// Per next state: its two predecessors are 2*(ns mod 32) and that plus one, both
// with the input bit ns >> 5; the symbols they emit.
struct Butterfly {
    std::array<signed char, 64> firstPred;
    std::array<signed char, 64> firstSymbol;
    std::array<signed char, 64> secondSymbol;
};

constexpr Butterfly buildButterfly()
{
    Butterfly b{};
    for (int ns = 0; ns < 64; ++ns) {
        const int s0 = 2 * (ns & 31);
        const int u = ns >> 5;
        b.firstPred[static_cast<std::size_t>(ns)] = static_cast<signed char>(s0);
        b.firstSymbol[static_cast<std::size_t>(ns)] = bccTrellis[static_cast<std::size_t>(u * 64 + s0)];
        b.secondSymbol[static_cast<std::size_t>(ns)] = bccTrellis[static_cast<std::size_t>(u * 64 + s0 + 1)];
    }
    return b;
}

constexpr Butterfly kButterfly = buildButterfly();

// Largest depth the registers hold: bits 0..tb of a register.
constexpr int kMaxRegisterDepth = 127;

template <class Kind, class Reg>
void decodeRegisterExchange(const float* coded, int count, const double* pattern, int patternLength, int tb,
                            float* decoded)
{
    using M = typename Kind::Metric;
    const int steps = viterbiStepCount(count, pattern, patternLength);
    if (steps == 0) return;
    const int columns = tb + 1;

    // Survivor memory, zero-filled: columns x 64 predecessor and decision entries.
    signed char pred[(kMaxRegisterDepth + 1) * 64];
    signed char dec[(kMaxRegisterDepth + 1) * 64];
    for (int i = 0; i < columns * 64; ++i) {
        pred[i] = 0;
        dec[i] = 0;
    }
    Reg regA[64] = {};
    Reg regB[64] = {};
    Reg* reg = regA;
    Reg* next = regB;
    M pm[64];
    pm[0] = 0;
    for (int s = 1; s < 64; ++s) pm[s] = Kind::preset;

    viterbi::Depuncturer walk(coded, count, pattern, patternLength);
    long long positionsLeft = viterbi::depuncturedLength(count, pattern, patternLength);
    int column = 0;
    M bm[4];
    M fresh[64];
    for (int n = 0; n < steps; ++n) {
        viterbi::nextBranchMetrics<Kind>(walk, positionsLeft, bm);
        signed char* colPred = pred + column * 64;
        signed char* colDec = dec + column * 64;
        M smallest = Kind::preset;
        for (int ns = 0; ns < 64; ++ns) {
            const int s0 = kButterfly.firstPred[static_cast<std::size_t>(ns)];
            const M c0 = bm[kButterfly.firstSymbol[static_cast<std::size_t>(ns)]] + pm[s0];
            const M c1 = bm[kButterfly.secondSymbol[static_cast<std::size_t>(ns)]] + pm[s0 + 1];
            M m = Kind::preset;
            int p = -1;
            if (c0 < m) {
                m = c0;
                p = s0;
            }
            if (c1 < m) {
                m = c1;
                p = s0 + 1;
            }
            fresh[ns] = m;
            if (p >= 0) {
                const int u = ns >> 5;
                colPred[ns] = static_cast<signed char>(p);
                colDec[ns] = static_cast<signed char>(u);
                next[ns] = static_cast<Reg>((reg[p] << 1) | static_cast<Reg>(u));
                if (m < smallest) smallest = m;
            } else {
                next[ns] = static_cast<Reg>((reg[colPred[ns]] << 1) | static_cast<Reg>(colDec[ns]));
            }
        }
        int best = 0;
        for (int ns = 0; ns < 64; ++ns) {
            if (fresh[ns] == smallest) best = ns;
            pm[ns] = fresh[ns] - smallest;
        }
        Reg* done = reg;
        reg = next;
        next = done;
        if (n >= tb) decoded[n - tb] = static_cast<float>(static_cast<int>((reg[best] >> tb) & 1));
        if (n == steps - 1) {
            const int endBits = tb < steps ? tb : steps;
            for (int k = 0; k < endBits; ++k) {
                decoded[steps - 1 - k] = static_cast<float>(static_cast<int>((reg[best] >> k) & 1));
            }
        }
        column = (column == tb) ? 0 : column + 1;
    }
}

template <class Kind>
bool decodeFast(const float* coded, int count, const double* pattern, int patternLength, double tracebackDepth,
                float* decoded)
{
    const int tb = viterbi::wholeDepth(tracebackDepth);
    if (tb <= 63) {
        decodeRegisterExchange<Kind, std::uint64_t>(coded, count, pattern, patternLength, tb, decoded);
        return true;
    }
    if (tb <= kMaxRegisterDepth) {
        decodeRegisterExchange<Kind, unsigned __int128>(coded, count, pattern, patternLength, tb, decoded);
        return true;
    }
    return false;
}

}  // namespace

void viterbiDecodeHard(const float* coded, int count, const double* pattern, int patternLength,
                       double tracebackDepth, float* decoded)
{
    if (!decodeFast<viterbi::HardMetric>(coded, count, pattern, patternLength, tracebackDepth, decoded)) {
        viterbiDecodeHardTraceback(coded, count, pattern, patternLength, tracebackDepth, decoded);
    }
}

void viterbiDecodeSoft(const float* coded, int count, const double* pattern, int patternLength,
                       double tracebackDepth, float* decoded)
{
    if (!decodeFast<viterbi::SoftMetric>(coded, count, pattern, patternLength, tracebackDepth, decoded)) {
        viterbiDecodeSoftTraceback(coded, count, pattern, patternLength, tracebackDepth, decoded);
    }
}

}  // namespace ZD::wlan::internal
