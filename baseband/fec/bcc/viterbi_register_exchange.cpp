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

#include <type_traits>

namespace ZD::wlan::internal {

namespace viterbi {

namespace {

// One step of the generic rule: for every next state its first predecessor, then
// its second, a candidate replacing only a strictly larger metric; the best state
// is the last with the smallest metric. States ns and ns + 32 share their
// predecessors 2 (ns mod 32) and that plus one, with the symbols swapped, so
// each pair is taken from one read of the predecessors' metrics and registers.
// Words 0 is the stored sets' form: one word, the decision put at its step's
// bit in place of a shift.
template <class M, int Words>
unsigned int genericStep(const M* bm, ExchangeState<M>& st, M preset)
{
    constexpr bool kStored = Words == 0;
    const std::uint64_t* regLow = kStored ? storedSet(st, st.taken - 1) : st.registers[st.current].low;
    std::uint64_t* nextLow = kStored ? storedSet(st, st.taken) : st.registers[st.current ^ 1].low;
    const SurvivorRegisters& reg = st.registers[st.current];
    SurvivorRegisters& next = st.registers[st.current ^ 1];
    const int at = kStored ? storedBit(st.taken) : 0;
    if constexpr (kStored) setStoredOrder(st, st.taken, false);
    // A predecessor's register moved to make room for the decision, and the decision put there.
    const auto moved = [&](std::uint64_t r) { return kStored ? r & ~(std::uint64_t{1} << at) : r << 1; };
    const auto decided = [&](std::uint64_t d) { return d << at; };
    M fresh[kStates];
    std::uint64_t secondNow = 0;
    for (int ns = 0; ns < kStates / 2; ++ns) {
        const int s0 = 2 * ns;
        const M pmFirst = st.pathMetrics[s0];
        const M pmSecond = st.pathMetrics[s0 + 1];
        const M bmFirst = bm[kButterfly.first[ns]];
        const M bmSecond = bm[kButterfly.second[ns]];
        const std::uint64_t lowFirst = moved(regLow[s0]);
        const std::uint64_t lowChange = lowFirst ^ moved(regLow[s0 + 1]);
        for (int u = 0; u < 2; ++u) {
            const int state = ns + 32 * u;
            const M c0 = (u == 0 ? bmFirst : bmSecond) + pmFirst;
            const M c1 = (u == 0 ? bmSecond : bmFirst) + pmSecond;
            // Which candidate wins is data, not a pattern a branch could predict:
            // selects of the form (a < b ? a : b), which are minimum instructions
            // with exactly these semantics, and the winner's path by a mask.
            const M m0 = (c0 < preset) ? c0 : preset;
            const bool secondWins = c1 < m0;
            fresh[state] = secondWins ? c1 : m0;
            secondNow |= static_cast<std::uint64_t>(secondWins) << state;
            // The path of a reached state; an unreached one is set below.
            const std::uint64_t pick = std::uint64_t{0} - static_cast<std::uint64_t>(secondWins);
            nextLow[state] = (lowFirst ^ (lowChange & pick)) | decided(static_cast<std::uint64_t>(u));
            if constexpr (Words == 2) {
                const int p = s0 + static_cast<int>(secondWins);
                next.high[state] = (reg.high[p] << 1) | (reg.low[p] >> 63);
            }
        }
    }
    // The smallest and the largest metric, over four interleaved runs of states
    // to shorten the chains of comparisons. The metrics hold no NaN and no
    // negative zero, so the order of the comparisons does not change the result;
    // an unreached state holds the preset, which never lowers the smallest.
    M low[4] = {preset, preset, preset, preset};
    M high[4] = {fresh[0], fresh[1], fresh[2], fresh[3]};
    for (int ns = 0; ns < kStates; ns += 4) {
        for (int i = 0; i < 4; ++i) {
            low[i] = (fresh[ns + i] < low[i]) ? fresh[ns + i] : low[i];
            high[i] = (fresh[ns + i] > high[i]) ? fresh[ns + i] : high[i];
        }
    }
    const M low01 = (low[1] < low[0]) ? low[1] : low[0];
    const M low23 = (low[3] < low[2]) ? low[3] : low[2];
    const M smallest = (low23 < low01) ? low23 : low01;
    const M high01 = (high[1] > high[0]) ? high[1] : high[0];
    const M high23 = (high[3] > high[2]) ? high[3] : high[2];
    const M largest = (high23 > high01) ? high23 : high01;
    // A state is reached exactly when its new metric lies below the preset (a
    // candidate at or above it, NaN included, is never taken).
    std::uint64_t reachedNow = ~std::uint64_t{0};
    if (!(largest < preset)) {
        reachedNow = 0;
        for (int ns = 0; ns < kStates; ++ns) reachedNow |= static_cast<std::uint64_t>(fresh[ns] < preset) << ns;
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
        nextLow[ns] = moved(regLow[from]) | decided(decision);
        if constexpr (Words == 2) next.high[ns] = (reg.high[from] << 1) | (reg.low[from] >> 63);
    }
    // An unwritten state other than 0 takes state 0's path, which does not
    // name it: the registers of this step and the five after it may not name
    // their states.
    if constexpr (kStored) {
        if ((~written & ~std::uint64_t{1}) != 0) st.namedFrom = st.taken + 6;
    }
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

template <class M>
int genericStepsIn(const M* bm, int steps, ExchangeState<M>& st, M preset, unsigned char* bits)
{
    columnsInStateOrder(st);
    if (st.stored) return genericStepsOf<M, 0>(bm, steps, st, preset, bits);
    return st.words == 1 ? genericStepsOf<M, 1>(bm, steps, st, preset, bits)
                         : genericStepsOf<M, 2>(bm, steps, st, preset, bits);
}

}  // namespace

int genericSoftSteps(const double* bm, int steps, ExchangeState<double>& st, unsigned char* bits)
{
    return genericStepsIn(bm, steps, st, SoftMetric::preset, bits);
}

int genericHardSteps(const int* bm, int steps, ExchangeState<int>& st, unsigned char* bits)
{
    return genericStepsIn(bm, steps, st, HardMetric::preset, bits);
}

void genericSoftMetrics(const float* values, const std::int32_t* present, int steps, double* bm)
{
    runBranchMetrics<SoftMetric>(values, present, steps, bm);
}

void genericHardMetrics(const float* values, const std::int32_t* present, int steps, int* bm)
{
    runBranchMetrics<HardMetric>(values, present, steps, bm);
}

const StepRoutines genericRoutines{genericSoftMetrics, genericSoftSteps, genericHardMetrics, genericHardSteps};

}  // namespace viterbi

namespace {

using viterbi::ExchangeState;

// The routines of a metric within an instruction set's routines.
template <class Kind>
struct RoutinesOf;
template <>
struct RoutinesOf<viterbi::SoftMetric> {
    static viterbi::SoftBranchMetrics metrics(const viterbi::StepRoutines& r) { return r.softMetrics; }
    static viterbi::SoftSteps steps(const viterbi::StepRoutines& r) { return r.softSteps; }
    static constexpr viterbi::SoftSteps generic = viterbi::genericSoftSteps;
    // Trellis steps whose branch metrics are gathered before the step
    // routines run: soft metrics keep any run far below their preset.
    static constexpr int run = 256;
};
template <>
struct RoutinesOf<viterbi::HardMetric> {
    static viterbi::HardBranchMetrics metrics(const viterbi::StepRoutines& r) { return r.hardMetrics; }
    static viterbi::HardSteps steps(const viterbi::StepRoutines& r) { return r.hardSteps; }
    static constexpr viterbi::HardSteps generic = viterbi::genericHardSteps;
    // Short runs keep the bound on their candidates within reach of the preset.
    static constexpr int run = 64;
};

template <class Kind, class Out>
void decodeRegisterExchange(const ViterbiStream& s, int depth, const viterbi::StepRoutines& routines,
                            viterbi::DecisionSink<Out> decoded)
{
    using M = typename Kind::Metric;
    constexpr int kRun = RoutinesOf<Kind>::run;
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
    st.stored = std::is_same_v<Kind, viterbi::SoftMetric> && routines.softStored &&
                depth >= viterbi::kMinStoredDepth && depth <= viterbi::kMaxStoredDepth;
    if (st.stored) {
        st.words = 1;
        st.lookBack = viterbi::storedLookBack(depth);
        // The steps before the first name no state but 0 (the initial one).
        st.namedFrom = 5;
        st.swappedSets = 0;
        // The sets before the first step: the initial one, and those a lookup
        // of the first steps reads (their bits are never put out).
        for (int back = 1; back <= st.lookBack; ++back) {
            std::uint64_t* set = viterbi::storedSet(st, -back);
            for (int i = 0; i < viterbi::kStates; ++i) set[i] = 0;
        }
    }
    for (int c = 0; c <= depth; ++c) {
        st.reached[c] = 0;
        st.second[c] = 0;
    }

    viterbi::Depuncturer walk(s.coded.data(), count, s.pattern.data(), patternLength);
    long long positionsLeft = viterbi::depuncturedLength(count, s.pattern.data(), patternLength);
    const auto metrics = RoutinesOf<Kind>::metrics(routines);
    const auto steps = RoutinesOf<Kind>::steps(routines);
    alignas(64) float values[2 * kRun];
    alignas(64) std::int32_t present[2 * kRun];
    alignas(64) M bm[4 * kRun];
    unsigned char bits[kRun];
    for (int first = 0; first < total; first += kRun) {
        const int run = (total - first < kRun) ? total - first : kRun;
        // The positions of the run; those past the depunctured length are absent.
        const int positions = static_cast<int>(positionsLeft < 2 * run ? positionsLeft : 2 * run);
        bool read = false;  // the metrics straight from the coded values
        if constexpr (std::is_same_v<Kind, viterbi::SoftMetric>) {
            read = routines.softDepunctured != nullptr && positions == 2 * run && routines.softDepunctured(walk, run, bm);
        }
        if (!read) {
            walk.take(positions, values, present);
            for (int i = positions; i < 2 * run; ++i) {
                values[i] = 0.0f;
                present[i] = 0;
            }
            metrics(values, present, run, bm);
        }
        positionsLeft -= positions;
        // A step the vector routines leave goes to the generic rule; a call
        // that ends early after taking steps is followed by another.
        int done = 0;
        while (done < run) {
            const int taken = steps(bm + 4 * done, run - done, st, bits + done);
            done += taken;
            if (taken == 0) done += RoutinesOf<Kind>::generic(bm + 4 * done, 1, st, bits + done);
        }
        // Step n of the run decides bit n - depth.
        const int skipped = first >= depth ? 0 : (depth - first < run ? depth - first : run);
        if (skipped < run) decoded.put(first + skipped - depth, bits + skipped, run - skipped);
    }
    // Truncated end: the last min(depth, steps) bits come from the best state
    // at the end (the stored sets' lookups may trace the columns).
    columnsInStateOrder(st);
    const int endBits = depth < total ? depth : total;
    for (int k = 0; k < endBits; ++k) {
        decoded.put(total - 1 - k, viterbi::bitAtDepth(st, st.lastBest, k));
    }
}

template <class Kind>
void decodeWith(const ViterbiStream& s, ViterbiWorkspace& ws, ViterbiDecisions out,
                const viterbi::StepRoutines& routines)
{
    const int depth = viterbi::wholeDepth(s.tracebackDepth);
    std::visit(
        [&](auto decided) {
            const viterbi::DecisionSink<typename decltype(decided)::element_type> sink{decided.data(), decided.size()};
            if (depth <= viterbi::kMaxRegisterDepth) {
                decodeRegisterExchange<Kind>(s, depth, routines, sink);
            } else {
                viterbi::decodeWithTraceback<Kind>(s, ws, sink);
            }
        },
        out);
}

template <const viterbi::StepRoutines& Routines>
void exchangeKernel(ViterbiMetric metric, const ViterbiStream& s, ViterbiWorkspace& ws, ViterbiDecisions out)
{
    if (metric == ViterbiMetric::soft) {
        decodeWith<viterbi::SoftMetric>(s, ws, out, Routines);
    } else {
        decodeWith<viterbi::HardMetric>(s, ws, out, Routines);
    }
}

constexpr ViterbiKernelRegistry kKernels = numeric::makeKernelRegistry<ViterbiKernel>({
    {"generic", numeric::InstructionSet::generic, exchangeKernel<viterbi::genericRoutines>},
    {"avx2", numeric::InstructionSet::avx2, exchangeKernel<viterbi::avx2Routines>},
    {"avx512", numeric::InstructionSet::avx512, exchangeKernel<viterbi::avx512Routines>},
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
