// The register-exchange Viterbi decoder: every state carries the decision bits
// of its survivor path, so the bit the traceback would find `depth` links behind
// the best state is read from that state's register in one step. One driver
// walks the coded values and hands the branch metrics of a run of steps to the
// step routines of an instruction set; a step the vector routines leave is taken
// by the generic rule. Depths beyond the registers use the traceback form.
#include "baseband/fec/bcc/viterbi_decoder.h"
#include "baseband/fec/bcc/viterbi_exchange_state.h"
#include "baseband/fec/bcc/viterbi_kernels.h"
#include "baseband/fec/bcc/viterbi_metrics.h"
#include "baseband/fec/bcc/viterbi_traceback.h"

namespace ZD::wlan::internal {

namespace viterbi {

namespace {

// One step of the generic rule: for every next state its first predecessor, then
// its second, a candidate replacing only a strictly larger metric; the best state
// is the last with the smallest metric.
template <class M, int Words>
unsigned int genericStep(const M* bm, ExchangeState<M>& st, M preset)
{
    const SurvivorRegisters& reg = st.registers[st.current];
    SurvivorRegisters& next = st.registers[st.current ^ 1];
    M fresh[kStates];
    std::uint64_t reachedNow = 0;
    std::uint64_t secondNow = 0;
    for (int ns = 0; ns < kStates; ++ns) {
        const int s0 = 2 * (ns & 31);
        const M c0 = bm[kButterfly.first[ns]] + st.pathMetrics[s0];
        const M c1 = bm[kButterfly.second[ns]] + st.pathMetrics[s0 + 1];
        // Which candidate wins is data, not a pattern a branch could predict:
        // selects of the form (a < b ? a : b), which are minimum instructions
        // with exactly these semantics, and the winner's index from the flags.
        const bool firstReaches = c0 < preset;
        const M m0 = firstReaches ? c0 : preset;
        const bool secondWins = c1 < m0;
        fresh[ns] = secondWins ? c1 : m0;
        reachedNow |= static_cast<std::uint64_t>(firstReaches | secondWins) << ns;
        secondNow |= static_cast<std::uint64_t>(secondWins) << ns;
        // The path of a reached state; an unreached one is set below.
        const int p = s0 + static_cast<int>(secondWins);
        next.low[ns] = (reg.low[p] << 1) | static_cast<std::uint64_t>(ns >> 5);
        if constexpr (Words == 2) next.high[ns] = (reg.high[p] << 1) | (reg.low[p] >> 63);
    }
    // A state no candidate reaches keeps the entry left in its column (if any)
    // and inherits the path through it.
    const std::uint64_t left = st.reached[st.column] & ~reachedNow;
    const std::uint64_t written = reachedNow | left;
    const std::uint64_t second = (secondNow & reachedNow) | (st.second[st.column] & left);
    for (std::uint64_t unreached = ~reachedNow; unreached != 0; unreached &= unreached - 1) {
        const int ns = __builtin_ctzll(unreached);
        const bool isWritten = ((written >> ns) & 1U) != 0;
        const int from = isWritten ? 2 * (ns & 31) + static_cast<int>((second >> ns) & 1U) : 0;
        const std::uint64_t decision = isWritten ? static_cast<std::uint64_t>(ns >> 5) : 0U;
        next.low[ns] = (reg.low[from] << 1) | decision;
        if constexpr (Words == 2) next.high[ns] = (reg.high[from] << 1) | (reg.low[from] >> 63);
    }
    // The smallest metric, over four interleaved runs of states to shorten the
    // chain of comparisons. The metrics hold no NaN and no negative zero, so the
    // order of the comparisons does not change the result; an unreached state
    // holds the preset, which never lowers it.
    M run[4] = {preset, preset, preset, preset};
    for (int ns = 0; ns < kStates; ns += 4) {
        for (int i = 0; i < 4; ++i) run[i] = (fresh[ns + i] < run[i]) ? fresh[ns + i] : run[i];
    }
    const M low01 = (run[1] < run[0]) ? run[1] : run[0];
    const M low23 = (run[3] < run[2]) ? run[3] : run[2];
    const M smallest = (low23 < low01) ? low23 : low01;
    unsigned int best = 0;
    for (int ns = 0; ns < kStates; ++ns) {
        if (fresh[ns] == smallest) best = static_cast<unsigned int>(ns);
        st.pathMetrics[ns] = fresh[ns] - smallest;
    }
    closeStep(st, written, second, best);
    return best;
}

template <class M, int Words>
int genericStepsOf(const M* bm, int steps, ExchangeState<M>& st, M preset, unsigned char* bits)
{
    for (int k = 0; k < steps; ++k) {
        const unsigned int best = genericStep<M, Words>(bm + 4 * k, st, preset);
        bits[k] = static_cast<unsigned char>(bitAtDepth(st, best, st.depth));
    }
    return steps;
}

}  // namespace

int genericSoftSteps(const double* bm, int steps, ExchangeState<double>& st, unsigned char* bits)
{
    return st.words == 1 ? genericStepsOf<double, 1>(bm, steps, st, SoftMetric::preset, bits)
                         : genericStepsOf<double, 2>(bm, steps, st, SoftMetric::preset, bits);
}

int genericHardSteps(const int* bm, int steps, ExchangeState<int>& st, unsigned char* bits)
{
    return st.words == 1 ? genericStepsOf<int, 1>(bm, steps, st, HardMetric::preset, bits)
                         : genericStepsOf<int, 2>(bm, steps, st, HardMetric::preset, bits);
}

}  // namespace viterbi

namespace {

using viterbi::ExchangeState;

template <class Kind>
struct StepsOf;
template <>
struct StepsOf<viterbi::SoftMetric> {
    using Fn = viterbi::SoftSteps;
    static constexpr Fn generic = viterbi::genericSoftSteps;
};
template <>
struct StepsOf<viterbi::HardMetric> {
    using Fn = viterbi::HardSteps;
    static constexpr Fn generic = viterbi::genericHardSteps;
};

// Trellis steps whose branch metrics are gathered before the step routines run.
constexpr int kRun = 64;

template <class Kind, class Out>
void decodeRegisterExchange(const ViterbiStream& s, int depth, typename StepsOf<Kind>::Fn steps,
                            viterbi::DecisionSink<Out> decoded)
{
    using M = typename Kind::Metric;
    const int count = static_cast<int>(s.coded.size());
    const int patternLength = static_cast<int>(s.pattern.size());
    const int total = viterbiStepCount(count, s.pattern.data(), patternLength);
    if (total == 0) return;

    ExchangeState<M> st;
    st.pathMetrics[0] = 0;
    for (int i = 1; i < viterbi::kStates; ++i) st.pathMetrics[i] = Kind::preset;
    for (int i = 0; i < viterbi::kStates; ++i) {
        st.registers[0].low[i] = 0;
        st.registers[0].high[i] = 0;
    }
    st.words = depth <= 63 ? 1 : 2;
    st.depth = depth;
    for (int c = 0; c <= depth; ++c) {
        st.reached[c] = 0;
        st.second[c] = 0;
    }

    viterbi::Depuncturer walk(s.coded.data(), count, s.pattern.data(), patternLength);
    long long positionsLeft = viterbi::depuncturedLength(count, s.pattern.data(), patternLength);
    M bm[4 * kRun];
    unsigned char bits[kRun];
    for (int first = 0; first < total; first += kRun) {
        const int run = (total - first < kRun) ? total - first : kRun;
        for (int k = 0; k < run; ++k) viterbi::nextBranchMetrics<Kind>(walk, positionsLeft, bm + 4 * k);
        int done = 0;
        while (done < run) {
            done += steps(bm + 4 * done, run - done, st, bits + done);
            if (done < run) done += StepsOf<Kind>::generic(bm + 4 * done, 1, st, bits + done);
        }
        for (int k = 0; k < run; ++k) {
            const int n = first + k;
            if (n >= depth) decoded.put(n - depth, bits[k]);
        }
    }
    // Truncated end: the last min(depth, steps) bits come from the best state at the end.
    const int endBits = depth < total ? depth : total;
    for (int k = 0; k < endBits; ++k) {
        decoded.put(total - 1 - k, viterbi::bitAtDepth(st, st.lastBest, k));
    }
}

template <class Kind>
void decodeWith(const ViterbiStream& s, ViterbiWorkspace& ws, ViterbiDecisions out,
                typename StepsOf<Kind>::Fn steps)
{
    const int depth = viterbi::wholeDepth(s.tracebackDepth);
    std::visit(
        [&](auto decided) {
            const viterbi::DecisionSink<typename decltype(decided)::element_type> sink{decided.data(), decided.size()};
            if (depth <= viterbi::kMaxRegisterDepth) {
                decodeRegisterExchange<Kind>(s, depth, steps, sink);
            } else {
                viterbi::decodeWithTraceback<Kind>(s, ws, sink);
            }
        },
        out);
}

template <viterbi::SoftSteps Soft, viterbi::HardSteps Hard>
void exchangeKernel(ViterbiMetric metric, const ViterbiStream& s, ViterbiWorkspace& ws, ViterbiDecisions out)
{
    if (metric == ViterbiMetric::soft) {
        decodeWith<viterbi::SoftMetric>(s, ws, out, Soft);
    } else {
        decodeWith<viterbi::HardMetric>(s, ws, out, Hard);
    }
}

constexpr ViterbiKernelRegistry kKernels = numeric::makeKernelRegistry<ViterbiKernel>({
    {"generic", numeric::InstructionSet::generic,
     exchangeKernel<viterbi::genericSoftSteps, viterbi::genericHardSteps>},
    {"avx2", numeric::InstructionSet::avx2, exchangeKernel<viterbi::avx2SoftSteps, viterbi::avx2HardSteps>},
    {"avx512", numeric::InstructionSet::avx512,
     exchangeKernel<viterbi::avx512SoftSteps, viterbi::avx512HardSteps>},
});

}  // namespace

const ViterbiKernelRegistry& viterbiKernels() { return kKernels; }

void viterbiDecode(ViterbiMetric metric, const ViterbiStream& stream, ViterbiWorkspace& workspace,
                   ViterbiDecisions decisions)
{
    static ViterbiKernel* const best = kKernels.best().function;
    best(metric, stream, workspace, decisions);
}

}  // namespace ZD::wlan::internal
