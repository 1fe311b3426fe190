// Register-exchange steps with AVX2: the 64 path metrics in 16 (double) or 8
// (int32) vectors, the registers in 8 vectors of 32-bit lanes up to depth 31,
// else in 16 vectors of 64-bit lanes. Each lane does the generic step's
// operations for its state.
#include "baseband/fec/bcc/viterbi_exchange_state.h"
#include "baseband/fec/bcc/viterbi_metrics.h"
#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

#include <immintrin.h>

#include <type_traits>
#include <utility>

#pragma GCC push_options
#pragma GCC target("avx2,bmi2,fma")
#if defined(__clang__)
// Clang instantiates the templates below after the region ends; the attribute
// carries the target to every function declared here.
#pragma clang attribute push(__attribute__((target("avx2,bmi2,fma"))), apply_to = function)
#endif

namespace ZD::wlan::internal::viterbi {

namespace {

// Per next state, the 32-bit lane indices of its int32 branch metrics.
struct SymbolIndices {
    alignas(32) int first32[kStates];
    alignas(32) int second32[kStates];
};

constexpr SymbolIndices buildIndices()
{
    SymbolIndices t{};
    for (int ns = 0; ns < kStates; ++ns) {
        t.first32[ns] = kButterfly.first[ns];
        t.second32[ns] = kButterfly.second[ns];
    }
    return t;
}

constexpr SymbolIndices kIndices = buildIndices();

inline __m256i loadIndices(const int* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }

// Even and odd 64-bit lanes of a:b, in order.
inline __m256i evens64(__m256i a, __m256i b) { return _mm256_permute4x64_epi64(_mm256_unpacklo_epi64(a, b), 0xD8); }
inline __m256i odds64(__m256i a, __m256i b) { return _mm256_permute4x64_epi64(_mm256_unpackhi_epi64(a, b), 0xD8); }

// The registers of the predecessors of the next states 4 q .. 4 q + 3 (and of
// those 32 on): states 8 q .. 8 q + 7, evens for the first, odds for the second.
struct Predecessors {
    __m256i lowEven, lowOdd, highEven, highOdd;
};

// How the lanes of a step's path metrics map to states, and with them the
// registers read: in order (the even states 8 q + 0, 2, 4, 6 of the run of 8,
// from registers in state order); interleaved (8 q + 0, 4, 2, 6, the order an
// in-lane unpack of metrics in state order gives, from registers in state
// order); halves (8 q + 0, 2, 4, 6 again, from registers whose middle lanes of
// every 4 are swapped, the order the interleaved step leaves them in). The
// soft steps alternate interleaved and halves, so that no step moves a lane
// across the halves of a vector more than an in-lane unpack or a swap of
// halves does.
enum class LaneOrder { inOrder, interleaved, halves };

template <LaneOrder Order>
inline __attribute__((always_inline)) void splitPairs(__m256i a, __m256i b, __m256i& even, __m256i& odd)
{
    if constexpr (Order == LaneOrder::inOrder) {
        even = evens64(a, b);
        odd = odds64(a, b);
    } else if constexpr (Order == LaneOrder::interleaved) {
        even = _mm256_unpacklo_epi64(a, b);
        odd = _mm256_unpackhi_epi64(a, b);
    } else {
        even = _mm256_permute2x128_si256(a, b, 0x20);
        odd = _mm256_permute2x128_si256(a, b, 0x31);
    }
}

// The words of a set of registers: the first, and the second of two-word ones.
struct RegisterWords {
    const std::uint64_t* low;
    const std::uint64_t* high;
};

template <int Words, LaneOrder Order = LaneOrder::inOrder>
inline __attribute__((always_inline)) Predecessors predecessorsOf(RegisterWords reg, int q)
{
    Predecessors p;
    const __m256i a = _mm256_load_si256(reinterpret_cast<const __m256i*>(reg.low + 8 * q));
    const __m256i b = _mm256_load_si256(reinterpret_cast<const __m256i*>(reg.low + 8 * q + 4));
    splitPairs<Order>(a, b, p.lowEven, p.lowOdd);
    p.highEven = _mm256_setzero_si256();
    p.highOdd = _mm256_setzero_si256();
    if constexpr (Words == 2) {
        const __m256i c = _mm256_load_si256(reinterpret_cast<const __m256i*>(reg.high + 8 * q));
        const __m256i d = _mm256_load_si256(reinterpret_cast<const __m256i*>(reg.high + 8 * q + 4));
        splitPairs<Order>(c, d, p.highEven, p.highOdd);
    }
    return p;
}

// A mask of states with bits of lanes 1 and 2 of every 4 swapped, back in state order.
inline std::uint64_t swapMiddleBits(std::uint64_t m)
{
    return (m & 0x9999999999999999ULL) | ((m & 0x2222222222222222ULL) << 1) | ((m & 0x4444444444444444ULL) >> 1);
}

// Next registers of the block r of 4 states (4 r .. 4 r + 3) from the winners
// (all-ones 64-bit lanes where the second predecessor won): the input bit r / 8
// put at the step's bit position (bit set in one of atLow, atHigh).
template <int Words>
inline __attribute__((always_inline)) void exchangeBlock(std::uint64_t* nextLow, std::uint64_t* nextHigh,
                                                         const Predecessors& p, int r, __m256i takesSecond,
                                                         __m256i atLow, __m256i atHigh)
{
    const __m256i low = _mm256_blendv_epi8(p.lowEven, p.lowOdd, takesSecond);
    _mm256_store_si256(reinterpret_cast<__m256i*>(nextLow + 4 * r),
                       r < 8 ? _mm256_andnot_si256(atLow, low) : _mm256_or_si256(low, atLow));
    if constexpr (Words == 2) {
        const __m256i high = _mm256_blendv_epi8(p.highEven, p.highOdd, takesSecond);
        _mm256_store_si256(reinterpret_cast<__m256i*>(nextHigh + 4 * r),
                           r < 8 ? _mm256_andnot_si256(atHigh, high) : _mm256_or_si256(high, atHigh));
    }
}

// Next registers of the next states 8 g .. 8 g + 7 and 8 g + 32 .. 8 g + 39
// from their predecessors 16 g .. 16 g + 15 (winners: states 8 g .. 8 g + 3,
// 8 g + 4 .. 8 g + 7, then the same 32 on).
template <int Words, LaneOrder Order>
inline __attribute__((always_inline)) void exchangeGroup(RegisterWords reg, std::uint64_t* nextLow,
                                                         std::uint64_t* nextHigh, int g,
                                                         const __m256i (&takesSecond)[4], __m256i atLow,
                                                         __m256i atHigh)
{
    const Predecessors p0 = predecessorsOf<Words, Order>(reg, 2 * g);
    const Predecessors p1 = predecessorsOf<Words, Order>(reg, 2 * g + 1);
    exchangeBlock<Words>(nextLow, nextHigh, p0, 2 * g, takesSecond[0], atLow, atHigh);
    exchangeBlock<Words>(nextLow, nextHigh, p1, 2 * g + 1, takesSecond[1], atLow, atHigh);
    exchangeBlock<Words>(nextLow, nextHigh, p0, 2 * g + 8, takesSecond[2], atLow, atHigh);
    exchangeBlock<Words>(nextLow, nextHigh, p1, 2 * g + 9, takesSecond[3], atLow, atHigh);
}

inline __m256d smallestOf(__m256d v)
{
    const __m256d halves = _mm256_min_pd(v, _mm256_permute2f128_pd(v, v, 0x01));
    return _mm256_min_pd(halves, _mm256_permute_pd(halves, 0x5));
}

inline __m256d largestOf(__m256d v)
{
    const __m256d halves = _mm256_max_pd(v, _mm256_permute2f128_pd(v, v, 0x01));
    return _mm256_max_pd(halves, _mm256_permute_pd(halves, 0x5));
}

inline __m256i smallestOf(__m256i v)
{
    const __m256i halves = _mm256_min_epi32(v, _mm256_permute2x128_si256(v, v, 0x01));
    const __m256i quarters = _mm256_min_epi32(halves, _mm256_shuffle_epi32(halves, _MM_SHUFFLE(1, 0, 3, 2)));
    return _mm256_min_epi32(quarters, _mm256_shuffle_epi32(quarters, _MM_SHUFFLE(2, 3, 0, 1)));
}

inline __m256i largestOf(__m256i v)
{
    const __m256i halves = _mm256_max_epi32(v, _mm256_permute2x128_si256(v, v, 0x01));
    const __m256i quarters = _mm256_max_epi32(halves, _mm256_shuffle_epi32(halves, _MM_SHUFFLE(1, 0, 3, 2)));
    return _mm256_max_epi32(quarters, _mm256_shuffle_epi32(quarters, _MM_SHUFFLE(2, 3, 0, 1)));
}

// Even and odd lanes of a:b, in order, and back.
inline __m256i evens(__m256i a, __m256i b)
{
    const __m256 e = _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(2, 0, 2, 0));
    return _mm256_permute4x64_epi64(_mm256_castps_si256(e), 0xD8);
}
inline __m256i odds(__m256i a, __m256i b)
{
    const __m256 o = _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(3, 1, 3, 1));
    return _mm256_permute4x64_epi64(_mm256_castps_si256(o), 0xD8);
}

// True when a lane holds an infinity or NaN (x - x is 0 only for finite x).
inline bool anyNonFinite(__m256d v)
{
    return _mm256_movemask_pd(_mm256_cmp_pd(_mm256_sub_pd(v, v), _mm256_setzero_pd(), _CMP_NEQ_UQ)) != 0;
}

// True when every 64-bit word of `count` vectors from `words` holds the bits of
// `value` under the mask.
inline bool sameUnder(const void* words, int count, std::uint64_t value, std::uint64_t mask)
{
    const __m256i first = _mm256_set1_epi64x(static_cast<long long>(value));
    __m256i differ = _mm256_setzero_si256();
#pragma GCC unroll 16
    for (int v = 0; v < count; ++v) {
        const __m256i w = _mm256_load_si256(static_cast<const __m256i*>(words) + v);
        differ = _mm256_or_si256(differ, _mm256_xor_si256(w, first));
    }
    return _mm256_testz_si256(differ, _mm256_set1_epi64x(static_cast<long long>(mask))) != 0;
}

