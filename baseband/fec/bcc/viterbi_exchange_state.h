// The state of the register-exchange Viterbi decoder between trellis steps, laid
// out for vector lanes, and the step routines that advance it.
//
// Every state's register holds the decision bits of its survivor path (bit k =
// the decision k steps back), in one 64-bit word (depths up to 63) or two (up to
// 127). The survivor memory keeps, per column, which states were reached and
// which of their two predecessors won: a state that no candidate reaches
// inherits the path through the entry left in its column, as a traceback would.
//
// The vector steps run the generic step's operations in lanes and stop before a
// step they cannot take alike (a non-finite candidate or an unreached state),
// which the generic step then takes. Up to depth 31 they keep only the first 32
// bits of every register (no bit past the depth is ever read).
//
// Stored sets (soft decoding from depth 64 by the instruction sets that choose
// them): registers of one word, each step's set written to its own place in a
// ring of the sets of the last kStoredSets steps, so that a bit further back
// than the word reaches is read from an older set. A state is its last six
// input bits, so the six decisions of a survivor at steps m .. m - 5 name the
// state it passes at step m; and a survivor never changes once made, so its
// decisions up to step m are those of that state's register as it stood at
// step m.
#pragma once

#include "baseband/fec/bcc/bcc_trellis.h"
#include "baseband/fec/bcc/viterbi_metrics.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace ZD::wlan::internal::viterbi {

inline constexpr int kStates = 64;
// Largest depth the registers hold.
inline constexpr int kMaxRegisterDepth = 127;

// The predecessors of next state ns are 2 (ns mod 32) and that plus one, both
// with input bit ns / 32; the symbols they emit.
struct ButterflySymbols {
    signed char first[kStates];
    signed char second[kStates];
};

constexpr ButterflySymbols buildButterflySymbols()
{
    ButterflySymbols b{};
    for (int ns = 0; ns < kStates; ++ns) {
        const int s0 = 2 * (ns & 31);
        const int u = ns >> 5;
        b.first[ns] = bccTrellis[static_cast<unsigned>(u * 64 + s0)];
        b.second[ns] = bccTrellis[static_cast<unsigned>(u * 64 + s0 + 1)];
    }
    return b;
}

inline constexpr ButterflySymbols kButterfly = buildButterflySymbols();

// Both generators tap the newest and the oldest bit, so input bit 1 emits the
// complements of input bit 0's symbols: state ns + 32 has the symbols of state ns
// swapped. The vector steps build each branch-metric vector once for both.
constexpr bool swappedAcrossInputBit()
{
    for (int ns = 0; ns < 32; ++ns) {
        if (kButterfly.first[ns + 32] != kButterfly.second[ns] || kButterfly.second[ns + 32] != kButterfly.first[ns]) {
            return false;
        }
    }
    return true;
}
static_assert(swappedAcrossInputBit());

// The second predecessor's symbol of a state is the first predecessor's symbol of
// the state 4 (or 8) further on or back, so a vector step of 4 (or 8) states
// finds the second symbols of a block among the first symbols of its neighbour.
constexpr bool secondIsFirstOfNeighbour(int distance)
{
    for (int ns = 0; ns < kStates; ++ns) {
        if (kButterfly.second[ns] != kButterfly.first[ns ^ distance]) return false;
    }
    return true;
}
static_assert(secondIsFirstOfNeighbour(4) && secondIsFirstOfNeighbour(8));

struct SurvivorRegisters {
    alignas(64) std::uint64_t low[kStates];   // bits 0..63
    alignas(64) std::uint64_t high[kStates];  // bits 64..127 (two-word registers only)
};

// The stored sets: the ring's length (a power of two), the depths they serve,
// and how far back from a step its survivor's state is named (the look-back),
// within the word's first 58 bits and at least the steps of a block that goes
// without its best states.
inline constexpr int kStoredSets = 64;
inline constexpr int kMinStoredDepth = 64;
inline constexpr int kMaxStoredDepth = 121;
inline constexpr int kStoredLookBack = 58;

constexpr int storedLookBack(int depth) { return depth - 63 > kStoredLookBack ? depth - 63 : kStoredLookBack; }