// The ways a soft step packs its winners (see there).
class SoftWinners;
class NarrowWinners;

// The two ways the vector steps keep the registers. Both take, for g = 0 .. 3,
// the next states 8 g .. 8 g + 7 (input bit 0) and 8 g + 32 .. 8 g + 39 (input
// bit 1) from their predecessors 16 g .. 16 g + 15, the second predecessor
// winning in the all-ones lanes of u0 and u1: 32-bit lanes of the 8 states, or
// 64-bit lanes of their halves of 4.
//
// Registers of one or two 64-bit words in the state's own register sets,
// written in place.
template <class M, int Words>
class WideRegisters : public RotatingRegisterSets<M, Words> {
public:
    using Winners = SoftWinners;
    // Soft steps run in pairs (runInAgreedPairs).
    static constexpr bool kStepsInPairs = true;

    explicit WideRegisters(ExchangeState<M>& st) : RotatingRegisterSets<M, Words>(st) {}

    void beginStep()
    {
        RotatingRegisterSets<M, Words>::beginStep();
        const int at = this->writeAt_;
        if constexpr (Words == 1) {
            atLow_ = _mm256_set1_epi64x(static_cast<long long>(std::uint64_t{1} << at));
        } else {
            atLow_ = _mm256_set1_epi64x(at < 64 ? static_cast<long long>(std::uint64_t{1} << at) : 0);
            atHigh_ = _mm256_set1_epi64x(at >= 64 ? static_cast<long long>(std::uint64_t{1} << (at & 63)) : 0);
        }
    }

    template <LaneOrder Order = LaneOrder::inOrder>
    void exchange(int g, __m256i u0Low, __m256i u0High, __m256i u1Low, __m256i u1High)
    {
        exchangeGroup<Words, Order>({this->reg_->low, this->reg_->high}, this->next_->low, this->next_->high, g,
                                    {u0Low, u0High, u1Low, u1High}, atLow_, atHigh_);
    }

    // When every state's register holds the same bits at the depths the next
    // `count` steps put out, writes those bits to bits[0 .. count) and returns
    // true.
    bool agreedBits(int count, unsigned char* bits) const
    {
        std::uint64_t mask[Words];
        std::uint64_t firstBits;
        if (!this->outWindow(count, mask, firstBits)) return false;
        const SurvivorRegisters& r = this->st_.registers[this->current_];
        if (mask[0] != 0 && !sameUnder(r.low, kStates / 4, r.low[0], mask[0])) return false;
        if constexpr (Words == 2) {
            if (mask[1] != 0 && !sameUnder(r.high, kStates / 4, r.high[0], mask[1])) return false;
        }
        putAgreedBits(firstBits, count, bits);
        return true;
    }

    // The bit at the depth of a state's register in a set whose middle lanes
    // of every 4 are swapped.
    unsigned bitOfSwapped(unsigned int best) const { return this->bit(swappedLane(best)); }

    // The registers rotated back by the position: the decision d steps back,
    // at (position + d) modulo the width, to bit d. Words swapped for a
    // position in the high word, then a funnel shift by the rest (a shift by
    // 64 gives 0). A set whose middle lanes are swapped is put back in state
    // order first.
    void finish(bool swapped = false)
    {
        SurvivorRegisters& r = this->st_.registers[this->current_];
        const int by = this->position_;
        const bool swap = Words == 2 && by >= 64;
        const __m128i down = _mm_cvtsi32_si128(by & 63);
        const __m128i up = _mm_cvtsi32_si128(64 - (by & 63));
#pragma GCC unroll 16
        for (int v = 0; v < 16; ++v) {
            auto* lowAt = reinterpret_cast<__m256i*>(r.low + 4 * v);
            auto* highAt = reinterpret_cast<__m256i*>(r.high + 4 * v);
            __m256i a = _mm256_load_si256(lowAt);
            if (swapped) a = _mm256_permute4x64_epi64(a, 0xD8);
            if constexpr (Words == 1) {
                _mm256_store_si256(lowAt, _mm256_or_si256(_mm256_srl_epi64(a, down), _mm256_sll_epi64(a, up)));
            } else {
                __m256i b = _mm256_load_si256(highAt);
                if (swapped) b = _mm256_permute4x64_epi64(b, 0xD8);
                const __m256i low = swap ? b : a;
                const __m256i high = swap ? a : b;
                _mm256_store_si256(lowAt, _mm256_or_si256(_mm256_srl_epi64(low, down), _mm256_sll_epi64(high, up)));
                _mm256_store_si256(highAt, _mm256_or_si256(_mm256_srl_epi64(high, down), _mm256_sll_epi64(low, up)));
            }
        }
        this->st_.current = this->current_;
    }

    void exchange(int g, __m256i u0, __m256i u1)
    {
        exchange(g, _mm256_cvtepi32_epi64(_mm256_castsi256_si128(u0)),
                 _mm256_cvtepi32_epi64(_mm256_extracti128_si256(u0, 1)),
                 _mm256_cvtepi32_epi64(_mm256_castsi256_si128(u1)),
                 _mm256_cvtepi32_epi64(_mm256_extracti128_si256(u1, 1)));
    }

private:
    // The step's bit position as a bit in one of the words (set in beginStep;
    // one-word registers have no second).
    __m256i atLow_;
    __m256i atHigh_ = _mm256_setzero_si256();
};

// Registers of one 64-bit word in the stored sets, the decision of each step
// at its own bit. An interleaved step writes its set with the middle lanes of
// every 4 swapped (recorded with the set, for the lookups); the last set of a
// run is put back in state order.
template <class M>
class StoredRegisters : public StoredRegisterSets<M> {
public:
    using Winners = SoftWinners;
    // Soft steps pick their form by the parity of each step, as the 32-bit
    // registers do (there the loop in pairs takes more cycles).
    static constexpr bool kStepsInPairs = false;

    explicit StoredRegisters(ExchangeState<M>& st) : StoredRegisterSets<M>(st)
    {
        this->next_ = storedSet(st, st.taken - 1);
    }

    // As StoredRegisterSets::beginStep, the set read being the one the step
    // before wrote; the lane order of the set written is recorded by the
    // step's first exchange.
    void beginStep()
    {
        this->reg_ = this->next_;
        this->next_ = storedSet(this->st_, this->step_);
        this->writeAt_ = storedBit(this->step_);
        at_ = _mm256_set1_epi64x(static_cast<long long>(std::uint64_t{1} << this->writeAt_));
    }

    template <LaneOrder Order>
    void exchange(int g, __m256i u0Low, __m256i u0High, __m256i u1Low, __m256i u1High)
    {
        if (g == 0) setStoredOrder(this->st_, this->step_, Order == LaneOrder::interleaved);
        exchangeGroup<1, Order>({this->reg_, nullptr}, this->next_, nullptr, g, {u0Low, u0High, u1Low, u1High}, at_,
                                at_);
    }

    // The bit at the depth of the best state (the set's order is recorded).
    unsigned bitOfSwapped(unsigned int best) const { return this->bit(best); }

    // As the AVX-512 form: when every state's register of the last step holds
    // the same decisions where they name the states of the next `count`
    // steps' survivors, writes those steps' bits to bits[0 .. count).
    bool agreedBits(int count, unsigned char* bits) const
    {
        const std::uint64_t* r = storedSet(this->st_, this->step_ - 1);
        if (sameUnder(r, kStates / 4, r[0], this->namingWindow(count))) {
            this->putNamedBits(count, bits);
            return true;
        }
        return agreedBehind(count, bits);
    }

private:
    // Where the survivors of the last step n still differ at the look-back L:
    // every survivor passes at step p = n - L one of the states its registers
    // name there (when those of step p name their states), so when the
    // registers of step p of all those states hold the same decisions at
    // steps n + 1 - depth .. n + count - depth (all within their word), those
    // are the next `count` steps' bits whichever state is best.
    bool agreedBehind(int count, unsigned char* bits) const
    {
        const int n = this->step_ - 1;
        const int p = n - this->lookBack_;
        const int behind = this->depth_ - this->lookBack_;  // bit k's decision: behind - k steps before p
        if (p < this->st_.namedFrom || behind < count) return false;
        const std::uint64_t* r = storedSet(this->st_, n);
        const int at = storedBit(p);
        const __m128i downBy = _mm_cvtsi32_si128(at);
        const __m128i upBy = _mm_cvtsi32_si128(64 - at);
        const __m256i six = _mm256_set1_epi64x(63);
        const __m256i one = _mm256_set1_epi64x(1);
        // The six bits from `at` on, turned round the word only where they pass its top.
        const auto seenStates = [&](auto wraps) {
            __m256i seen = _mm256_setzero_si256();
#pragma GCC unroll 16
            for (int v = 0; v < 16; ++v) {
                const __m256i w = _mm256_load_si256(reinterpret_cast<const __m256i*>(r + 4 * v));
                const __m256i down = _mm256_srl_epi64(w, downBy);
                const __m256i named = _mm256_and_si256(wraps ? _mm256_or_si256(down, _mm256_sll_epi64(w, upBy)) : down, six);
                seen = _mm256_or_si256(seen, _mm256_sllv_epi64(one, named));
            }
            return seen;
        };
        const __m256i seen = at + 6 > 64 ? seenStates(std::true_type{}) : seenStates(std::false_type{});
        const __m128i pair = _mm_or_si128(_mm256_castsi256_si128(seen), _mm256_extracti128_si256(seen, 1));
        std::uint64_t distinct = static_cast<std::uint64_t>(_mm_cvtsi128_si64(pair)) |
                                 static_cast<std::uint64_t>(_mm_extract_epi64(pair, 1));
        const std::uint64_t* atP = storedSet(this->st_, p);
        const auto registerOf = [&](std::uint64_t sixBits) {
            return atP[storedLane(this->st_, p, kReversedSix[sixBits])];
        };
        const std::uint64_t first = registerOf(static_cast<std::uint64_t>(__builtin_ctzll(distinct)));
        const std::uint64_t window = std::rotl((std::uint64_t{1} << count) - 1, storedBit(p - behind + count));
        for (distinct &= distinct - 1; distinct != 0; distinct &= distinct - 1) {
            if (((registerOf(static_cast<std::uint64_t>(__builtin_ctzll(distinct))) ^ first) & window) != 0) return false;
        }
        putAgreedBits(std::rotr(first, storedBit(p - behind + count)), count, bits);
        return true;
    }

public:

    void finish(bool swapped)
    {
        if (!swapped) return;
        const int last = this->step_ - 1;
        std::uint64_t* r = storedSet(this->st_, last);
#pragma GCC unroll 16
        for (int v = 0; v < 16; ++v) {
            auto* at = reinterpret_cast<__m256i*>(r + 4 * v);
            _mm256_store_si256(at, _mm256_permute4x64_epi64(_mm256_load_si256(at), 0xD8));
        }
        setStoredOrder(this->st_, last, false);
    }

private:
    __m256i at_;  // the step's bit
};

// Registers cut to their first 32 bits in 32-bit lanes: states 8 v .. 8 v + 7
// in vector v. Hard steps keep them in state order. Soft steps keep them in
// the lane order of the winners they take, so that no step moves a lane
// across the halves of a vector for the winners and at most one step in two
// for the registers: the winners of 4 states in 64-bit lanes, packed in lane
// pairs by one in-lane shuffle, come in the order 0 1 4 5 2 3 6 7 of the 8
// states after a halves step and 0 2 4 6 1 3 5 7 after an interleaved one,
// and the registers keep those orders.
template <class M>
class NarrowRegisters : public NarrowRegisterSets<M> {
    static constexpr bool kSoft = std::is_same_v<M, double>;

public:
    // Soft steps keep their winners in the registers' lane order.
    using Winners = NarrowWinners;
    // Soft steps pick their form by the parity of each step (runInAgreedBlocks):
    // taken in pairs (runInAgreedPairs), they keep more of the metrics on the
    // stack between steps, which costs more cycles than the tests it saves.
    static constexpr bool kStepsInPairs = false;

    // The lane of each state of a vector of 8 in those orders.
    alignas(32) static constexpr int kLaneAfterHalves[8] = {0, 1, 4, 5, 2, 3, 6, 7};
    alignas(32) static constexpr int kLaneAfterInterleaved[8] = {0, 4, 1, 5, 2, 6, 3, 7};

    // Soft steps start as after a halves step (the first is interleaved),
    // hard steps in state order: the low words of the 64-bit registers.
    explicit NarrowRegisters(ExchangeState<M>& st) : NarrowRegisterSets<M>(st)
    {
        const SurvivorRegisters& r = st.registers[st.current];
#pragma GCC unroll 8
        for (int v = 0; v < 8; ++v) {
            const __m256i a = _mm256_load_si256(reinterpret_cast<const __m256i*>(r.low + 8 * v));
            const __m256i b = _mm256_load_si256(reinterpret_cast<const __m256i*>(r.low + 8 * v + 4));
            _mm256_store_si256(reinterpret_cast<__m256i*>(this->sets_[0] + 8 * v),
                               kSoft ? lowWords(a, b) : evens(a, b));
        }
    }

    // A step reads the set of the last step and writes the other, found from
    // the current set's number where it is used.
    void beginStep() {}

    void exchange(int g, __m256i u0, __m256i u1)
    {
        const __m256i a = _mm256_load_si256(reinterpret_cast<const __m256i*>(read() + 16 * g));
        const __m256i b = _mm256_load_si256(reinterpret_cast<const __m256i*>(read() + 16 * g + 8));
        choose(g, evens(a, b), odds(a, b), u0, u1);
    }

    // As WideRegisters::agreedBits, the 32-bit registers taken in pairs
    // (state 0 lies in lane 0 in every order).
    bool agreedBits(int count, unsigned char* bits) const
    {
        std::uint32_t mask;
        std::uint64_t firstBits;
        if (!this->outWindow(count, mask, firstBits)) return false;
        const std::uint32_t* r = this->sets_[this->current_];
        constexpr std::uint64_t kBoth = 0x100000001ULL;
        if (!sameUnder(r, kStates / 8, std::uint64_t{r[0]} * kBoth, std::uint64_t{mask} * kBoth)) return false;
        putAgreedBits(firstBits, count, bits);
        return true;
    }

    // The winners of a soft step's group g: 64-bit lanes, all-ones or zero, of
    // the halves of 4 states in the step's lane order, packed to 32-bit lanes
    // in the order the new registers take. An interleaved step reads
    // registers in the order after a halves step: the even and the odd lanes
    // of each 128-bit half are the two predecessors of the next states in the
    // winners' order. A halves step reads them in the order after an
    // interleaved one: the first and the second 64-bit lanes of each half are
    // the two predecessors, gathered across the halves.
    template <LaneOrder Order>
    void exchange(int g, __m256i u0Low, __m256i u0High, __m256i u1Low, __m256i u1High)
    {
        static_assert(kSoft && Order != LaneOrder::inOrder);
        const __m256i a = _mm256_load_si256(reinterpret_cast<const __m256i*>(read() + 16 * g));
        const __m256i b = _mm256_load_si256(reinterpret_cast<const __m256i*>(read() + 16 * g + 8));
        __m256i first;
        __m256i second;
        if constexpr (Order == LaneOrder::interleaved) {
            first = lowWords(a, b);
            second = highWords(a, b);
        } else {
            const __m256i low = _mm256_unpacklo_epi64(a, b);
            const __m256i high = _mm256_unpackhi_epi64(a, b);
            first = _mm256_permute2x128_si256(low, high, 0x20);
            second = _mm256_permute2x128_si256(low, high, 0x31);
        }
        choose(g, first, second, lowWords(u0Low, u0High), lowWords(u1Low, u1High));
    }

    // The bit of the best state after a halves step (bit) or an interleaved
    // one (bitOfSwapped); hard steps keep state order.
    unsigned bit(unsigned int best) const
    {
        if constexpr (!kSoft) return NarrowRegisterSets<M>::bit(best);
        return NarrowRegisterSets<M>::bit((best & ~7U) | static_cast<unsigned>(kLaneAfterHalves[best & 7U]));
    }
    unsigned bitOfSwapped(unsigned int best) const
    {
        return NarrowRegisterSets<M>::bit((best & ~7U) | static_cast<unsigned>(kLaneAfterInterleaved[best & 7U]));
    }

    // The registers go back to the state's set in state order, zero-extended
    // (soft steps: from the order of the last step).
    void finish(bool afterInterleaved = false)
    {
        SurvivorRegisters& r = this->st_.registers[this->st_.current];
        const __m256i order = loadIndices(afterInterleaved ? kLaneAfterInterleaved : kLaneAfterHalves);
#pragma GCC unroll 8
        for (int v = 0; v < 8; ++v) {
            const auto* from = reinterpret_cast<const __m256i*>(this->sets_[this->current_] + 8 * v);
            __m256i words = _mm256_load_si256(from);
            if constexpr (kSoft) words = _mm256_permutevar8x32_epi32(words, order);
            _mm256_store_si256(reinterpret_cast<__m256i*>(r.low + 8 * v),
                               _mm256_cvtepu32_epi64(_mm256_castsi256_si128(words)));
            _mm256_store_si256(reinterpret_cast<__m256i*>(r.low + 8 * v + 4),
                               _mm256_cvtepu32_epi64(_mm256_extracti128_si256(words, 1)));
        }
    }

private:
    // The even and the odd 32-bit lanes of each half of a:b: a0 a2 b0 b2 |
    // a4 a6 b4 b6 and a1 a3 b1 b3 | a5 a7 b5 b7.
    static __m256i lowWords(__m256i a, __m256i b)
    {
        return _mm256_castps_si256(
            _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
    }
    static __m256i highWords(__m256i a, __m256i b)
    {
        return _mm256_castps_si256(
            _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
    }

    const std::uint32_t* read() const { return this->sets_[this->current_]; }
    std::uint32_t* written() { return this->sets_[this->current_ ^ 1]; }

    // The next registers of group g from the first and the second
    // predecessors' registers and the winners in the same lanes.
    void choose(int g, __m256i first, __m256i second, __m256i u0, __m256i u1)
    {
        const __m256i zero = _mm256_slli_epi32(_mm256_blendv_epi8(first, second, u0), 1);
        const __m256i one = _mm256_slli_epi32(_mm256_blendv_epi8(first, second, u1), 1);
        _mm256_store_si256(reinterpret_cast<__m256i*>(written() + 8 * g), zero);
        _mm256_store_si256(reinterpret_cast<__m256i*>(written() + 8 * g + 32),
                           _mm256_or_si256(one, _mm256_set1_epi32(1)));
    }
};

// Bookkeeping after a vector step whose registers are written: the survivor
// column, best state and the bit to put out.
template <class M, class Registers>
inline __attribute__((always_inline)) void finishStep(RunColumns<M>& columns, Registers& regs, std::uint64_t second,
                                                      std::uint64_t smallestMask, unsigned char& bit)
{
    const unsigned int best = lastState(smallestMask);
    columns.entry() = second;
    columns.advance(best);
    regs.endStep();
    bit = static_cast<unsigned char>(regs.bit(best));
}

// The first symbols of the blocks of 4 next states for input bit 0: block q
// holds the symbols a b a b, (a, b) = kBlockSymbols[q], so a step builds its
// symbol vectors from the four branch metrics by blends.
inline constexpr int kBlockSymbols[8][2] = {{0, 2}, {3, 1}, {3, 1}, {0, 2}, {1, 3}, {2, 0}, {2, 0}, {1, 3}};

constexpr bool blocksHoldTheirPairs()
{
    for (int ns = 0; ns < kStates / 2; ++ns) {
        if (kButterfly.first[ns] != kBlockSymbols[ns >> 2][ns & 1]) return false;
    }
    return true;
}
static_assert(blocksHoldTheirPairs());

// The winners of a soft step as bits from their 16 vectors of 64-bit lanes
// (all-ones where the second predecessor won; lane number 4 j + l for lane l
// of vector j, which holds state 4 j + l, or with lanes 1 and 2 swapped after
// an interleaved step), in three rounds of packing instead of a mask per
// vector. The vectors of groups g and g + 2 are blended into 32-bit lanes,
// those of the two halves of a group packed to 16 bits, those of groups g and
// g + 1 to 8 bits. Bit b of the two input bits' byte masks then holds the lane
// whose number is b with bits 0 and 4 exchanged and then bits 0 and 1 (the
// in-lane packs keep a lane's bit 1 at bit 4): one exchange gives the state
// order of swapped lanes, the second that of the others.
class SoftWinners {
public:
    // The groups in the order they are taken.
    static constexpr int kGroups[4] = {0, 2, 1, 3};

    // The winners of the groups 0, 2, 1, 3 (ordinal 0 .. 3) for halves h and input bits u.
    void add(int ordinal, const __m256i (&takesSecond)[2][2])
    {
        if (ordinal == 0 || ordinal == 2) {
#pragma GCC unroll 2
            for (int h = 0; h < 2; ++h) {
#pragma GCC unroll 2
                for (int u = 0; u < 2; ++u) held_[h][u] = takesSecond[h][u];
            }
            return;
        }
        const int pair = ordinal / 2;
#pragma GCC unroll 2
        for (int u = 0; u < 2; ++u) {
            const __m256i first = _mm256_blend_epi32(held_[0][u], takesSecond[0][u], 0xAA);
            const __m256i second = _mm256_blend_epi32(held_[1][u], takesSecond[1][u], 0xAA);
            words_[pair][u] = _mm256_packs_epi32(first, second);
        }
    }

    // The byte masks of both input bits; the survivor columns keep them so
    // and take them to state order (stateOrder) only for the steps that stay
    // in the columns.
    std::uint64_t laneBits() const
    {
        const auto low = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_packs_epi16(words_[0][0], words_[1][0])));
        const auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_packs_epi16(words_[0][1], words_[1][1])));
        return (std::uint64_t{high} << 32) | low;
    }

    // laneBits of a step in state order (after an interleaved step the
    // vectors have their lanes 1 and 2 swapped).
    static std::uint64_t stateOrder(std::uint64_t bits, bool afterInterleaved)
    {
        // Index bits 0 and 4 exchanged: the bits at indices with bit 0 set and bit 4 clear trade places with those 15 on.
        const std::uint64_t t = (bits ^ (bits >> 15)) & 0x0000AAAA0000AAAAULL;
        bits ^= t ^ (t << 15);
        return afterInterleaved ? bits : swapMiddleBits(bits);
    }