template <class M>
struct ExchangeState {
    alignas(64) M pathMetrics[kStates];
    SurvivorRegisters registers[2];
    int current = 0;          // registers[current] holds the registers after the last step
    int words = 1;            // 1 or 2 register words
    int depth = 0;            // traceback depth
    int column = 0;           // survivor column of the next step, 0 .. depth
    unsigned int lastBest = 0;
    std::uint64_t reached[kMaxRegisterDepth + 1];  // per column: states written
    std::uint64_t second[kMaxRegisterDepth + 1];   // per column: states whose second predecessor won
    int taken = 0;            // steps taken
    // Stored sets (one word): the decision of step t sits at bit storedBit(t)
    // of every register that holds it, and the registers of every step from
    // namedFrom on name their states by their last six decisions.
    bool stored = false;
    int lookBack = 0;
    int namedFrom = 0;
    alignas(64) std::uint64_t storedSets[kStoredSets][kStates];
    // Per set of the ring (bit step mod kStoredSets): its states' registers
    // have the middle lanes of every 4 swapped (a vector form's lane order).
    std::uint64_t swappedSets = 0;
    // Survivor columns whose winners a vector run left packed in its own
    // order: `packedCount` columns from `packedColumn` on (the last steps
    // taken), `packedOrder` taking each to state order; the first of them
    // came after an interleaved step when `packedFirstInterleaved` holds, and
    // the steps alternate from there.
    int packedColumn = 0;
    int packedCount = 0;
    bool packedFirstInterleaved = false;
    std::uint64_t (*packedOrder)(std::uint64_t bits, bool afterInterleaved) = nullptr;
};

// Puts `count` packed columns from `column` on in state order, the first after
// an interleaved step when `interleaved` holds.
template <class M>
inline void packedColumnsToStateOrder(ExchangeState<M>& st, int column, int count, bool interleaved)
{
    for (int i = 0; i < count; ++i) {
        st.second[column] = st.packedOrder(st.second[column], interleaved);
        interleaved = !interleaved;
        column = column == st.depth ? 0 : column + 1;
    }
}

// Every survivor column in state order, as the generic step and the tracing
// of stored sets read them (only soft steps leave columns packed).
template <class M>
inline void columnsInStateOrder(ExchangeState<M>& st)
{
    if constexpr (std::is_same_v<M, double>) {
        packedColumnsToStateOrder(st, st.packedColumn, st.packedCount, st.packedFirstInterleaved);
        st.packedCount = 0;
    }
}
static_assert(kStoredSets == 64, "one bit of swappedSets per stored set");

// The place of a state's register in a set whose middle lanes of every 4 are
// swapped (the same swap undoes it).
inline unsigned int swappedLane(unsigned int state) { return state ^ (((state ^ (state >> 1)) & 1U) * 3U); }

// Records the lane order the set of `step` is written in.
template <class M>
inline void setStoredOrder(ExchangeState<M>& st, int step, bool swapped)
{
    const std::uint64_t bit = std::uint64_t{1} << (static_cast<unsigned>(step) & (kStoredSets - 1));
    st.swappedSets = swapped ? st.swappedSets | bit : st.swappedSets & ~bit;
}

// The place of a state's register in the stored set of `step`.
template <class M>
inline unsigned int storedLane(const ExchangeState<M>& st, int step, unsigned int state)
{
    const bool swapped = ((st.swappedSets >> (static_cast<unsigned>(step) & (kStoredSets - 1))) & 1U) != 0;
    return swapped ? swappedLane(state) : state;
}

// The bit of step t's decision in a stored register (its last 64 steps' decisions).
inline int storedBit(int step) { return static_cast<int>(~static_cast<unsigned>(step) & 63U); }

template <class M>
inline std::uint64_t* storedSet(ExchangeState<M>& st, int step)
{
    return st.storedSets[static_cast<unsigned>(step) & (kStoredSets - 1)];
}
template <class M>
inline const std::uint64_t* storedSet(const ExchangeState<M>& st, int step)
{
    return st.storedSets[static_cast<unsigned>(step) & (kStoredSets - 1)];
}