private:
    __m256i held_[2][2];
    __m256i words_[2][2];
};

// A permutation of the bits of a 64-bit word that permutes the six bits of
// their indices, as at most five exchanges of two index bits (a delta swap
// each): to[k] is the index bit that index bit k becomes.
class IndexBitPermutation {
public:
    constexpr explicit IndexBitPermutation(std::array<int, 6> to)
    {
        for (int k = 0; k < 6; ++k) {
            while (to[k] != k) {
                const int j = to[k];
                const int low = k < j ? k : j;
                const int high = k < j ? j : k;
                std::uint64_t mask = 0;
                for (unsigned p = 0; p < 64; ++p) {
                    if (((p >> low) & 1U) != 0 && ((p >> high) & 1U) == 0) mask |= std::uint64_t{1} << p;
                }
                shift_[count_] = (1 << high) - (1 << low);
                mask_[count_] = mask;
                ++count_;
                const int held = to[k];
                to[k] = to[j];
                to[j] = held;
            }
        }
    }

    constexpr std::uint64_t operator()(std::uint64_t x) const
    {
        for (int i = 0; i < count_; ++i) {
            const std::uint64_t t = ((x >> shift_[i]) ^ x) & mask_[i];
            x ^= t ^ (t << shift_[i]);
        }
        return x;
    }

private:
    int count_ = 0;
    int shift_[5] = {};
    std::uint64_t mask_[5] = {};
};

// The winners of a soft step on the 32-bit registers, packed from the 32-bit
// masks the registers take (the groups in order): the masks of groups 0 and 1
// to 16 bits, with those of groups 2 and 3 to 8 bits, one byte mask per input
// bit. Bit 32 u + 16 l2 + 8 g1 + 4 g0 + 2 l1 + l0 holds the state of lane l
// of group g; the survivor columns keep them so (laneBits) and take them to
// state order only for the steps that stay in the columns (stateOrder).
class NarrowWinners {
public:
    static constexpr int kGroups[4] = {0, 1, 2, 3};

    // The winners of group g (taken in order, so that its ordinal is g).
    void add(int g, const __m256i (&takesSecond)[2][2])
    {
#pragma GCC unroll 2
        for (int u = 0; u < 2; ++u) {
            const __m256i lanes = packedMasks(takesSecond[0][u], takesSecond[1][u]);
            if ((g & 1) == 0) {
                held_[u] = lanes;
            } else {
                words_[g / 2][u] = _mm256_packs_epi32(held_[u], lanes);
            }
        }
    }

    std::uint64_t laneBits() const
    {
        const auto low = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_packs_epi16(words_[0][0], words_[1][0])));
        const auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_packs_epi16(words_[0][1], words_[1][1])));
        return (std::uint64_t{high} << 32) | low;
    }

    // The 32-bit masks of the halves of 4 states of a group, in the lane
    // order of the registers (NarrowRegisters::exchange).
    static __m256i packedMasks(__m256i low, __m256i high)
    {
        return _mm256_castps_si256(
            _mm256_shuffle_ps(_mm256_castsi256_ps(low), _mm256_castsi256_ps(high), _MM_SHUFFLE(2, 0, 2, 0)));
    }

    // laneBits of a step in state order: the lane l of a group holds state
    // bits s0 = l0, s1 = l2, s2 = l1 after a halves step, s0 = l2, s1 = l0,
    // s2 = l1 after an interleaved one (NarrowRegisters' lane orders).
    static constexpr IndexBitPermutation kAfterHalves{{0, 2, 3, 4, 1, 5}};
    static constexpr IndexBitPermutation kAfterInterleaved{{1, 2, 3, 4, 0, 5}};
    static std::uint64_t stateOrder(std::uint64_t bits, bool afterInterleaved)
    {
        return afterInterleaved ? kAfterInterleaved(bits) : kAfterHalves(bits);
    }

private:
    __m256i held_[2];
    __m256i words_[2][2];
};

// The laneBits index of every state, as NarrowWinners describes it, and a
// check that stateOrder takes each bit there to its state.
constexpr int narrowLaneBit(int state, bool afterInterleaved)
{
    const int s0 = state & 1;
    const int s1 = (state >> 1) & 1;
    const int s2 = (state >> 2) & 1;
    const int l0 = afterInterleaved ? s1 : s0;
    const int l1 = s2;
    const int l2 = afterInterleaved ? s0 : s1;
    const int g = (state >> 3) & 3;
    return 32 * (state >> 5) + 16 * l2 + 8 * (g >> 1) + 4 * (g & 1) + 2 * l1 + l0;
}

constexpr bool stateOrderHolds()
{
    for (int state = 0; state < kStates; ++state) {
        for (const bool interleaved : {false, true}) {
            const IndexBitPermutation& to = interleaved ? NarrowWinners::kAfterInterleaved : NarrowWinners::kAfterHalves;
            if (to(std::uint64_t{1} << narrowLaneBit(state, interleaved)) != std::uint64_t{1} << state) return false;
        }
    }
    return true;
}
static_assert(stateOrderHolds());

// The branch metrics of symbols a b a b out of the four of a step (a a b b when
// Swapped, the middle lanes exchanged).
template <int A, int B, bool Swapped>
inline __m256d symbolPair(__m256d metrics)
{
    return _mm256_permute4x64_pd(metrics, Swapped ? A | A << 2 | B << 4 | B << 6 : A | B << 2 | A << 4 | B << 6);
}

// The first symbols' metrics of the blocks of 4 next states for input bit 0.
template <bool Swapped, std::size_t... Q>
inline __attribute__((always_inline)) void blockSymbols(__m256d metrics, __m256d (&symbol)[8],
                                                        std::index_sequence<Q...>)
{
    ((symbol[Q] = symbolPair<kBlockSymbols[Q][0], kBlockSymbols[Q][1], Swapped>(metrics)), ...);
}

// The butterflies of a soft step on the metrics of the even and the odd states
// of each run of 8 (the predecessors of one block of next states) in the lane
// order Order: the new metrics of the blocks of 4 next states, their registers
// and the winners (bits as the registers' Winners pack them).
template <LaneOrder Order, class Registers>
inline __attribute__((always_inline)) std::uint64_t softButterflies(const double* bm, const __m256d (&pmEven)[8],
                                                                    const __m256d (&pmOdd)[8], Registers& regs,
                                                                    __m256d (&fresh)[16])
{
    // The first symbols' metrics of each block of 4 next states for input bit 0;
    // the second symbols are the neighbouring block's first, and input bit 1
    // swaps the two. Lanes 1 and 2 swapped (interleaved) make a b a b a a b b.
    const __m256d metrics = _mm256_loadu_pd(bm);
    __m256d symbol[8];
    blockSymbols<Order == LaneOrder::interleaved>(metrics, symbol, std::make_index_sequence<8>{});
    typename Registers::Winners winners;
    constexpr const int(&kGroups)[4] = decltype(winners)::kGroups;
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        const int g = kGroups[i];
        __m256i takesSecond[2][2];
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h) {
            const int q = 2 * g + h;
            const __m256d bFirst = symbol[q];
            const __m256d bSecond = symbol[q ^ 1];
#pragma GCC unroll 2
            for (int u = 0; u < 2; ++u) {
                const int j = q + 8 * u;
                const __m256d c0 = _mm256_add_pd(u == 0 ? bFirst : bSecond, pmEven[q]);
                const __m256d c1 = _mm256_add_pd(u == 0 ? bSecond : bFirst, pmOdd[q]);
                fresh[j] = _mm256_min_pd(c1, c0);
                takesSecond[h][u] = _mm256_castpd_si256(_mm256_cmp_pd(c1, c0, _CMP_LT_OQ));
            }
        }
        winners.add(i, takesSecond);
        regs.template exchange<Order>(g, takesSecond[0][0], takesSecond[1][0], takesSecond[0][1], takesSecond[1][1]);
    }
    return winners.laneBits();
}

// The state numbers (as doubles) at the lanes of a soft step's new metrics:
// in state order, or with the middle lanes of every 4 swapped.
struct LaneStates {
    alignas(32) double inOrder[kStates];
    alignas(32) double swapped[kStates];
};

constexpr LaneStates buildLaneStates()
{
    LaneStates t{};
    for (int lane = 0; lane < kStates; ++lane) {
        t.inOrder[lane] = lane;
        t.swapped[lane] = lane ^ (((lane ^ (lane >> 1)) & 1) * 3);
    }
    return t;
}

constexpr LaneStates kLaneStates = buildLaneStates();

// The last state whose new metric is the smallest: the largest state number
// among the lanes at the smallest (0 where a lane is not). Each of four chains
// takes the vectors j of its class mod 4 in ascending order, a vector's state
// numbers replacing the chain's where they lie at the smallest, so that a
// chain ends with the largest of its states there in each lane.
template <bool Swapped>
inline __attribute__((always_inline)) unsigned int lastAtSmallest(const __m256d (&fresh)[16], __m256d smallest)
{
    const double* states = Swapped ? kLaneStates.swapped : kLaneStates.inOrder;
    __m256d top[4];
#pragma GCC unroll 16
    for (int j = 0; j < 16; ++j) {
        const __m256d at = _mm256_cmp_pd(fresh[j], smallest, _CMP_EQ_OQ);
        const __m256d numbers = _mm256_load_pd(states + 4 * j);
        top[j & 3] = j < 4 ? _mm256_and_pd(at, numbers) : _mm256_blendv_pd(top[j & 3], numbers, at);
    }
    const __m256d all = _mm256_max_pd(_mm256_max_pd(top[0], top[1]), _mm256_max_pd(top[2], top[3]));
    const __m256d halves = _mm256_max_pd(all, _mm256_permute2f128_pd(all, all, 0x01));
    return static_cast<unsigned int>(_mm256_cvtsd_f64(_mm256_max_pd(halves, _mm256_permute_pd(halves, 0x5))));
}

// The end of a soft step in the lane order Order: the best state (the last at
// the smallest metric), the metrics less the smallest as the even / odd pairs
// of the next step (interleaved after a step in state order, halves after an
// interleaved one). Without the best state (Ranked false) only the metrics,
// the column and the registers move on: the step's bit is known from before
// (agreedBits).
template <bool Ranked, LaneOrder Order, class Registers>
inline __attribute__((always_inline)) void softRenormalise(const __m256d (&fresh)[16], __m256d smallest,
                                                           std::uint64_t second, __m256d (&pmEven)[8],
                                                           __m256d (&pmOdd)[8], RunColumns<double>& columns,
                                                           Registers& regs, unsigned char& bit)
{
    constexpr bool kSwapped = Order == LaneOrder::interleaved;
    unsigned int best = 0;
    if constexpr (Ranked) best = lastAtSmallest<kSwapped>(fresh, smallest);
#pragma GCC unroll 8
    for (int q = 0; q < 8; ++q) {
        if constexpr (kSwapped) {
            pmEven[q] = _mm256_sub_pd(_mm256_permute2f128_pd(fresh[2 * q], fresh[2 * q + 1], 0x20), smallest);
            pmOdd[q] = _mm256_sub_pd(_mm256_permute2f128_pd(fresh[2 * q], fresh[2 * q + 1], 0x31), smallest);
        } else {
            pmEven[q] = _mm256_sub_pd(_mm256_unpacklo_pd(fresh[2 * q], fresh[2 * q + 1]), smallest);
            pmOdd[q] = _mm256_sub_pd(_mm256_unpackhi_pd(fresh[2 * q], fresh[2 * q + 1]), smallest);
        }
    }
    columns.entry() = second;
    if constexpr (Ranked) {
        columns.advance(best);
        regs.endStep();
        bit = static_cast<unsigned char>(kSwapped ? regs.bitOfSwapped(best) : regs.bit(best));
    } else {
        columns.advance();
        regs.endStep();
    }
}

// One soft step that leaves a step whose candidates reach the preset (returns
// false, the column's entry untouched).
template <LaneOrder Order, class Registers>
inline __attribute__((always_inline)) bool checkedSoftStep(const double* bm, __m256d (&pmEven)[8],
                                                           __m256d (&pmOdd)[8], RunColumns<double>& columns,
                                                           Registers& regs, unsigned char& bit)
{
    regs.beginStep();
    __m256d fresh[16];
    const std::uint64_t second = softButterflies<Order>(bm, pmEven, pmOdd, regs, fresh);
    __m256d low[4];
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        low[i] = _mm256_min_pd(_mm256_min_pd(fresh[4 * i], fresh[4 * i + 1]),
                               _mm256_min_pd(fresh[4 * i + 2], fresh[4 * i + 3]));
    }
    // A step left to the generic rule rewrites every register.
    __m256d top[4];
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        top[i] = _mm256_max_pd(_mm256_max_pd(fresh[4 * i], fresh[4 * i + 1]),
                               _mm256_max_pd(fresh[4 * i + 2], fresh[4 * i + 3]));
    }
    const __m256d highest = _mm256_max_pd(_mm256_max_pd(top[0], top[1]), _mm256_max_pd(top[2], top[3]));
    if (_mm256_movemask_pd(_mm256_cmp_pd(highest, _mm256_set1_pd(SoftMetric::preset), _CMP_GE_OQ)) != 0) {
        return false;
    }
    const __m256d smallest = smallestOf(_mm256_min_pd(_mm256_min_pd(low[0], low[1]), _mm256_min_pd(low[2], low[3])));
    softRenormalise<true, Order>(fresh, smallest, second, pmEven, pmOdd, columns, regs, bit);
    return true;
}

// The smallest metric of a step, found ahead of its butterflies from the class
// minima of the path metrics before it, as the AVX-512 steps find it (see there
// why it is exact).
//
// Of metrics in state order (vector j = states 4 j .. 4 j + 3): the smallest of
// the class with equal coded bits (bits 1 and 5 of the state equal) in lanes
// 0, 1, of the other in lanes 2, 3. Lanes 0, 1 of vectors 0 .. 7 and lanes 2, 3
// of vectors 8 .. 15 hold the first class. Of metrics with the middle lanes of
// every 4 swapped: the first class in lanes 0, 2, the other in lanes 1, 3.
template <bool Swapped>
inline __attribute__((always_inline)) __m256d classMinima(const __m256d (&v)[16])
{
    __m256d folded[4];
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        folded[i] = _mm256_min_pd(_mm256_min_pd(v[4 * i], v[4 * i + 1]), _mm256_min_pd(v[4 * i + 2], v[4 * i + 3]));
    }
    const __m256d low = _mm256_min_pd(folded[0], folded[1]);
    const __m256d high = _mm256_min_pd(folded[2], folded[3]);
    if constexpr (Swapped) {
        const __m256d classes = _mm256_min_pd(low, _mm256_permute_pd(high, 0x5));
        return _mm256_min_pd(classes, _mm256_permute2f128_pd(classes, classes, 0x01));
    } else {
        const __m256d classes = _mm256_min_pd(low, _mm256_permute2f128_pd(high, high, 0x01));
        return _mm256_min_pd(classes, _mm256_permute_pd(classes, 0x5));
    }
}