// The six bits reversed: decision i steps back is state bit 5 - i.
constexpr std::array<unsigned char, 64> buildReversedSix()
{
    std::array<unsigned char, 64> t{};
    for (unsigned v = 0; v < 64; ++v) {
        unsigned r = 0;
        for (unsigned i = 0; i < 6; ++i) r |= ((v >> i) & 1U) << (5 - i);
        t[v] = static_cast<unsigned char>(r);
    }
    return t;
}
inline constexpr std::array<unsigned char, 64> kReversedSix = buildReversedSix();

// The state a stored register of step n names at step n - back (back <= 58).
inline unsigned int namedState(std::uint64_t reg, int n, int back)
{
    const int at = storedBit(n - back);
    return kReversedSix[std::rotr(reg, at) & 63U];
}

// The decision `back` (< 128) steps before step n (not negative), from step
// n's registers and the set of step n - L (L the look-back, the bit `back`
// - L <= 63 steps behind the state named there).
template <class M>
inline unsigned lookedUpBit(const ExchangeState<M>& st, int n, unsigned int named, int back)
{
    const int at = storedBit(n - back);
    const int m = n - st.lookBack;
    return static_cast<unsigned>((storedSet(st, m)[storedLane(st, m, named)] >> at) & 1U);
}

// The state the survivor of `state` at step n (one of the last depth + 1
// steps) passes at step n - back, followed through the survivor columns as a
// traceback would: needed only where the registers of step n - back may not
// name their states.
template <class M>
inline unsigned int followedBack(const ExchangeState<M>& st, int n, unsigned int state, int back)
{
    int column = st.column - (st.taken - n);
    if (column < 0) column += st.depth + 1;
    for (int j = 0; j < back; ++j) {
        const bool written = ((st.reached[column] >> state) & 1U) != 0;
        state = written ? 2 * (state & 31U) + static_cast<unsigned>((st.second[column] >> state) & 1U) : 0U;
        column = column == 0 ? st.depth : column - 1;
    }
    return state;
}

// The decision `back` steps before step n (the last step taken or one before
// it) on the survivor of `state`, from the stored sets.
template <class M>
inline unsigned storedBitBehind(const ExchangeState<M>& st, int n, unsigned int state, int back)
{
    const std::uint64_t reg = storedSet(st, n)[storedLane(st, n, state)];
    if (back < 64) return static_cast<unsigned>((reg >> storedBit(n - back)) & 1U);
    const int m = n - st.lookBack;
    const unsigned int named =
        m >= st.namedFrom ? namedState(reg, n, st.lookBack) : followedBack(st, n, state, st.lookBack);
    return lookedUpBit(st, n, named, back);
}

// The decisions a decoder writes: indices past the end are dropped.
template <class Out>
struct DecisionSink {
    Out* data;
    std::size_t size;
    void put(int index, unsigned bit) const
    {
        if (static_cast<std::size_t>(index) < size) data[index] = static_cast<Out>(bit);
    }
    // bits[0 .. count) to the indices from `index` (not negative) on.
    void put(int index, const unsigned char* bits, int count) const
    {
        const std::size_t room = static_cast<std::size_t>(index) < size ? size - static_cast<std::size_t>(index) : 0;
        const std::size_t n = static_cast<std::size_t>(count) < room ? static_cast<std::size_t>(count) : room;
        for (std::size_t k = 0; k < n; ++k) data[static_cast<std::size_t>(index) + k] = static_cast<Out>(bits[k]);
    }
};

// Advances to the next survivor column with the new registers and best state.
template <class M>
inline void advanceStep(ExchangeState<M>& st, unsigned int best)
{
    st.column = (st.column == st.depth) ? 0 : st.column + 1;
    ++st.taken;
    st.current ^= 1;
    st.lastBest = best;
}

// Closes a step: the survivor column's entries (states written, states whose
// second predecessor won), the next column, the new registers and best state.
template <class M>
inline void closeStep(ExchangeState<M>& st, std::uint64_t written, std::uint64_t second, unsigned int best)
{
    st.reached[st.column] = written;
    st.second[st.column] = second;
    advanceStep(st, best);
}

// The last of the states whose bit is set in `mask` (not 0).
inline unsigned int lastState(std::uint64_t mask) { return 63U - static_cast<unsigned int>(__builtin_clzll(mask)); }