// The step's smallest metric in every lane from its branch metrics and the
// class minima of the path metrics (of either lane order).
template <bool Swapped>
inline __attribute__((always_inline)) __m256d smallestFromClasses(const double* bm, __m256d classes)
{
    const __m256d metrics = _mm256_loadu_pd(bm);
    if constexpr (Swapped) {
        const __m256d first = _mm256_permute4x64_pd(metrics, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256d second = _mm256_permute4x64_pd(metrics, _MM_SHUFFLE(2, 3, 2, 3));
        const __m256d sums = _mm256_add_pd(_mm256_min_pd(first, second), classes);
        return _mm256_min_pd(sums, _mm256_permute_pd(sums, 0x5));
    } else {
        const __m256d first = _mm256_permute4x64_pd(metrics, _MM_SHUFFLE(1, 1, 0, 0));
        const __m256d second = _mm256_permute4x64_pd(metrics, _MM_SHUFFLE(2, 2, 3, 3));
        const __m256d sums = _mm256_add_pd(_mm256_min_pd(first, second), classes);
        return _mm256_min_pd(sums, _mm256_permute2f128_pd(sums, sums, 0x01));
    }
}

// One soft step of a run whose candidates all stay below the preset, with the
// class minima of the path metrics before it (put back for the next step, in
// the lane order of the new metrics).
template <bool Ranked, LaneOrder Order, class Registers>
inline __attribute__((always_inline)) void boundedSoftStep(const double* bm, __m256d (&pmEven)[8], __m256d (&pmOdd)[8],
                                                           __m256d& classes, RunColumns<double>& columns,
                                                           Registers& regs, unsigned char& bit)
{
    // An interleaved step follows a step in state order, a halves step an interleaved one.
    constexpr bool kSwapped = Order == LaneOrder::interleaved;
    const __m256d smallest = smallestFromClasses<!kSwapped>(bm, classes);
    regs.beginStep();
    __m256d fresh[16];
    const std::uint64_t second = softButterflies<Order>(bm, pmEven, pmOdd, regs, fresh);
    classes = _mm256_sub_pd(classMinima<kSwapped>(fresh), smallest);
    softRenormalise<Ranked, Order>(fresh, smallest, second, pmEven, pmOdd, columns, regs, bit);
}

// The survivor columns of the `steps` steps of a call hold their winners as
// the Winners pack them (after an interleaved step for the steps of even
// index in the call). Only those of the last depth + 1 steps stay in the
// columns, and they stay packed until a reader needs state order
// (columnsInStateOrder): the run that follows usually writes over them
// first. The packed columns of the call before that this one leaves in place
// go to state order now.
template <class Winners>
inline void keepColumnsPacked(ExchangeState<double>& st, int firstColumn, int steps)
{
    if (steps == 0) return;
    const int columns = st.depth + 1;
    // The earlier packed columns end where this call began.
    const int left = st.packedCount < columns - steps ? st.packedCount : columns - steps;
    if (left > 0) {
        const int over = st.packedCount - left;
        const int column = (st.packedColumn + over) % columns;
        packedColumnsToStateOrder(st, column, left, st.packedFirstInterleaved == ((over & 1) == 0));
    }
    const int from = steps > columns ? steps - columns : 0;
    st.packedColumn = (firstColumn + from) % columns;
    st.packedCount = steps - from;
    st.packedFirstInterleaved = (from & 1) == 0;
    st.packedOrder = Winners::stateOrder;
}

// The vector step takes a step only when no candidate is NaN and the smaller
// candidate of every state lies below the preset: then every state is reached,
// and the generic rule's choice (first candidate unless the second is strictly
// smaller, a candidate at or above the preset never chosen) is the minimum with
// ties to the first. Soft branch metrics are never infinite (values are
// clipped), so with finite path metrics and finite branch metrics no candidate
// is NaN; a step with a non-finite branch metric, and a call entered with
// non-finite path metrics, are left to the generic rule. When the path
// metrics of the call and the bounds every soft branch metric keeps
// (SoftMetric::largestBranch) bound every candidate below the preset, the
// steps up to the first non-finite branch metric run without the per-step
// check. The metrics stay in registers from step to step, in lane orders that
// alternate: the steps of even index within the call are interleaved, those
// of odd index halves.
template <class Registers>
int softSteps(const double* bm, int steps, ExchangeState<double>& st, unsigned char* bits)
{
    const int firstColumn = st.column;
    __m256d pmEven[8];
    __m256d pmOdd[8];
    bool nonFinite = false;
    __m256d pathLow = _mm256_set1_pd(SoftMetric::preset);
    __m256d pathHigh = _mm256_setzero_pd();
    __m256d inOrder[16];
#pragma GCC unroll 8
    for (int q = 0; q < 8; ++q) {
        const __m256d a = _mm256_load_pd(st.pathMetrics + 8 * q);
        const __m256d b = _mm256_load_pd(st.pathMetrics + 8 * q + 4);
        inOrder[2 * q] = a;
        inOrder[2 * q + 1] = b;
        nonFinite = nonFinite || anyNonFinite(a) || anyNonFinite(b);
        pathLow = _mm256_min_pd(pathLow, _mm256_min_pd(a, b));
        pathHigh = _mm256_max_pd(pathHigh, _mm256_max_pd(a, b));
        pmEven[q] = _mm256_unpacklo_pd(a, b);
        pmOdd[q] = _mm256_unpackhi_pd(a, b);
    }
    if (nonFinite) return 0;
    int finite = 0;
    // Four steps at a time while all are finite (x - x is +0 for finite x, a
    // NaN otherwise, and the bits of a NaN or'ed with those of +0 are a NaN),
    // then two, then one at a time up to the first non-finite one.
    for (; finite + 4 <= steps; finite += 4) {
        __m256d four[4];
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) four[i] = _mm256_loadu_pd(bm + 4 * (finite + i));
        const __m256d spread = _mm256_or_pd(_mm256_or_pd(_mm256_sub_pd(four[0], four[0]), _mm256_sub_pd(four[1], four[1])),
                                            _mm256_or_pd(_mm256_sub_pd(four[2], four[2]), _mm256_sub_pd(four[3], four[3])));
        if (_mm256_movemask_pd(_mm256_cmp_pd(spread, _mm256_setzero_pd(), _CMP_NEQ_UQ)) != 0) break;
    }
    for (; finite + 2 <= steps; finite += 2) {
        const __m256d first = _mm256_loadu_pd(bm + 4 * finite);
        const __m256d second = _mm256_loadu_pd(bm + 4 * finite + 4);
        const __m256d spread = _mm256_or_pd(_mm256_sub_pd(first, first), _mm256_sub_pd(second, second));
        if (_mm256_movemask_pd(_mm256_cmp_pd(spread, _mm256_setzero_pd(), _CMP_NEQ_UQ)) != 0) break;
    }
    for (; finite < steps; ++finite) {
        const __m256d four = _mm256_loadu_pd(bm + 4 * finite);
        if (anyNonFinite(four)) break;
    }
    Registers regs(st);
    RunColumns<double> columns(st);
    int k = 0;
    bool ranked = true;  // the last step found its best state
    if (candidatesStayBelow(SoftMetric::preset, _mm256_cvtsd_f64(smallestOf(pathLow)),
                            _mm256_cvtsd_f64(largestOf(pathHigh)),
                            0.0, SoftMetric::largestBranch, finite)) {
        __m256d classes = classMinima<false>(inOrder);
        if constexpr (Registers::kStepsInPairs) {
            ranked = runInAgreedPairs(regs, finite, bits, [&](auto withBest, auto odd, int step) {
                constexpr LaneOrder kOrder = odd ? LaneOrder::halves : LaneOrder::interleaved;
                boundedSoftStep<withBest, kOrder>(bm + 4 * step, pmEven, pmOdd, classes, columns, regs, bits[step]);
            });
        } else {
            ranked = runInAgreedBlocks(regs, finite, bits, [&](auto withBest, int step) {
                if ((step & 1) == 0) {
                    boundedSoftStep<withBest, LaneOrder::interleaved>(bm + 4 * step, pmEven, pmOdd, classes, columns,
                                                                      regs, bits[step]);
                } else {
                    boundedSoftStep<withBest, LaneOrder::halves>(bm + 4 * step, pmEven, pmOdd, classes, columns, regs,
                                                                 bits[step]);
                }
            });
        }
        k = finite;
    } else {
        for (; k < finite; ++k) {
            const bool taken = (k & 1) == 0
                                   ? checkedSoftStep<LaneOrder::interleaved>(bm + 4 * k, pmEven, pmOdd, columns, regs, bits[k])
                                   : checkedSoftStep<LaneOrder::halves>(bm + 4 * k, pmEven, pmOdd, columns, regs, bits[k]);
            if (!taken) break;
        }
    }
    keepColumnsPacked<typename Registers::Winners>(st, firstColumn, k);
    // After an interleaved step (an odd count) the metrics are pairs in state
    // order and the registers have their middle lanes swapped; else the
    // metrics are interleaved pairs and the registers in state order.
    const bool afterInterleaved = (k & 1) != 0;
    regs.finish(afterInterleaved);
    columns.close(k);
#pragma GCC unroll 8
    for (int q = 0; q < 8; ++q) {
        const __m256d lo = _mm256_unpacklo_pd(pmEven[q], pmOdd[q]);
        const __m256d hi = _mm256_unpackhi_pd(pmEven[q], pmOdd[q]);
        _mm256_store_pd(st.pathMetrics + 8 * q, afterInterleaved ? _mm256_permute2f128_pd(lo, hi, 0x20) : lo);
        _mm256_store_pd(st.pathMetrics + 8 * q + 4, afterInterleaved ? _mm256_permute2f128_pd(lo, hi, 0x31) : hi);
    }
    if (!ranked) st.lastBest = lastAtZero(st.pathMetrics);
    return k;
}

// The class minima of int32 metrics in state order (vector j = states 8 j ..
// 8 j + 7), as classMinima of doubles: lanes 0, 1 the class with equal coded
// bits, lanes 2, 3 the other. Lanes 0, 1, 4, 5 hold the first class in vectors
// 0 .. 3, lanes 2, 3, 6, 7 in vectors 4 .. 7.
inline __attribute__((always_inline)) __m128i classMinima(const __m256i (&v)[8])
{
    const __m256i low = _mm256_min_epi32(_mm256_min_epi32(v[0], v[1]), _mm256_min_epi32(v[2], v[3]));
    const __m256i high = _mm256_min_epi32(_mm256_min_epi32(v[4], v[5]), _mm256_min_epi32(v[6], v[7]));
    const __m256i classes = _mm256_min_epi32(low, _mm256_shuffle_epi32(high, _MM_SHUFFLE(1, 0, 3, 2)));
    const __m128i quarters = _mm_min_epi32(_mm256_castsi256_si128(classes), _mm256_extracti128_si256(classes, 1));
    return _mm_min_epi32(quarters, _mm_shuffle_epi32(quarters, _MM_SHUFFLE(2, 3, 0, 1)));
}

// The smallest int32 metric of a step in every lane from its branch metrics and
// the class minima of the path metrics (exact: no sum leaves the range).
inline __attribute__((always_inline)) __m256i smallestFromClasses(const int* bm, __m128i classes)
{
    const __m128i metrics = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bm));
    const __m128i first = _mm_shuffle_epi32(metrics, _MM_SHUFFLE(1, 1, 0, 0));
    const __m128i second = _mm_shuffle_epi32(metrics, _MM_SHUFFLE(2, 2, 3, 3));
    const __m128i sums = _mm_add_epi32(_mm_min_epi32(first, second), classes);
    return _mm256_broadcastd_epi32(_mm_min_epi32(sums, _mm_shuffle_epi32(sums, _MM_SHUFFLE(1, 0, 3, 2))));
}

// One hard step on the metrics of the even and the odd states of each run of
// 16; the Checked form leaves a step whose candidates reach the preset, the
// other (a bounded run) finds the smallest metric from the class minima ahead
// of the butterflies and puts back those of the new metrics.
template <class Registers, bool Checked>
inline __attribute__((always_inline)) bool hardStep(const int* bm, __m256i (&pmEven)[4], __m256i (&pmOdd)[4],
                                                    [[maybe_unused]] __m128i& classes, RunColumns<int>& columns,
                                                    Registers& regs, unsigned char& bit)
{
    const __m256i metrics = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bm)));
    regs.beginStep();
    __m256i fresh[8];
    std::uint64_t second = 0;
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
        const __m256i bFirst = _mm256_permutevar8x32_epi32(metrics, loadIndices(kIndices.first32 + 8 * q));
        const __m256i bSecond = _mm256_permutevar8x32_epi32(metrics, loadIndices(kIndices.second32 + 8 * q));
        __m256i takesSecond[2];