// True when `steps` vector steps keep every candidate below `preset`, with room
// to spare for rounding, from path metrics within [smallestPath, largestPath]
// (none below 0) and branch metrics within [smallestBranch, largestBranch]: a
// candidate is at most the largest path metric plus the largest branch metric,
// and the renormalisation by the smallest candidate raises the largest path
// metric by at most the branch metrics' spread above 0.
template <class M>
inline bool candidatesStayBelow(M preset, M smallestPath, M largestPath, M smallestBranch, M largestBranch, int steps)
{
    if (!(smallestPath >= 0) || !(largestPath <= preset / 4)) return false;
    const M growth = largestBranch - (smallestBranch < 0 ? smallestBranch : 0);
    return growth <= preset / 4 / (steps + 1) && largestPath + growth * (steps + 1) <= preset / 2;
}

// Bit `depth` of the register of `state` after the last step.
template <class M>
inline unsigned bitAtDepth(const ExchangeState<M>& st, unsigned int state, int depth)
{
    if (st.stored) return storedBitBehind(st, st.taken - 1, state, depth);
    const SurvivorRegisters& r = st.registers[st.current];
    const std::uint64_t word = depth < 64 ? r.low[state] : r.high[state];
    return static_cast<unsigned>((word >> (depth & 63)) & 1U);
}

// The register sets of a run of vector steps, with the set to read and the set
// to write in each step and the bit at the traceback depth.
//
// The state's own sets, registers of one or two 64-bit words written in place:
// the decision of a step goes to a bit position that moves down by one each
// step (modulo the registers' width), so no register is shifted, and the
// decision d steps back sits at (position + d) modulo the width. Position 0
// is the usual order (decision d in bit d); the vector forms turn the
// registers back to it, a rotation by the position, when the run ends.
template <class M, int Words>
class RotatingRegisterSets {
public:
    static constexpr int kWidth = 64 * Words;

    explicit RotatingRegisterSets(ExchangeState<M>& st) : st_(st), current_(st.current), depth_(st.depth) {}

    // A step begun may be left (to the generic rule) before it ends.
    void beginStep()
    {
        reg_ = &st_.registers[current_];
        next_ = &st_.registers[current_ ^ 1];
        writeAt_ = (position_ - 1) & (kWidth - 1);
    }

    void endStep()
    {
        current_ ^= 1;
        position_ = writeAt_;
    }

    // The depths the next `count` steps put out (depth - 1 down to depth -
    // count now) as bits of each register word, and those bits of the first
    // state's register (the first step's in bit count - 1); none (false) when
    // the depth is shorter than the steps.
    bool outWindow(int count, std::uint64_t (&mask)[Words], std::uint64_t& firstBits) const
    {
        if (depth_ < count) return false;
        using Wide = unsigned __int128;
        const int p = position_;
        const SurvivorRegisters& r = st_.registers[current_];
        const Wide window = ((Wide{1} << count) - 1) << (depth_ - count);
        if constexpr (Words == 1) {
            const auto w = static_cast<std::uint64_t>(window);
            mask[0] = p == 0 ? w : ((w << p) | (w >> (64 - p)));
            const std::uint64_t first = p == 0 ? r.low[0] : ((r.low[0] >> p) | (r.low[0] << (64 - p)));
            firstBits = first >> (depth_ - count);
        } else {
            const Wide at = p == 0 ? window : ((window << p) | (window >> (128 - p)));
            mask[0] = static_cast<std::uint64_t>(at);
            mask[1] = static_cast<std::uint64_t>(at >> 64);
            const Wide both = (Wide{r.high[0]} << 64) | r.low[0];
            const Wide first = p == 0 ? both : ((both >> p) | (both << (128 - p)));
            firstBits = static_cast<std::uint64_t>(first >> (depth_ - count));
        }
        return true;
    }

    unsigned bit(unsigned int best) const
    {
        const int at = position_ + depth_ < kWidth ? position_ + depth_ : position_ + depth_ - kWidth;
        const SurvivorRegisters& r = st_.registers[current_];
        return static_cast<unsigned>(((at < 64 ? r.low[best] : r.high[best]) >> (at & 63)) & 1U);
    }

protected:
    ExchangeState<M>& st_;
    int current_;
    int depth_;
    int position_ = 0;  // after the last step ended
    int writeAt_ = 0;   // of the step begun
    const SurvivorRegisters* reg_ = nullptr;
    SurvivorRegisters* next_ = nullptr;
};