#pragma GCC unroll 2
        for (int u = 0; u < 2; ++u) {
            const int j = q + 4 * u;
            const __m256i c0 = _mm256_add_epi32(u == 0 ? bFirst : bSecond, pmEven[q]);
            const __m256i c1 = _mm256_add_epi32(u == 0 ? bSecond : bFirst, pmOdd[q]);
            fresh[j] = _mm256_min_epi32(c1, c0);
            takesSecond[u] = _mm256_cmpgt_epi32(c0, c1);
            second |= static_cast<std::uint64_t>(_mm256_movemask_ps(_mm256_castsi256_ps(takesSecond[u]))) << (8 * j);
        }
        regs.exchange(q, takesSecond[0], takesSecond[1]);
    }
    if constexpr (Checked) {
        // Every state reached below the preset (see softSteps).
        const __m256i top = _mm256_max_epi32(
            _mm256_max_epi32(_mm256_max_epi32(fresh[0], fresh[1]), _mm256_max_epi32(fresh[2], fresh[3])),
            _mm256_max_epi32(_mm256_max_epi32(fresh[4], fresh[5]), _mm256_max_epi32(fresh[6], fresh[7])));
        const __m256i atPreset = _mm256_cmpgt_epi32(top, _mm256_set1_epi32(HardMetric::preset - 1));
        if (!_mm256_testz_si256(atPreset, atPreset)) return false;
    }
    __m256i smallest;
    if constexpr (Checked) {
        const __m256i low = _mm256_min_epi32(
            _mm256_min_epi32(_mm256_min_epi32(fresh[0], fresh[1]), _mm256_min_epi32(fresh[2], fresh[3])),
            _mm256_min_epi32(_mm256_min_epi32(fresh[4], fresh[5]), _mm256_min_epi32(fresh[6], fresh[7])));
        smallest = smallestOf(low);
    } else {
        smallest = smallestFromClasses(bm, classes);
        classes = _mm_sub_epi32(classMinima(fresh), _mm256_castsi256_si128(smallest));
    }
    std::uint64_t atSmallest = 0;
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) {
        const __m256i eq = _mm256_cmpeq_epi32(fresh[j], smallest);
        atSmallest |= static_cast<std::uint64_t>(_mm256_movemask_ps(_mm256_castsi256_ps(eq))) << (8 * j);
    }
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
        pmEven[q] = _mm256_sub_epi32(evens(fresh[2 * q], fresh[2 * q + 1]), smallest);
        pmOdd[q] = _mm256_sub_epi32(odds(fresh[2 * q], fresh[2 * q + 1]), smallest);
    }
    finishStep(columns, regs, second, atSmallest, bit);
    return true;
}

// As softSteps, with int32 metrics: a candidate at or above the preset counts
// as not reaching its state, which the generic rule handles.
template <class Registers>
int hardSteps(const int* bm, int steps, ExchangeState<int>& st, unsigned char* bits)
{
    __m256i pmEven[4];
    __m256i pmOdd[4];
    __m256i pathLow = _mm256_set1_epi32(HardMetric::preset);
    __m256i pathHigh = _mm256_set1_epi32(INT32_MIN);
    __m256i inOrder[8];
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
        const __m256i a = _mm256_load_si256(reinterpret_cast<const __m256i*>(st.pathMetrics + 16 * q));
        const __m256i b = _mm256_load_si256(reinterpret_cast<const __m256i*>(st.pathMetrics + 16 * q + 8));
        inOrder[2 * q] = a;
        inOrder[2 * q + 1] = b;
        pathLow = _mm256_min_epi32(pathLow, _mm256_min_epi32(a, b));
        pathHigh = _mm256_max_epi32(pathHigh, _mm256_max_epi32(a, b));
        pmEven[q] = evens(a, b);
        pmOdd[q] = odds(a, b);
    }
    __m256i branchLow = _mm256_setzero_si256();
    __m256i branchHigh = _mm256_setzero_si256();
    int k = 0;
    for (; k + 2 <= steps; k += 2) {
        const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bm + 4 * k));
        branchLow = _mm256_min_epi32(branchLow, eight);
        branchHigh = _mm256_max_epi32(branchHigh, eight);
    }
    for (; k < steps; ++k) {
        const __m256i four = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bm + 4 * k)));
        const __m256i mixed = _mm256_permute2x128_si256(four, _mm256_setzero_si256(), 0x20);
        branchLow = _mm256_min_epi32(branchLow, mixed);
        branchHigh = _mm256_max_epi32(branchHigh, mixed);
    }
    Registers regs(st);
    RunColumns<int> columns(st);
    k = 0;
    __m128i classes = classMinima(inOrder);
    if (candidatesStayBelow(HardMetric::preset, _mm256_cvtsi256_si32(smallestOf(pathLow)),
                            _mm256_cvtsi256_si32(largestOf(pathHigh)), _mm256_cvtsi256_si32(smallestOf(branchLow)),
                            _mm256_cvtsi256_si32(largestOf(branchHigh)), steps)) {
        for (; k < steps; ++k) hardStep<Registers, false>(bm + 4 * k, pmEven, pmOdd, classes, columns, regs, bits[k]);
    } else {
        for (; k < steps; ++k) {
            if (!hardStep<Registers, true>(bm + 4 * k, pmEven, pmOdd, classes, columns, regs, bits[k])) break;
        }
    }
    regs.finish();
    columns.close(k);
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
        const __m256i lo = _mm256_unpacklo_epi32(pmEven[q], pmOdd[q]);
        const __m256i hi = _mm256_unpackhi_epi32(pmEven[q], pmOdd[q]);
        _mm256_store_si256(reinterpret_cast<__m256i*>(st.pathMetrics + 16 * q), _mm256_permute2x128_si256(lo, hi, 0x20));
        _mm256_store_si256(reinterpret_cast<__m256i*>(st.pathMetrics + 16 * q + 8),
                           _mm256_permute2x128_si256(lo, hi, 0x31));
    }
    return k;
}

}  // namespace

namespace {

// The register form of the depth: 32-bit lanes up to depth 31, else one or two
// 64-bit words (for soft steps following their lane orders) or the stored sets.
int avx2SoftSteps(const double* bm, int steps, ExchangeState<double>& st, unsigned char* bits)
{
    if (st.stored) return storedLookupsHold(st) ? softSteps<StoredRegisters<double>>(bm, steps, st, bits) : 0;
    if (st.depth <= NarrowRegisterSets<double>::kMaxDepth) return softSteps<NarrowRegisters<double>>(bm, steps, st, bits);
    return st.words == 1 ? softSteps<WideRegisters<double, 1>>(bm, steps, st, bits)
                         : softSteps<WideRegisters<double, 2>>(bm, steps, st, bits);
}

int avx2HardSteps(const int* bm, int steps, ExchangeState<int>& st, unsigned char* bits)
{
    if (st.depth <= NarrowRegisterSets<int>::kMaxDepth) return hardSteps<NarrowRegisters<int>>(bm, steps, st, bits);
    return st.words == 1 ? hardSteps<WideRegisters<int, 1>>(bm, steps, st, bits)
                         : hardSteps<WideRegisters<int, 2>>(bm, steps, st, bits);
}

// The soft branch metrics of two steps from their 4 positions' values and the
// all-ones lanes of the positions sent (every lane when Sent), with the shared
// cost's operations per value (SoftMetric::cost: the clip, the squares, 0 for a
// position not sent), then the four sums a + b of each step. The clip's selects
// are a minimum and a maximum: a double from a float lies above 1e12 exactly
// when it lies above the bound put in its place (the float next to 1e12), a
// NaN passes both, as it passes the selects.
template <bool Sent = false>
inline __attribute__((always_inline)) void softMetricsOfTwo(__m128 values, __m256d sent, double* bm)
{
    static_assert(static_cast<double>(std::bit_cast<float>(std::bit_cast<std::uint32_t>(999999995904.0f) + 1U)) > 1.0e12);
    __m256d r = _mm256_cvtps_pd(values);
    r = _mm256_min_pd(_mm256_set1_pd(999999995904.0), r);
    r = _mm256_max_pd(_mm256_set1_pd(-999999995904.0), r);
    const __m256d below = _mm256_sub_pd(r, _mm256_set1_pd(1.0));
    const __m256d above = _mm256_add_pd(r, _mm256_set1_pd(1.0));
    __m256d zero = _mm256_mul_pd(below, below);  // a0 b0 of both steps
    __m256d one = _mm256_mul_pd(above, above);   // a1 b1
    if constexpr (!Sent) {
        zero = _mm256_and_pd(sent, zero);
        one = _mm256_and_pd(sent, one);
    }
    // In each half (a step): a0 + b0, a0 + b1 and a1 + b0, a1 + b1, then the
    // halves of both put together per step.
    const __m256d b = _mm256_unpackhi_pd(zero, one);  // b0 b1 of both
    const __m256d withA0 = _mm256_add_pd(_mm256_movedup_pd(zero), b);
    const __m256d withA1 = _mm256_add_pd(_mm256_movedup_pd(one), b);
    _mm256_storeu_pd(bm, _mm256_permute2f128_pd(withA0, withA1, 0x20));
    _mm256_storeu_pd(bm + 4, _mm256_permute2f128_pd(withA0, withA1, 0x31));
}

// runBranchMetrics<SoftMetric> two steps at a time; a last odd step takes the
// shared loop.
void avx2SoftMetrics(const float* values, const std::int32_t* present, int steps, double* bm)
{
    int k = 0;
    for (; k + 2 <= steps; k += 2) {
        const __m128i absent =
            _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(present + 2 * k)), _mm_setzero_si128());
        const __m256d sent = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_xor_si128(absent, _mm_set1_epi32(-1))));
        softMetricsOfTwo(_mm_loadu_ps(values + 2 * k), sent, bm + 4 * k);
    }
    runBranchMetrics<SoftMetric>(values + 2 * k, present + 2 * k, steps - k, bm + 4 * k);
}

// The all-ones 64-bit lanes of the positions whose bits are set in a nibble.
struct NibbleLanes {
    alignas(32) std::uint64_t lanes[16][4];
};

constexpr NibbleLanes buildNibbleLanes()
{
    NibbleLanes t{};
    for (int nibble = 0; nibble < 16; ++nibble) {
        for (int lane = 0; lane < 4; ++lane) t.lanes[nibble][lane] = ((nibble >> lane) & 1) != 0 ? ~std::uint64_t{0} : 0;
    }
    return t;
}

constexpr NibbleLanes kNibbleLanes = buildNibbleLanes();

// 8 values from p, of which only the first `count` are read (the rest 0).
inline __m256 loadUpTo(const float* p, int count)
{
    if (count >= 8) return _mm256_loadu_ps(p);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    return _mm256_maskload_ps(p, _mm256_cmpgt_epi32(_mm256_set1_epi32(count), lanes));
}

// The soft branch metrics straight from the walk's coded values, a group of
// 16 positions (8 steps) at a time: each half's sent values spread to their
// positions by the phase's table (a position not sent reads the half's first
// value, which its cost then drops), from a load of 8 (of as many as there
// are near the end).
bool avx2SoftDepuncturedMetrics(Depuncturer& walk, int steps, double* bm)
{
    const float* next = nullptr;
    const float* end = nullptr;
    int phase = 0;
    if (!walk.groupsAhead(2 * steps, next, end, phase)) return false;
    if (walk.everyPositionSent()) {
        // Every position takes the next value: two steps from each 4 values.
        int k = 0;
        for (; k + 2 <= steps; k += 2) softMetricsOfTwo<true>(_mm_loadu_ps(next + 2 * k), __m256d{}, bm + 4 * k);
        const std::int32_t present[2] = {1, 1};
        runBranchMetrics<SoftMetric>(next + 2 * k, present, steps - k, bm + 4 * k);
        walk.skip(2 * steps, 2 * steps);
        return true;
    }
    const float* const first = next;
    int k = 0;
    // Whole groups with the 16 values a group takes at most ahead: plain loads
    // and the four pairs of steps in a row.
    for (; k + 8 <= steps && end - next >= 16; k += 8) {
        const std::uint32_t sent = walk.groupSent(phase);
        const std::int32_t* spread = walk.groupSpread(phase);
        const int firstHalf = __builtin_popcount(sent & 0xFFU);
        const __m256 low = _mm256_permutevar8x32_ps(_mm256_loadu_ps(next),
                                                    _mm256_load_si256(reinterpret_cast<const __m256i*>(spread)));
        const __m256i highIndex = _mm256_max_epi32(
            _mm256_sub_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(spread + 8)), _mm256_set1_epi32(firstHalf)),
            _mm256_setzero_si256());
        const __m256 high = _mm256_permutevar8x32_ps(_mm256_loadu_ps(next + firstHalf), highIndex);
        next += __builtin_popcount(sent);
        phase = walk.phaseAfterGroup(phase);
        const auto lanesOf = [&](int h) {
            return _mm256_load_pd(reinterpret_cast<const double*>(kNibbleLanes.lanes[(sent >> (4 * h)) & 15U]));
        };
        softMetricsOfTwo(_mm256_castps256_ps128(low), lanesOf(0), bm + 4 * k);
        softMetricsOfTwo(_mm256_extractf128_ps(low, 1), lanesOf(1), bm + 4 * k + 8);
        softMetricsOfTwo(_mm256_castps256_ps128(high), lanesOf(2), bm + 4 * k + 16);
        softMetricsOfTwo(_mm256_extractf128_ps(high, 1), lanesOf(3), bm + 4 * k + 24);
    }
    for (; k < steps; k += 8) {
        const int left = steps - k < 8 ? steps - k : 8;
        const std::uint32_t inGroup = left == 8 ? 0xFFFFU : (1U << (2 * left)) - 1U;
        const std::uint32_t sent = walk.groupSent(phase) & inGroup;
        const std::int32_t* spread = walk.groupSpread(phase);
        const int firstHalf = __builtin_popcount(sent & 0xFFU);
        const int count = __builtin_popcount(sent);
        const long long room = end - next;
        const __m256 low = _mm256_permutevar8x32_ps(loadUpTo(next, static_cast<int>(room < 8 ? room : 8)),
                                                    _mm256_load_si256(reinterpret_cast<const __m256i*>(spread)));
        const long long roomHigh = room - firstHalf;
        const __m256i highIndex = _mm256_max_epi32(
            _mm256_sub_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(spread + 8)), _mm256_set1_epi32(firstHalf)),
            _mm256_setzero_si256());
        const __m256 high = _mm256_permutevar8x32_ps(
            loadUpTo(next + firstHalf, static_cast<int>(roomHigh < 8 ? roomHigh : 8)), highIndex);
        next += count;
        phase = walk.phaseAfterGroup(phase);
        const __m128 quarters[4] = {_mm256_castps256_ps128(low), _mm256_extractf128_ps(low, 1),
                                    _mm256_castps256_ps128(high), _mm256_extractf128_ps(high, 1)};
        for (int h = 0; 2 * h < left; ++h) {
            const __m256d lanes = _mm256_load_pd(reinterpret_cast<const double*>(kNibbleLanes.lanes[(sent >> (4 * h)) & 15U]));
            if (2 * h + 2 <= left) {
                softMetricsOfTwo(quarters[h], lanes, bm + 4 * (k + 2 * h));
            } else {
                alignas(16) float one[4];
                _mm_store_ps(one, quarters[h]);
                const std::int32_t present[2] = {static_cast<std::int32_t>((sent >> (4 * h)) & 1U),
                                                 static_cast<std::int32_t>((sent >> (4 * h + 1)) & 1U)};
                runBranchMetrics<SoftMetric>(one, present, 1, bm + 4 * (k + 2 * h));
            }
        }
    }
    walk.skip(2 * steps, static_cast<int>(next - first));
    return true;
}

// HardMetric::roundedHard in lanes, with the same operations: a minimum and a
// maximum that take the bound for NaN, truncation, and the exact fraction.
inline __m256i roundedHard(__m256 value)
{
    const __m256 high = _mm256_cmp_ps(value, _mm256_set1_ps(32767.5f), _CMP_NLT_UQ);
    const __m256 low = _mm256_cmp_ps(value, _mm256_set1_ps(-32767.5f), _CMP_LE_OQ);
    const __m256 upTo = _mm256_min_ps(value, _mm256_set1_ps(32767.0f));
    const __m256 inside = _mm256_max_ps(upTo, _mm256_set1_ps(-32767.0f));
    const __m256i whole = _mm256_cvttps_epi32(inside);
    const __m256 fraction = _mm256_sub_ps(inside, _mm256_cvtepi32_ps(whole));
    // The comparisons give -1 where true: up subtracts it, down adds it.
    const __m256i up = _mm256_castps_si256(_mm256_cmp_ps(fraction, _mm256_set1_ps(0.5f), _CMP_GE_OQ));
    const __m256i down = _mm256_castps_si256(_mm256_cmp_ps(fraction, _mm256_set1_ps(-0.5f), _CMP_LE_OQ));
    const __m256i rounded = _mm256_add_epi32(_mm256_sub_epi32(whole, up), down);
    const __m256 top = _mm256_castsi256_ps(_mm256_set1_epi32(32767));
    const __m256 bottom = _mm256_castsi256_ps(_mm256_set1_epi32(-32767));
    const __m256 held = _mm256_blendv_ps(_mm256_castsi256_ps(rounded), top, high);
    return _mm256_castps_si256(_mm256_blendv_ps(held, bottom, low));
}

struct HardSymbolIndices {
    alignas(32) int a[2][8];
    alignas(32) int b[2][8];
    alignas(32) int lanes[8];
};

// Lanes of the costs (A at 2 k, B at 2 k + 1) that make up a0 a0 a1 a1 and
// b0 b1 b0 b1 of steps 2 h and 2 h + 1, and the lane numbers.
constexpr HardSymbolIndices buildHardSymbolIndices()
{
    HardSymbolIndices t{};
    for (int h = 0; h < 2; ++h) {
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 4; ++j) {
                t.a[h][4 * i + j] = 2 * (2 * h + i);
                t.b[h][4 * i + j] = 2 * (2 * h + i) + 1;
            }
        }
    }
    for (int i = 0; i < 8; ++i) t.lanes[i] = i;
    return t;
}

constexpr HardSymbolIndices kHardSymbols = buildHardSymbolIndices();

// runBranchMetrics<HardMetric> four steps at a time: the costs of 8 positions,
// then the four sums of each step (exact in integers); a0 and a1 take lanes
// 0, 1 and 2, 3 of each step, b0 and b1 the even and the odd lanes.
void avx2HardMetrics(const float* values, const std::int32_t* present, int steps, int* bm)
{
    const __m256i lanes = loadIndices(kHardSymbols.lanes);
    for (int k = 0; k < steps; k += 4) {
        const int left = steps - k < 4 ? steps - k : 4;
        const __m256i positions = _mm256_cmpgt_epi32(_mm256_set1_epi32(2 * left), lanes);
        const __m256 v = _mm256_maskload_ps(values + 2 * k, positions);
        const __m256i p = _mm256_maskload_epi32(present + 2 * k, positions);
        const __m256i keep = _mm256_xor_si256(_mm256_cmpeq_epi32(p, _mm256_setzero_si256()), _mm256_set1_epi32(-1));
        const __m256i rounded = roundedHard(v);
        const __m256i bit0 = _mm256_and_si256(rounded, keep);
        const __m256i bit1 = _mm256_and_si256(_mm256_sub_epi32(_mm256_set1_epi32(1), rounded), keep);
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h) {
            const int stepsHere = left - 2 * h;
            if (stepsHere <= 0) break;
            const __m256i ia = loadIndices(kHardSymbols.a[h]);
            const __m256i ib = loadIndices(kHardSymbols.b[h]);
            const __m256i a = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(bit0, ia),
                                                 _mm256_permutevar8x32_epi32(bit1, ia), 0xCC);
            const __m256i b = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(bit0, ib),
                                                 _mm256_permutevar8x32_epi32(bit1, ib), 0xAA);
            const __m256i out = _mm256_cmpgt_epi32(_mm256_set1_epi32(4 * stepsHere), lanes);
            _mm256_maskstore_epi32(bm + 4 * k + 8 * h, out, _mm256_add_epi32(a, b));
        }
    }
}

}  // namespace

const StepRoutines avx2Routines{avx2SoftMetrics, avx2SoftSteps,         avx2HardMetrics,
                                 avx2HardSteps,   /*softStored=*/true,  avx2SoftDepuncturedMetrics};

}  // namespace ZD::wlan::internal::viterbi

#if defined(__clang__)
#pragma clang attribute pop
#endif
#pragma GCC pop_options

#else

namespace ZD::wlan::internal::viterbi {

const StepRoutines avx2Routines{genericSoftMetrics, genericSoftSteps, genericHardMetrics, genericHardSteps};

}  // namespace ZD::wlan::internal::viterbi

#endif