// Two local sets of registers cut to their first 32 bits, for depths up to 31
// (no bit past the depth is ever read): half the vectors of the wide form. The
// vector forms take them from the state's current set at the start and put
// them back, zero-extended, at the end.
template <class M>
class NarrowRegisterSets {
public:
    static constexpr int kMaxDepth = 31;

    explicit NarrowRegisterSets(ExchangeState<M>& st) : st_(st), shift_(st.depth) {}

    void beginStep()
    {
        reg_ = sets_[current_];
        next_ = sets_[current_ ^ 1];
    }

    void endStep() { current_ ^= 1; }
    unsigned bit(unsigned int best) const { return (sets_[current_][best] >> shift_) & 1U; }

    // As RotatingRegisterSets::outWindow, for the one 32-bit word.
    bool outWindow(int count, std::uint32_t& mask, std::uint64_t& firstBits) const
    {
        if (shift_ < count) return false;
        mask = static_cast<std::uint32_t>(((std::uint64_t{1} << count) - 1) << (shift_ - count));
        firstBits = sets_[current_][0] >> (shift_ - count);
        return true;
    }

protected:
    ExchangeState<M>& st_;
    int shift_;
    int current_ = 0;
    const std::uint32_t* reg_ = nullptr;
    std::uint32_t* next_ = nullptr;
    alignas(64) std::uint32_t sets_[2][kStates];
};

// Per byte v, its bits as 8 bytes 0/1, the highest first.
constexpr std::array<std::array<unsigned char, 8>, 256> buildByteBits()
{
    std::array<std::array<unsigned char, 8>, 256> t{};
    for (unsigned v = 0; v < 256; ++v) {
        for (unsigned i = 0; i < 8; ++i) t[v][i] = static_cast<unsigned char>((v >> (7 - i)) & 1U);
    }
    return t;
}
inline constexpr std::array<std::array<unsigned char, 8>, 256> kByteBits = buildByteBits();

// The `count` bits of outWindow to bits[0 .. count), the first step's first
// (a whole block of kAgreedSteps from the table).
inline void putAgreedBits(std::uint64_t firstBits, int count, unsigned char* bits)
{
    if (count == 8) {
        std::memcpy(bits, kByteBits[firstBits & 0xFFU].data(), 8);
        return;
    }
    for (int i = 0; i < count; ++i) bits[i] = static_cast<unsigned char>((firstBits >> (count - 1 - i)) & 1U);
}

// The stored sets of a run of vector steps: the set to read and the set to
// write in each step, the decision's bit and the bit at the traceback depth.
// The registers of every step whose bit is put out name their states
// (storedLookupsHold).
template <class M>
class StoredRegisterSets {
public:
    explicit StoredRegisterSets(ExchangeState<M>& st)
        : st_(st), step_(st.taken), depth_(st.depth), lookBack_(st.lookBack)
    {
    }

    void beginStep()
    {
        reg_ = storedSet(st_, step_ - 1);
        next_ = storedSet(st_, step_);
        writeAt_ = storedBit(step_);
        setStoredOrder(st_, step_, false);
    }

    void endStep() { ++step_; }

    unsigned bit(unsigned int best) const
    {
        const int n = step_ - 1;
        return lookedUpBit(st_, n, namedState(storedSet(st_, n)[storedLane(st_, n, best)], n, lookBack_), depth_);
    }

    // The decisions that name the states of the next `count` (<= look-back)
    // steps' survivors at their look-back, as bits of the last step's
    // registers.
    std::uint64_t namingWindow(int count) const
    {
        const int n = step_ - 1;
        const std::uint64_t bits = (std::uint64_t{1} << (count + 5)) - 1;
        return std::rotl(bits, storedBit(n - (lookBack_ - count)));
    }

    // With every register of the last step alike in namingWindow(count), the
    // bits the next `count` steps put out to bits[0 .. count): each step's
    // survivor, whichever state is best, passes the state those decisions
    // name. Those states lie on one path, and a survivor is the same before
    // any state it passes: the last of them (step m = n + count - L) holds
    // every step's bit where it reaches back so far, else each step's is
    // looked up at its own.
    void putNamedBits(int count, unsigned char* bits) const
    {
        const int n = step_ - 1;
        const std::uint64_t first = storedSet(st_, n)[0];
        if (depth_ - lookBack_ + count - 1 <= 63) {
            const int m = n + count - lookBack_;
            const std::uint64_t last = storedSet(st_, m)[storedLane(st_, m, namedState(first, n, lookBack_ - count))];
            putAgreedBits(std::rotr(last, storedBit(n + count - depth_)), count, bits);
            return;
        }
        for (int k = 1; k <= count; ++k) {
            const unsigned int named = namedState(first, n, lookBack_ - k);
            bits[k - 1] = static_cast<unsigned char>(lookedUpBit(st_, n + k, named, depth_));
        }
    }

    void finish() {}

protected:
    ExchangeState<M>& st_;
    int step_;  // the next step
    int depth_;
    int lookBack_;
    int writeAt_ = 0;
    const std::uint64_t* reg_ = nullptr;
    std::uint64_t* next_ = nullptr;
};

// True when the lookups of every step from the next one on whose bit is put
// out read registers that name their states.
template <class M>
inline bool storedLookupsHold(const ExchangeState<M>& st)
{
    return (st.taken > st.depth ? st.taken : st.depth) - st.lookBack >= st.namedFrom;
}

// Steps of a run that go without their best states when every state's
// register holds the same bits at the depths they put out: those bits are the
// steps' decisions whichever state is best (each register a step later is a
// register of the step before, one bit further on). The vector forms check the
// registers before each such block of steps.
inline constexpr int kAgreedSteps = 8;
static_assert(kAgreedSteps == 8, "putAgreedBits takes a block's bits from one byte");

// The last state whose renormalised metric is 0, which is the last at the
// smallest metric of the step (a difference of finite values is 0 exactly
// when they are equal): the best state of a step that went without it.
template <class M>
inline unsigned int lastAtZero(const M* pathMetrics)
{
    unsigned int best = 0;
    for (int ns = 0; ns < kStates; ++ns) best = pathMetrics[ns] == 0 ? static_cast<unsigned int>(ns) : best;
    return best;
}

// The end of the block of steps from k of a run of `steps`, and whether its
// steps find their best states (`ranked`): all but those of a whole block of
// kAgreedSteps whose bits the registers agree on (regs.agreedBits puts them
// out).
template <class Registers>
inline __attribute__((always_inline)) int agreedBlockEnd(Registers& regs, int k, int steps, unsigned char* bits,
                                                         bool& ranked)
{
    const int left = steps - k;
    ranked = !(left >= kAgreedSteps && regs.agreedBits(kAgreedSteps, bits + k));
    return k + (left < kAgreedSteps ? left : kAgreedSteps);
}

// Runs the `steps` steps of a run whose candidates stay below the preset in
// blocks of kAgreedSteps (agreedBlockEnd): step(ranked, k) takes step k, with its best state
// when `ranked` holds (a std::bool_constant), without it in a block whose
// bits the registers agree on (regs.agreedBits puts them out). Returns whether
// the last step found its best state.
template <class Registers, class Step>
inline __attribute__((always_inline)) bool runInAgreedBlocks(Registers& regs, int steps, unsigned char* bits,
                                                             Step&& step)
{
    bool ranked = true;
    for (int k = 0; k < steps;) {
        const int end = agreedBlockEnd(regs, k, steps, bits, ranked);
        if (ranked) {
            for (; k < end; ++k) step(std::true_type{}, k);
        } else {
            for (; k < end; ++k) step(std::false_type{}, k);
        }
    }
    return ranked;
}

// As runInAgreedBlocks, for steps whose form follows the parity of their
// index: step(ranked, odd, k) takes step k, `odd` a std::bool_constant of k's
// parity. Blocks start at even steps, and all but a last short one hold whole
// pairs, so the two forms of a pair follow each other with no test of the
// parity.
template <class Registers, class Step>
inline __attribute__((always_inline)) bool runInAgreedPairs(Registers& regs, int steps, unsigned char* bits,
                                                            Step&& step)
{
    static_assert(kAgreedSteps % 2 == 0, "blocks of whole pairs");
    bool ranked = true;
    for (int k = 0; k < steps;) {
        const int end = agreedBlockEnd(regs, k, steps, bits, ranked);
        if (ranked) {
            for (; k < end; k += 2) {
                step(std::true_type{}, std::false_type{}, k);
                if (k + 1 == end) return true;
                step(std::true_type{}, std::true_type{}, k + 1);
            }
        } else {
            for (; k < end; k += 2) {
                step(std::false_type{}, std::false_type{}, k);
                step(std::false_type{}, std::true_type{}, k + 1);
            }
        }
    }
    return ranked;
}

// The survivor columns of a run of vector steps and the best state of its last
// step, kept out of the state (which the stores of the winners' bytes may
// alias) until the run ends.
template <class M>
class RunColumns {
public:
    explicit RunColumns(ExchangeState<M>& st)
        : st_(st), reached_(st.reached), second_(st.second), column_(st.column), depth_(st.depth)
    {
    }

    // The winners' entry of the current column.
    std::uint64_t& entry() const { return second_[column_]; }

    // True while the current column holds no step yet (the first steps of a
    // stream).
    bool entryUnused() const { return reached_[column_] == 0; }

    // The states reached by the step that just advanced, where not all were.
    void reachedOnly(std::uint64_t states) { reached_[column_ == 0 ? depth_ : column_ - 1] = states; }

    // Every state reached; on to the next column.
    void advance()
    {
        reached_[column_] = ~std::uint64_t{0};
        column_ = (column_ == depth_) ? 0 : column_ + 1;
    }

    // The same, with the step's best state.
    void advance(unsigned int best)
    {
        advance();
        best_ = best;
    }

    void close(int steps)
    {
        st_.taken += steps;
        st_.column = column_;
        if (steps > 0) st_.lastBest = best_;
    }

private:
    ExchangeState<M>& st_;
    std::uint64_t* reached_;
    std::uint64_t* second_;
    int column_;
    int depth_;
    unsigned int best_ = 0;
};

// Runs up to `steps` trellis steps with the branch metrics bm[4 k .. 4 k + 3] of
// step k, writing bit `depth` of the best state's register after step k to
// bits[k]. Returns the number of steps taken; a vector step returns early before
// a step the generic rule must take.
using SoftSteps = int (*)(const double* bm, int steps, ExchangeState<double>& st, unsigned char* bits);
using HardSteps = int (*)(const int* bm, int steps, ExchangeState<int>& st, unsigned char* bits);

// Branch metrics bm[4 k .. 4 k + 3] of `steps` steps from their depunctured
// positions (values[2 k] = A, values[2 k + 1] = B, present[i] = 0 for an absent
// position), as runBranchMetrics of viterbi_metrics.h computes them.
using SoftBranchMetrics = void (*)(const float* values, const std::int32_t* present, int steps, double* bm);
using HardBranchMetrics = void (*)(const float* values, const std::int32_t* present, int steps, int* bm);

// Soft branch metrics of `steps` steps read from the walk's coded values
// (2 steps positions, all of them within the depunctured length): false, with
// nothing read, when the walk does not serve groupsAhead.
using SoftDepuncturedMetrics = bool (*)(Depuncturer& walk, int steps, double* bm);

// The routines of one instruction set; softStored: the soft steps keep stored
// sets at depths kMinStoredDepth .. kMaxStoredDepth; softDepunctured (or none).
struct StepRoutines {
    SoftBranchMetrics softMetrics;
    SoftSteps softSteps;
    HardBranchMetrics hardMetrics;
    HardSteps hardSteps;
    bool softStored = false;
    SoftDepuncturedMetrics softDepunctured = nullptr;
};

// The generic rule (its steps never return early).
int genericSoftSteps(const double* bm, int steps, ExchangeState<double>& st, unsigned char* bits);
int genericHardSteps(const int* bm, int steps, ExchangeState<int>& st, unsigned char* bits);
void genericSoftMetrics(const float* values, const std::int32_t* present, int steps, double* bm);
void genericHardMetrics(const float* values, const std::int32_t* present, int steps, int* bm);
extern const StepRoutines genericRoutines;
extern const StepRoutines avx2Routines;
extern const StepRoutines avx512Routines;

}  // namespace ZD::wlan::internal::viterbi
