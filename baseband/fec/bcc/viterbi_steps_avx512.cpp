// Register-exchange steps with AVX-512: the 64 path metrics in 8 (double) or 4
// (int32) vectors, the registers in 4 vectors of 32-bit lanes up to depth 31,
// else in 8 vectors of 64-bit lanes (one word per state in the stored sets at
// the soft depths they serve). Each lane does the generic step's operations
// for its state.
#include "baseband/fec/bcc/viterbi_exchange_state.h"
#include "baseband/fec/bcc/viterbi_metrics.h"

// Clang instantiates the templates below after the stretch ends; its target
// attribute reaches every function declared in it.
#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD::wlan::internal::viterbi {

namespace {

struct SymbolIndices {
    alignas(64) long long first64[kStates];
    alignas(64) long long second64[kStates];
    alignas(64) int first32[kStates];
    alignas(64) int second32[kStates];
};

constexpr SymbolIndices buildIndices()
{
    SymbolIndices t{};
    for (int ns = 0; ns < kStates; ++ns) {
        t.first64[ns] = kButterfly.first[ns];
        t.second64[ns] = kButterfly.second[ns];
        t.first32[ns] = kButterfly.first[ns];
        t.second32[ns] = kButterfly.second[ns];
    }
    return t;
}

constexpr SymbolIndices kIndices = buildIndices();

// The registers of the predecessors of the blocks q and q + 4 of next states
// (states 16 q .. 16 q + 15): with one word, evens for the first, odds for the
// second.
template <int Words>
struct Predecessors {
    __m512i lowEven, lowOdd;
};

// With two words the predecessors' registers stay as loaded, and each lane's
// winner is picked by one permute per word whose index (the even or the odd
// predecessor) both words share.
template <>
struct Predecessors<2> {
    __m512i lowA, lowB, highA, highB;
};

template <int Words>
inline __attribute__((always_inline)) Predecessors<Words> predecessorsOf(const std::uint64_t* low,
                                                                         const std::uint64_t* high, int q)
{
    const __m512i even = _mm512_setr_epi64(0, 2, 4, 6, 8, 10, 12, 14);
    const __m512i odd = _mm512_setr_epi64(1, 3, 5, 7, 9, 11, 13, 15);
    Predecessors<Words> p;
    if constexpr (Words == 2) {
        p.lowA = _mm512_load_si512(low + 16 * q);
        p.lowB = _mm512_load_si512(low + 16 * q + 8);
        p.highA = _mm512_load_si512(high + 16 * q);
        p.highB = _mm512_load_si512(high + 16 * q + 8);
    } else {
        const __m512i a = _mm512_load_si512(low + 16 * q);
        const __m512i b = _mm512_load_si512(low + 16 * q + 8);
        p.lowEven = _mm512_permutex2var_epi64(a, even, b);
        p.lowOdd = _mm512_permutex2var_epi64(a, odd, b);
    }
    return p;
}

// Next registers of block r = q + 4 u (states 8 r .. 8 r + 7) from the winners
// (lanes of takesSecond): the input bit u put at the step's bit position (bit
// set in one of atLow, atHigh).
template <int Words>
inline __attribute__((always_inline)) void exchangeBlock(std::uint64_t* nextLow, std::uint64_t* nextHigh,
                                                         const Predecessors<Words>& p, int r, __mmask8 takesSecond,
                                                         __m512i atLow, __m512i atHigh)
{
    if constexpr (Words == 2) {
        const __m512i even = _mm512_setr_epi64(0, 2, 4, 6, 8, 10, 12, 14);
        const __m512i odd = _mm512_setr_epi64(1, 3, 5, 7, 9, 11, 13, 15);
        const __m512i winner = _mm512_mask_blend_epi64(takesSecond, even, odd);
        const __m512i low = _mm512_permutex2var_epi64(p.lowA, winner, p.lowB);
        const __m512i high = _mm512_permutex2var_epi64(p.highA, winner, p.highB);
        _mm512_store_si512(nextLow + 8 * r, r < 4 ? _mm512_andnot_si512(atLow, low) : _mm512_or_si512(low, atLow));
        _mm512_store_si512(nextHigh + 8 * r, r < 4 ? _mm512_andnot_si512(atHigh, high) : _mm512_or_si512(high, atHigh));
    } else {
        const __m512i low = _mm512_mask_blend_epi64(takesSecond, p.lowEven, p.lowOdd);
        _mm512_store_si512(nextLow + 8 * r, r < 4 ? _mm512_andnot_si512(atLow, low) : _mm512_or_si512(low, atLow));
    }
}

// The next registers of the states 16 g .. 16 g + 15 and 16 g + 32 .. 16 g + 47
// (see below).
template <int Words>
inline __attribute__((always_inline)) void exchangeGroup(const std::uint64_t* low, const std::uint64_t* high,
                                                         std::uint64_t* nextLow, std::uint64_t* nextHigh, int g,
                                                         const __mmask8 (&u)[4], __m512i atLow, __m512i atHigh)
{
    const Predecessors<Words> p0 = predecessorsOf<Words>(low, high, 2 * g);
    const Predecessors<Words> p1 = predecessorsOf<Words>(low, high, 2 * g + 1);
    exchangeBlock<Words>(nextLow, nextHigh, p0, 2 * g, u[0], atLow, atHigh);
    exchangeBlock<Words>(nextLow, nextHigh, p1, 2 * g + 1, u[1], atLow, atHigh);
    exchangeBlock<Words>(nextLow, nextHigh, p0, 2 * g + 4, u[2], atLow, atHigh);
    exchangeBlock<Words>(nextLow, nextHigh, p1, 2 * g + 5, u[3], atLow, atHigh);
}

// The states in `states` (bit i for state i) of a set of 64 one-word registers
// take `value`.
inline void putInStates(std::uint64_t* set, std::uint64_t states, std::uint64_t value)
{
    const __m512i v = _mm512_set1_epi64(static_cast<long long>(value));
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) _mm512_mask_store_epi64(set + 8 * j, static_cast<__mmask8>(states >> (8 * j)), v);
}

// The ways the vector steps keep the registers. Both take, for g = 0, 1,
// the next states 16 g .. 16 g + 15 (input bit 0) and 16 g + 32 .. 16 g + 47
// (input bit 1) from their predecessors 32 g .. 32 g + 31, the second
// predecessor winning in the lanes set in u0 and u1 (bit i for state 16 g + i,
// or + 32), given whole or as halves of 8 states.
//
// Registers of one or two 64-bit words in the state's own register sets,
// written in place.
template <class M, int Words>
class WideRegisters : public RotatingRegisterSets<M, Words> {
public:
    // The bit position starts at 0 and moves down by one each step: with one
    // word the step's bit is the last one turned right by one.
    explicit WideRegisters(ExchangeState<M>& st)
        : RotatingRegisterSets<M, Words>(st), atLow_(_mm512_set1_epi64(1)), atHigh_(_mm512_setzero_si512())
    {
    }

    void beginStep()
    {
        RotatingRegisterSets<M, Words>::beginStep();
        if constexpr (Words == 1) {
            atLow_ = _mm512_ror_epi64(atLow_, 1);
        } else {
            const int at = this->writeAt_;
            atLow_ = _mm512_set1_epi64(at < 64 ? static_cast<long long>(std::uint64_t{1} << at) : 0);
            atHigh_ = _mm512_set1_epi64(at >= 64 ? static_cast<long long>(std::uint64_t{1} << (at & 63)) : 0);
        }
    }

    void exchange(int g, __mmask8 u0Low, __mmask8 u0High, __mmask8 u1Low, __mmask8 u1High)
    {
        exchangeGroup<Words>(this->reg_->low, this->reg_->high, this->next_->low, this->next_->high, g,
                             {u0Low, u0High, u1Low, u1High}, atLow_, atHigh_);
    }

    void exchange(int g, __mmask16 u0, __mmask16 u1)
    {
        exchange(g, static_cast<__mmask8>(u0), static_cast<__mmask8>(_kshiftri_mask16(u0, 8)),
                 static_cast<__mmask8>(u1), static_cast<__mmask8>(_kshiftri_mask16(u1, 8)));
    }

    // The states no candidate reached take state 0's register with the
    // decision 0 (its step's bit cleared).
    void unreached(std::uint64_t states)
    {
        const int at = this->writeAt_;
        const std::uint64_t low = this->reg_->low[0] & ~(at < 64 ? std::uint64_t{1} << at : 0);
        putInStates(this->next_->low, states, low);
        if constexpr (Words == 2) {
            putInStates(this->next_->high, states, this->reg_->high[0] & ~(at >= 64 ? std::uint64_t{1} << (at & 63) : 0));
        }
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
#pragma GCC unroll 2
        for (int word = 0; word < Words; ++word) {
            if (mask[word] == 0) continue;
            const std::uint64_t* words = word == 0 ? r.low : r.high;
            const __m512i first = _mm512_set1_epi64(static_cast<long long>(words[0]));
            __m512i differ = _mm512_setzero_si512();
#pragma GCC unroll 8
            for (int v = 0; v < 8; ++v) {
                // differ | (word ^ first)
                differ = _mm512_ternarylogic_epi64(differ, _mm512_load_si512(words + 8 * v), first, 0xF6);
            }
            if (_mm512_test_epi64_mask(differ, _mm512_set1_epi64(static_cast<long long>(mask[word]))) != 0) {
                return false;
            }
        }
        putAgreedBits(firstBits, count, bits);
        return true;
    }

    // The registers rotated back by the position: the decision d steps back,
    // at (position + d) modulo the width, to bit d.
    void finish()
    {
        SurvivorRegisters& r = this->st_.registers[this->current_];
        const int by = this->position_;
        if constexpr (Words == 1) {
            const __m512i count = _mm512_set1_epi64(by);
#pragma GCC unroll 8
            for (int v = 0; v < 8; ++v) {
                _mm512_store_si512(r.low + 8 * v, _mm512_rorv_epi64(_mm512_load_si512(r.low + 8 * v), count));
            }
        } else {
            // Words swapped for a position in the high word, then a funnel shift
            // by the rest (a shift by 64 gives 0).
            const bool swap = by >= 64;
            const __m128i down = _mm_cvtsi32_si128(by & 63);
            const __m128i up = _mm_cvtsi32_si128(64 - (by & 63));
#pragma GCC unroll 8
            for (int v = 0; v < 8; ++v) {
                const __m512i a = _mm512_load_si512(r.low + 8 * v);
                const __m512i b = _mm512_load_si512(r.high + 8 * v);
                const __m512i low = swap ? b : a;
                const __m512i high = swap ? a : b;
                _mm512_store_si512(r.low + 8 * v, _mm512_or_si512(_mm512_srl_epi64(low, down), _mm512_sll_epi64(high, up)));
                _mm512_store_si512(r.high + 8 * v, _mm512_or_si512(_mm512_srl_epi64(high, down), _mm512_sll_epi64(low, up)));
            }
        }
        this->st_.current = this->current_;
    }

private:
    // The step's bit position as a bit in one of the words (set in beginStep).
    __m512i atLow_;
    __m512i atHigh_;
};

// Registers of one 64-bit word in the stored sets, the decision of each step
// at its own bit.
template <class M>
class StoredRegisters : public StoredRegisterSets<M> {
public:
    // The step's bit moves down by one each step: the last one turned right by
    // one, from the bit of the step before the first.
    explicit StoredRegisters(ExchangeState<M>& st)
        : StoredRegisterSets<M>(st),
          at_(_mm512_set1_epi64(static_cast<long long>(std::rotl(std::uint64_t{1}, storedBit(st.taken) + 1))))
    {
    }

    void beginStep()
    {
        StoredRegisterSets<M>::beginStep();
        at_ = _mm512_ror_epi64(at_, 1);
    }

    void exchange(int g, __mmask8 u0Low, __mmask8 u0High, __mmask8 u1Low, __mmask8 u1High)
    {
        exchangeGroup<1>(this->reg_, nullptr, this->next_, nullptr, g, {u0Low, u0High, u1Low, u1High}, at_, at_);
    }

    void exchange(int g, __mmask16 u0, __mmask16 u1)
    {
        exchange(g, static_cast<__mmask8>(u0), static_cast<__mmask8>(_kshiftri_mask16(u0, 8)),
                 static_cast<__mmask8>(u1), static_cast<__mmask8>(_kshiftri_mask16(u1, 8)));
    }

    // As WideRegisters::unreached; a state other than 0 left unreached names
    // no state in the registers of this step and the five after it.
    void unreached(std::uint64_t states)
    {
        putInStates(this->next_, states, this->reg_[0] & ~(std::uint64_t{1} << this->writeAt_));
        if ((states & ~std::uint64_t{1}) != 0) this->st_.namedFrom = this->step_ + 6;
    }

    // When every state's register of the last step holds the same decisions
    // where they name the states of the next `count` steps' survivors, writes
    // those steps' bits to bits[0 .. count) and returns true.
    bool agreedBits(int count, unsigned char* bits) const
    {
        const std::uint64_t* r = storedSet(this->st_, this->step_ - 1);
        const __m512i first = _mm512_set1_epi64(static_cast<long long>(r[0]));
        __m512i differ = _mm512_setzero_si512();
#pragma GCC unroll 8
        for (int v = 0; v < 8; ++v) differ = _mm512_ternarylogic_epi64(differ, _mm512_load_si512(r + 8 * v), first, 0xF6);
        const __m512i window = _mm512_set1_epi64(static_cast<long long>(this->namingWindow(count)));
        if (_mm512_test_epi64_mask(differ, window) != 0) return false;
        this->putNamedBits(count, bits);
        return true;
    }

private:
    __m512i at_;  // the step's bit
};

// Registers cut to their first 32 bits in 32-bit lanes: states 16 v .. 16 v + 15
// in vector v.
template <class M>
class NarrowRegisters : public NarrowRegisterSets<M> {
public:
    explicit NarrowRegisters(ExchangeState<M>& st) : NarrowRegisterSets<M>(st)
    {
        const SurvivorRegisters& r = st.registers[st.current];
#pragma GCC unroll 4
        for (int v = 0; v < 4; ++v) {
            const __m256i first = _mm512_cvtepi64_epi32(_mm512_load_si512(r.low + 16 * v));
            const __m256i second = _mm512_cvtepi64_epi32(_mm512_load_si512(r.low + 16 * v + 8));
            _mm512_store_si512(this->sets_[0] + 16 * v, _mm512_inserti64x4(_mm512_castsi256_si512(first), second, 1));
        }
    }

    void exchange(int g, __mmask16 u0, __mmask16 u1)
    {
        const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
        const __m512i odd = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
        const __m512i a = _mm512_load_si512(this->reg_ + 32 * g);
        const __m512i b = _mm512_load_si512(this->reg_ + 32 * g + 16);
        const __m512i first = _mm512_permutex2var_epi32(a, even, b);
        const __m512i second = _mm512_permutex2var_epi32(a, odd, b);
        const __m512i zero = _mm512_slli_epi32(_mm512_mask_blend_epi32(u0, first, second), 1);
        const __m512i one = _mm512_slli_epi32(_mm512_mask_blend_epi32(u1, first, second), 1);
        _mm512_store_si512(this->next_ + 16 * g, zero);
        _mm512_store_si512(this->next_ + 16 * g + 32, _mm512_or_si512(one, _mm512_set1_epi32(1)));
    }

    void exchange(int g, __mmask8 u0Low, __mmask8 u0High, __mmask8 u1Low, __mmask8 u1High)
    {
        exchange(g, _mm512_kunpackb(u0High, u0Low), _mm512_kunpackb(u1High, u1Low));
    }

    // As WideRegisters::unreached, the register moved on by a shift.
    void unreached(std::uint64_t states)
    {
        const __m512i v = _mm512_set1_epi32(static_cast<int>(this->reg_[0] << 1));
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) {
            _mm512_mask_store_epi32(this->next_ + 16 * j, static_cast<__mmask16>(states >> (16 * j)), v);
        }
    }

    // As WideRegisters::agreedBits.
    bool agreedBits(int count, unsigned char* bits) const
    {
        std::uint32_t mask;
        std::uint64_t firstBits;
        if (!this->outWindow(count, mask, firstBits)) return false;
        const std::uint32_t* r = this->sets_[this->current_];
        const __m512i first = _mm512_set1_epi32(static_cast<int>(r[0]));
        __m512i differ = _mm512_setzero_si512();
#pragma GCC unroll 4
        for (int v = 0; v < 4; ++v) differ = _mm512_ternarylogic_epi32(differ, _mm512_load_si512(r + 16 * v), first, 0xF6);
        if (_mm512_test_epi32_mask(differ, _mm512_set1_epi32(static_cast<int>(mask))) != 0) return false;
        putAgreedBits(firstBits, count, bits);
        return true;
    }

    void finish()
    {
        SurvivorRegisters& r = this->st_.registers[this->st_.current];
#pragma GCC unroll 4
        for (int v = 0; v < 4; ++v) {
            const __m512i words = _mm512_load_si512(this->sets_[this->current_] + 16 * v);
            _mm512_store_si512(r.low + 16 * v, _mm512_cvtepu32_epi64(_mm512_castsi512_si256(words)));
            _mm512_store_si512(r.low + 16 * v + 8, _mm512_cvtepu32_epi64(_mm512_extracti64x4_epi64(words, 1)));
        }
    }
};

// Eight 8-bit masks as one 64-bit word, mask j in bits 8 j .. 8 j + 7. Each
// mask goes to a general register and the word is put together there: the
// chain of mask unpacks it replaces competes with the step's vector work.
inline std::uint64_t joined(const __mmask8 (&m)[8])
{
    std::uint64_t w = 0;
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) w |= static_cast<std::uint64_t>(_cvtmask8_u32(m[j])) << (8 * j);
    return w;
}

// Four 16-bit masks as one 64-bit word, mask j in bits 16 j .. 16 j + 15 (as above).
inline std::uint64_t joined(const __mmask16 (&m)[4])
{
    std::uint64_t w = 0;
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) w |= static_cast<std::uint64_t>(_cvtmask16_u32(m[j])) << (16 * j);
    return w;
}

// Bookkeeping after a vector step whose registers and winners are written: the
// survivor column, best state and the bit to put out.
template <class M, class Registers>
inline __attribute__((always_inline)) void finishStep(RunColumns<M>& columns, Registers& regs,
                                                      std::uint64_t smallestMask, unsigned char& bit)
{
    const unsigned int best = lastState(smallestMask);
    columns.advance(best);
    regs.endStep();
    bit = static_cast<unsigned char>(regs.bit(best));
}

// QNaN, SNaN, +inf, -inf.
constexpr int kNonFinite = 0x01 | 0x80 | 0x08 | 0x10;

inline double largestOf(__m512d v) { return _mm512_reduce_max_pd(v); }
inline double smallestOf(__m512d v) { return _mm512_reduce_min_pd(v); }

// Minimum and comparison of metrics that are not NaN and not negative (no -0
// either: differences of equal metrics are +0). Their bit patterns as signed
// 64-bit integers are in the order of the values, so the integer forms give the
// floating-point results, on the integer units rather than the adders the
// step's sums need.
inline __attribute__((always_inline)) __m512i asBits(__m512d v) { return _mm512_castpd_si512(v); }
inline __attribute__((always_inline)) __m512d metricMin(__m512d a, __m512d b)
{
    return _mm512_castsi512_pd(_mm512_min_epi64(asBits(a), asBits(b)));
}
inline __attribute__((always_inline)) __mmask8 metricLess(__m512d a, __m512d b)
{
    return _mm512_cmplt_epi64_mask(asBits(a), asBits(b));
}
inline __attribute__((always_inline)) __mmask8 metricEqual(__m512d a, __m512d b)
{
    return _mm512_cmpeq_epi64_mask(asBits(a), asBits(b));
}

// The butterflies of a soft step on the metrics of the even and the odd states
// of each run of 16 (the predecessors of one block of next states): the new
// metrics of the blocks of 8 next states, their registers and the winners'
// entry of the survivor column.
template <class Registers>
inline __attribute__((always_inline)) void softButterflies(const double* bm, const __m512d (&pmEven)[4],
                                                           const __m512d (&pmOdd)[4], std::uint64_t& column,
                                                           Registers& regs, __m512d (&fresh)[8])
{
    const __m512d metrics = _mm512_zextpd256_pd512(_mm256_loadu_pd(bm));
    // The first symbols' metrics of each block of 8 next states for input bit 0;
    // the second symbols are the neighbouring block's first, and input bit 1
    // swaps the two.
    __m512d symbol[4];
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) symbol[q] = _mm512_permutexvar_pd(_mm512_load_si512(kIndices.first64 + 8 * q), metrics);
    __mmask8* const winners = reinterpret_cast<__mmask8*>(&column);
#pragma GCC unroll 2
    for (int g = 0; g < 2; ++g) {
        __mmask8 takesSecond[2][2];
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h) {
            const int q = 2 * g + h;
            const __m512d bFirst = symbol[q];
            const __m512d bSecond = symbol[q ^ 1];
#pragma GCC unroll 2
            for (int u = 0; u < 2; ++u) {
                const int j = q + 4 * u;
                const __m512d c0 = _mm512_add_pd(u == 0 ? bFirst : bSecond, pmEven[q]);
                const __m512d c1 = _mm512_add_pd(u == 0 ? bSecond : bFirst, pmOdd[q]);
                fresh[j] = metricMin(c1, c0);
                takesSecond[h][u] = metricLess(c1, c0);
                _store_mask8(winners + j, takesSecond[h][u]);
            }
        }
        regs.exchange(g, takesSecond[0][0], takesSecond[1][0], takesSecond[0][1], takesSecond[1][1]);
    }
}

// The end of a soft step: the best state (the last at the smallest metric), the
// metrics less the smallest in the even / odd order of the next butterflies.
// Without the best state (Ranked false) only the metrics, the column and the
// registers move on: the step's bit is known from before (agreedBits).
template <bool Ranked, class Registers>
inline __attribute__((always_inline)) void softRenormalise(const __m512d (&fresh)[8], __m512d smallest,
                                                           __m512d (&pmEven)[4], __m512d (&pmOdd)[4],
                                                           RunColumns<double>& columns, Registers& regs,
                                                           unsigned char& bit)
{
    const __m512i even = _mm512_setr_epi64(0, 2, 4, 6, 8, 10, 12, 14);
    const __m512i odd = _mm512_setr_epi64(1, 3, 5, 7, 9, 11, 13, 15);
    __mmask8 atSmallest[8];
    if constexpr (Ranked) {
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j) atSmallest[j] = metricEqual(fresh[j], smallest);
    }
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
        pmEven[q] = _mm512_sub_pd(_mm512_permutex2var_pd(fresh[2 * q], even, fresh[2 * q + 1]), smallest);
        pmOdd[q] = _mm512_sub_pd(_mm512_permutex2var_pd(fresh[2 * q], odd, fresh[2 * q + 1]), smallest);
    }
    if constexpr (Ranked) {
        finishStep(columns, regs, joined(atSmallest), bit);
    } else {
        columns.advance();
        regs.endStep();
    }
}

// What a checked step did.
enum class Checked { left, taken, takenUnreached };

// One soft step that leaves a step whose candidates reach the preset (nothing
// changed), unless its survivor column holds no step yet: then the states
// whose candidates all reach it stay unreached as the generic rule has them
// at the start of a stream (state 0's register moved on, the preset for a
// metric, and only the reached states in the column). Candidates at the
// preset are the preset exactly: no branch metric lifts the largest finite
// value by half its spacing.
template <class Registers>
inline __attribute__((always_inline)) Checked checkedSoftStep(const double* bm, __m512d (&pmEven)[4],
                                                              __m512d (&pmOdd)[4], RunColumns<double>& columns,
                                                              Registers& regs, unsigned char& bit)
{
    regs.beginStep();
    std::uint64_t& column = columns.entry();
    const std::uint64_t entryLeft = column;
    __m512d fresh[8];
    softButterflies(bm, pmEven, pmOdd, column, regs, fresh);
    // A step left to the generic rule rewrites every register; the column's
    // entry it reads is put back.
    const __m512d top = _mm512_max_pd(
        _mm512_max_pd(_mm512_max_pd(fresh[0], fresh[1]), _mm512_max_pd(fresh[2], fresh[3])),
        _mm512_max_pd(_mm512_max_pd(fresh[4], fresh[5]), _mm512_max_pd(fresh[6], fresh[7])));
    const __m512d preset = _mm512_set1_pd(SoftMetric::preset);
    std::uint64_t reached = ~std::uint64_t{0};
    if (_mm512_cmp_pd_mask(top, preset, _CMP_GE_OQ) != 0) {
        if (!columns.entryUnused()) {
            column = entryLeft;
            return Checked::left;
        }
        __mmask8 below[8];
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j) below[j] = _mm512_cmp_pd_mask(fresh[j], preset, _CMP_LT_OQ);
        reached = joined(below);
        regs.unreached(~reached);
    }
    const __m512d low = _mm512_min_pd(_mm512_min_pd(_mm512_min_pd(fresh[0], fresh[1]), _mm512_min_pd(fresh[2], fresh[3])),
                                      _mm512_min_pd(_mm512_min_pd(fresh[4], fresh[5]), _mm512_min_pd(fresh[6], fresh[7])));
    const __m512d halves = _mm512_min_pd(low, _mm512_shuffle_f64x2(low, low, _MM_SHUFFLE(1, 0, 3, 2)));
    const __m512d quarters = _mm512_min_pd(halves, _mm512_shuffle_f64x2(halves, halves, _MM_SHUFFLE(2, 3, 0, 1)));
    const __m512d smallest = _mm512_min_pd(quarters, _mm512_permute_pd(quarters, 0x55));
    softRenormalise<true>(fresh, smallest, pmEven, pmOdd, columns, regs, bit);
    if (reached == ~std::uint64_t{0}) return Checked::taken;
    columns.reachedOnly(reached);
    return Checked::takenUnreached;
}

// The smallest metric of a step, found ahead of its butterflies from the path
// metrics before it. Both generators tap the newest and the oldest bit, so the
// two branches of a state emit complementary symbols; their taps differ in
// bits 1 and 5 of the state, so the first coded bit equals the second exactly
// when those bits are equal. A state of that class has the candidates
// bm[0] + pm and bm[3] + pm, any other bm[1] + pm and bm[2] + pm. Rounded
// addition is monotone in each operand, so the smallest candidate of a class
// is min(bm[0], bm[3]) (or min(bm[1], bm[2])) plus the class's smallest path
// metric, exactly; with every state reached the smallest new metric is the
// smallest candidate. The class minima come from the step before, off the
// chain of additions that leads from one step's minimum to the next, which is
// what bounds the speed of the step.
constexpr bool symbolClassesFollowStateBits()
{
    for (int s = 0; s < kStates; ++s) {
        const int symbol = bccTrellis[static_cast<unsigned>(s)];
        if (bccTrellis[static_cast<unsigned>(64 + s)] != 3 - symbol) return false;
        const bool equalBits = symbol == 0 || symbol == 3;
        if (equalBits != ((((s >> 1) ^ (s >> 5)) & 1) == 0)) return false;
    }
    return true;
}
static_assert(symbolClassesFollowStateBits());

// Of metrics in state order (vector j = states 8 j .. 8 j + 7): the smallest of
// the class with equal coded bits in lanes 0, 1, 4, 5, the smallest of the
// other in lanes 2, 3, 6, 7. Lanes 0, 1, 4, 5 of vectors 0 .. 3 and lanes 2, 3,
// 6, 7 of vectors 4 .. 7 hold the first class. The folds stay within halves of
// 256 bits where they can and leave both halves alike, so that the step after
// needs no broadcast.
inline __attribute__((always_inline)) __m512d classMinima(const __m512d (&v)[8])
{
    const __m512d low = metricMin(metricMin(v[0], v[1]), metricMin(v[2], v[3]));
    const __m512d high = metricMin(metricMin(v[4], v[5]), metricMin(v[6], v[7]));
    // Classes of the lanes: low equal equal other other (twice), high the reverse.
    const __m512i classes = _mm512_min_epi64(asBits(low), _mm512_permutex_epi64(asBits(high), _MM_SHUFFLE(1, 0, 3, 2)));
    const __m512i halves = _mm512_min_epi64(classes, _mm512_shuffle_i64x2(classes, classes, _MM_SHUFFLE(1, 0, 3, 2)));
    return _mm512_castsi512_pd(_mm512_min_epi64(halves, _mm512_shuffle_epi32(halves, _MM_PERM_BADC)));
}

// The step's smallest metric in every lane from its branch metrics and the
// class minima of the path metrics.
inline __attribute__((always_inline)) __m512d smallestFromClasses(const double* bm, __m512d classes)
{
    const __m512d metrics = _mm512_broadcast_f64x4(_mm256_loadu_pd(bm));
    const __m512d first = _mm512_permutex_pd(metrics, _MM_SHUFFLE(1, 1, 0, 0));
    const __m512d second = _mm512_permutex_pd(metrics, _MM_SHUFFLE(2, 2, 3, 3));
    const __m512i sums = asBits(_mm512_add_pd(metricMin(first, second), classes));
    return _mm512_castsi512_pd(_mm512_min_epi64(sums, _mm512_permutex_epi64(sums, _MM_SHUFFLE(1, 0, 3, 2))));
}

// One soft step of a run whose candidates all stay below the preset, with the
// class minima of the path metrics before it (put back for the next step).
template <bool Ranked, class Registers>
inline __attribute__((always_inline)) void boundedSoftStep(const double* bm, __m512d (&pmEven)[4], __m512d (&pmOdd)[4],
                                                           __m512d& classes, RunColumns<double>& columns,
                                                           Registers& regs, unsigned char& bit)
{
    const __m512d smallest = smallestFromClasses(bm, classes);
    regs.beginStep();
    __m512d fresh[8];
    softButterflies(bm, pmEven, pmOdd, columns.entry(), regs, fresh);
    // Subtraction of one value is monotone too: the class minima less the smallest.
    classes = _mm512_sub_pd(classMinima(fresh), smallest);
    softRenormalise<Ranked>(fresh, smallest, pmEven, pmOdd, columns, regs, bit);
}

// The vector step takes a step only when no candidate is NaN and the smaller
// candidate of every state lies below the preset: then every state is reached,
// and the generic rule's choice (first candidate unless the second is strictly
// smaller, a candidate at or above the preset never chosen) is the minimum with
// ties to the first. Soft branch metrics are never infinite (values are
// clipped), so with finite path metrics and branch metrics that are not NaN no
// candidate is NaN; a step with a non-finite branch metric, and a call entered
// with non-finite path metrics, are left to the generic rule. When the metrics
// of the call bound every candidate below the preset, the steps up to the first
// non-finite branch metric run without the per-step check. The metrics stay in
// registers from step to step.
template <class Registers>
int softSteps(const double* bm, int steps, ExchangeState<double>& st, unsigned char* bits)
{
    const __m512i even = _mm512_setr_epi64(0, 2, 4, 6, 8, 10, 12, 14);
    const __m512i odd = _mm512_setr_epi64(1, 3, 5, 7, 9, 11, 13, 15);
    __m512d pmEven[4];
    __m512d pmOdd[4];
    __mmask8 nonFinite = 0;
    __m512d pathLow = _mm512_set1_pd(SoftMetric::preset);
    __m512d pathHigh = _mm512_setzero_pd();
    __m512d inOrder[8];
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
        const __m512d a = _mm512_load_pd(st.pathMetrics + 16 * q);
        const __m512d b = _mm512_load_pd(st.pathMetrics + 16 * q + 8);
        inOrder[2 * q] = a;
        inOrder[2 * q + 1] = b;
        nonFinite |= static_cast<__mmask8>(_mm512_fpclass_pd_mask(a, kNonFinite) | _mm512_fpclass_pd_mask(b, kNonFinite));
        pathLow = _mm512_min_pd(pathLow, _mm512_min_pd(a, b));
        pathHigh = _mm512_max_pd(pathHigh, _mm512_max_pd(a, b));
        pmEven[q] = _mm512_permutex2var_pd(a, even, b);
        pmOdd[q] = _mm512_permutex2var_pd(a, odd, b);
    }
    if (nonFinite != 0) return 0;
    // The steps before the first non-finite branch metric, and their largest
    // and smallest branch metrics: four steps a round while they are all
    // finite, then one at a time.
    int finite = 0;
    __m512d branchLow = _mm512_set1_pd(SoftMetric::preset);
    __m512d branchHigh = _mm512_setzero_pd();
    for (; finite + 4 <= steps; finite += 4) {
        const __m512d first = _mm512_loadu_pd(bm + 4 * finite);
        const __m512d second = _mm512_loadu_pd(bm + 4 * finite + 8);
        if ((_mm512_fpclass_pd_mask(first, kNonFinite) | _mm512_fpclass_pd_mask(second, kNonFinite)) != 0) break;
        branchLow = _mm512_min_pd(branchLow, _mm512_min_pd(first, second));
        branchHigh = _mm512_max_pd(branchHigh, _mm512_max_pd(first, second));
    }
    for (; finite < steps; ++finite) {
        const __m512d four = _mm512_zextpd256_pd512(_mm256_loadu_pd(bm + 4 * finite));
        if (_mm512_fpclass_pd_mask(four, kNonFinite) != 0) break;
        branchLow = _mm512_mask_min_pd(branchLow, 0x0F, branchLow, four);
        branchHigh = _mm512_max_pd(branchHigh, four);
    }
    Registers regs(st);
    RunColumns<double> columns(st);
    int k = 0;
    bool ranked = true;  // the last step found its best state
    if (candidatesStayBelow(SoftMetric::preset, smallestOf(pathLow), largestOf(pathHigh),
                            finite == 0 ? 0.0 : smallestOf(branchLow), largestOf(branchHigh), finite)) {
        __m512d classes = classMinima(inOrder);
        ranked = runInAgreedBlocks(regs, finite, bits, [&](auto withBest, int step) {
            boundedSoftStep<withBest>(bm + 4 * step, pmEven, pmOdd, classes, columns, regs, bits[step]);
        });
        k = finite;
    } else {
        // After the steps with unreached states, the first step that reaches
        // every state ends the call: the next one bounds the rest of the run.
        bool unreachedBefore = false;
        while (k < finite) {
            const Checked taken = checkedSoftStep(bm + 4 * k, pmEven, pmOdd, columns, regs, bits[k]);
            if (taken == Checked::left) break;
            ++k;
            if (taken == Checked::taken && unreachedBefore) break;
            unreachedBefore = unreachedBefore || taken == Checked::takenUnreached;
        }
    }
    regs.finish();
    columns.close(k);
    const __m512i low = _mm512_setr_epi64(0, 8, 1, 9, 2, 10, 3, 11);
    const __m512i high = _mm512_setr_epi64(4, 12, 5, 13, 6, 14, 7, 15);
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
        _mm512_store_pd(st.pathMetrics + 16 * q, _mm512_permutex2var_pd(pmEven[q], low, pmOdd[q]));
        _mm512_store_pd(st.pathMetrics + 16 * q + 8, _mm512_permutex2var_pd(pmEven[q], high, pmOdd[q]));
    }
    if (!ranked) st.lastBest = lastAtZero(st.pathMetrics);
    return k;
}

// The class minima of int32 metrics in state order (vector j = states 16 j ..
// 16 j + 15), as classMinima of doubles: lanes 0, 1 the class with equal coded
// bits, lanes 2, 3 the other. Lanes with bit 1 clear hold the first class in
// vectors 0, 1, lanes with bit 1 set in vectors 2, 3.
inline __attribute__((always_inline)) __m128i classMinima(const __m512i (&v)[4])
{
    const __m512i low = _mm512_min_epi32(v[0], v[1]);
    const __m512i high = _mm512_min_epi32(v[2], v[3]);
    const __m256i lowFolded = _mm256_min_epi32(_mm512_castsi512_si256(low), _mm512_extracti64x4_epi64(low, 1));
    const __m256i highFolded = _mm256_min_epi32(_mm512_castsi512_si256(high), _mm512_extracti64x4_epi64(high, 1));
    const __m256i classes = _mm256_min_epi32(lowFolded, _mm256_shuffle_epi32(highFolded, _MM_SHUFFLE(1, 0, 3, 2)));
    const __m128i quarters = _mm_min_epi32(_mm256_castsi256_si128(classes), _mm256_extracti128_si256(classes, 1));
    return _mm_min_epi32(quarters, _mm_shuffle_epi32(quarters, _MM_SHUFFLE(2, 3, 0, 1)));
}

// The smallest int32 metric of a step in every lane from its branch metrics and
// the class minima of the path metrics (exact: no sum leaves the range).
inline __attribute__((always_inline)) __m512i smallestFromClasses(const int* bm, __m128i classes)
{
    const __m128i metrics = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bm));
    const __m128i first = _mm_shuffle_epi32(metrics, _MM_SHUFFLE(1, 1, 0, 0));
    const __m128i second = _mm_shuffle_epi32(metrics, _MM_SHUFFLE(2, 2, 3, 3));
    const __m128i sums = _mm_add_epi32(_mm_min_epi32(first, second), classes);
    return _mm512_broadcastd_epi32(_mm_min_epi32(sums, _mm_shuffle_epi32(sums, _MM_SHUFFLE(1, 0, 3, 2))));
}

// One hard step on the metrics of the even and the odd states of each run of 32;
// the Checked form leaves a step whose candidates reach the preset, the other
// (a bounded run) finds the smallest metric from the class minima ahead of the
// butterflies and puts back those of the new metrics.
template <class Registers, bool Checked>
inline __attribute__((always_inline)) bool hardStep(const int* bm, __m512i (&pmEven)[2], __m512i (&pmOdd)[2],
                                                    [[maybe_unused]] __m128i& classes, RunColumns<int>& columns,
                                                    Registers& regs, unsigned char& bit)
{
    const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    const __m512i odd = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
    const __m512i metrics = _mm512_zextsi128_si512(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bm)));
    regs.beginStep();
    std::uint64_t& column = columns.entry();
    [[maybe_unused]] const std::uint64_t entryLeft = Checked ? column : 0;
    __m512i fresh[4];
    __mmask16 winners[4];
#pragma GCC unroll 2
    for (int q = 0; q < 2; ++q) {
        const __m512i pe = pmEven[q];
        const __m512i po = pmOdd[q];
        const __m512i bFirst = _mm512_permutexvar_epi32(_mm512_load_si512(kIndices.first32 + 16 * q), metrics);
        const __m512i bSecond = _mm512_permutexvar_epi32(_mm512_load_si512(kIndices.second32 + 16 * q), metrics);
        __mmask16 takesSecond[2];
#pragma GCC unroll 2
        for (int u = 0; u < 2; ++u) {
            const int j = q + 2 * u;
            const __m512i c0 = _mm512_add_epi32(u == 0 ? bFirst : bSecond, pe);
            const __m512i c1 = _mm512_add_epi32(u == 0 ? bSecond : bFirst, po);
            fresh[j] = _mm512_min_epi32(c1, c0);
            takesSecond[u] = _mm512_cmplt_epi32_mask(c1, c0);
            winners[j] = takesSecond[u];
        }
        regs.exchange(q, takesSecond[0], takesSecond[1]);
    }
    column = joined(winners);
    if constexpr (Checked) {
        // Every state reached below the preset (see softSteps); the column's
        // entry is put back for a step left to the generic rule.
        const __m512i top = _mm512_max_epi32(_mm512_max_epi32(fresh[0], fresh[1]), _mm512_max_epi32(fresh[2], fresh[3]));
        if (_mm512_cmpge_epi32_mask(top, _mm512_set1_epi32(HardMetric::preset)) != 0) {
            column = entryLeft;
            return false;
        }
    }
    __m512i smallest;
    if constexpr (Checked) {
        const __m512i low = _mm512_min_epi32(_mm512_min_epi32(fresh[0], fresh[1]), _mm512_min_epi32(fresh[2], fresh[3]));
        smallest = _mm512_set1_epi32(_mm512_reduce_min_epi32(low));
    } else {
        smallest = smallestFromClasses(bm, classes);
        classes = _mm_sub_epi32(classMinima(fresh), _mm512_castsi512_si128(smallest));
    }
    std::uint64_t atSmallest = 0;
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
        atSmallest |= static_cast<std::uint64_t>(_mm512_cmpeq_epi32_mask(fresh[j], smallest)) << (16 * j);
    }
#pragma GCC unroll 2
    for (int q = 0; q < 2; ++q) {
        pmEven[q] = _mm512_sub_epi32(_mm512_permutex2var_epi32(fresh[2 * q], even, fresh[2 * q + 1]), smallest);
        pmOdd[q] = _mm512_sub_epi32(_mm512_permutex2var_epi32(fresh[2 * q], odd, fresh[2 * q + 1]), smallest);
    }
    finishStep(columns, regs, atSmallest, bit);
    return true;
}

// As softSteps, with int32 metrics: a candidate at or above the preset counts
// as not reaching its state, which the generic rule handles.
template <class Registers>
int hardSteps(const int* bm, int steps, ExchangeState<int>& st, unsigned char* bits)
{
    const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    const __m512i odd = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
    __m512i pmEven[2];
    __m512i pmOdd[2];
    __m512i pathLow = _mm512_set1_epi32(HardMetric::preset);
    __m512i pathHigh = _mm512_set1_epi32(INT32_MIN);
    __m512i inOrder[4];
#pragma GCC unroll 2
    for (int q = 0; q < 2; ++q) {
        const __m512i a = _mm512_load_si512(st.pathMetrics + 32 * q);
        const __m512i b = _mm512_load_si512(st.pathMetrics + 32 * q + 16);
        inOrder[2 * q] = a;
        inOrder[2 * q + 1] = b;
        pathLow = _mm512_min_epi32(pathLow, _mm512_min_epi32(a, b));
        pathHigh = _mm512_max_epi32(pathHigh, _mm512_max_epi32(a, b));
        pmEven[q] = _mm512_permutex2var_epi32(a, even, b);
        pmOdd[q] = _mm512_permutex2var_epi32(a, odd, b);
    }
    __m512i branchLow = _mm512_setzero_si512();
    __m512i branchHigh = _mm512_setzero_si512();
    int k = 0;
    for (; k + 4 <= steps; k += 4) {
        const __m512i sixteen = _mm512_loadu_si512(bm + 4 * k);
        branchLow = _mm512_min_epi32(branchLow, sixteen);
        branchHigh = _mm512_max_epi32(branchHigh, sixteen);
    }
    for (; k < steps; ++k) {
        const __m512i four = _mm512_zextsi128_si512(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bm + 4 * k)));
        branchLow = _mm512_min_epi32(branchLow, four);
        branchHigh = _mm512_max_epi32(branchHigh, four);
    }
    Registers regs(st);
    RunColumns<int> columns(st);
    k = 0;
    __m128i classes = classMinima(inOrder);
    if (candidatesStayBelow(HardMetric::preset, _mm512_reduce_min_epi32(pathLow), _mm512_reduce_max_epi32(pathHigh),
                            _mm512_reduce_min_epi32(branchLow), _mm512_reduce_max_epi32(branchHigh), steps)) {
        for (; k < steps; ++k) hardStep<Registers, false>(bm + 4 * k, pmEven, pmOdd, classes, columns, regs, bits[k]);
    } else {
        for (; k < steps; ++k) {
            if (!hardStep<Registers, true>(bm + 4 * k, pmEven, pmOdd, classes, columns, regs, bits[k])) break;
        }
    }
    regs.finish();
    columns.close(k);
    const __m512i low = _mm512_setr_epi32(0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    const __m512i high = _mm512_setr_epi32(8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
#pragma GCC unroll 2
    for (int q = 0; q < 2; ++q) {
        _mm512_store_si512(st.pathMetrics + 32 * q, _mm512_permutex2var_epi32(pmEven[q], low, pmOdd[q]));
        _mm512_store_si512(st.pathMetrics + 32 * q + 16, _mm512_permutex2var_epi32(pmEven[q], high, pmOdd[q]));
    }
    return k;
}

}  // namespace

namespace {

// The register form of the depth: 32-bit lanes up to depth 31, then one or two
// 64-bit words.
int avx512SoftSteps(const double* bm, int steps, ExchangeState<double>& st, unsigned char* bits)
{
    if (st.depth <= NarrowRegisterSets<double>::kMaxDepth) {
        return softSteps<NarrowRegisters<double>>(bm, steps, st, bits);
    }
    if (st.stored) return storedLookupsHold(st) ? softSteps<StoredRegisters<double>>(bm, steps, st, bits) : 0;
    return st.words == 1 ? softSteps<WideRegisters<double, 1>>(bm, steps, st, bits)
                         : softSteps<WideRegisters<double, 2>>(bm, steps, st, bits);
}

int avx512HardSteps(const int* bm, int steps, ExchangeState<int>& st, unsigned char* bits)
{
    if (st.depth <= NarrowRegisterSets<int>::kMaxDepth) return hardSteps<NarrowRegisters<int>>(bm, steps, st, bits);
    return st.words == 1 ? hardSteps<WideRegisters<int, 1>>(bm, steps, st, bits)
                         : hardSteps<WideRegisters<int, 2>>(bm, steps, st, bits);
}

// The shared branch-metric loop, in this file's instruction set.
void avx512SoftMetrics(const float* values, const std::int32_t* present, int steps, double* bm)
{
    runBranchMetrics<SoftMetric>(values, present, steps, bm);
}

// SoftMetric::cost of 8 values in lanes: the clipping, then the squares, 0
// where the position is absent. No single-precision value lies between
// 999999995904 and 1e12, so the clipping of a value is a minimum and a
// maximum with those bounds (a NaN, the second operand, is kept).
inline void softCosts(__m256 values, __mmask8 present, __m512d& bit0, __m512d& bit1)
{
    static_assert(static_cast<double>(std::bit_cast<float>(std::bit_cast<std::uint32_t>(999999995904.0f) + 1U)) > 1.0e12);
    __m512d r = _mm512_cvtps_pd(values);
    r = _mm512_min_pd(_mm512_set1_pd(999999995904.0), r);
    r = _mm512_max_pd(_mm512_set1_pd(-999999995904.0), r);
    const __m512d zero = _mm512_sub_pd(r, _mm512_set1_pd(1.0));
    const __m512d one = _mm512_add_pd(r, _mm512_set1_pd(1.0));
    bit0 = _mm512_maskz_mul_pd(present, zero, zero);
    bit1 = _mm512_maskz_mul_pd(present, one, one);
}

// symbolMetrics of 4 steps from the costs of their 8 positions (A at 2 k, B at
// 2 k + 1), as 16 metrics in two vectors; the stores keep the first `steps`.
inline void symbolMetricsOfFour(__m512d bit0, __m512d bit1, double* bm, int steps)
{
    // a0 a0 a1 a1 and b0 b1 b0 b1 of two steps per vector (bit 1's costs from lane 8 on).
    const __m512i aLow = _mm512_setr_epi64(0, 0, 8, 8, 2, 2, 10, 10);
    const __m512i bLow = _mm512_setr_epi64(1, 9, 1, 9, 3, 11, 3, 11);
    const __m512i aHigh = _mm512_setr_epi64(4, 4, 12, 12, 6, 6, 14, 14);
    const __m512i bHigh = _mm512_setr_epi64(5, 13, 5, 13, 7, 15, 7, 15);
    const __m512d low = _mm512_add_pd(_mm512_permutex2var_pd(bit0, aLow, bit1), _mm512_permutex2var_pd(bit0, bLow, bit1));
    const __m512d high =
        _mm512_add_pd(_mm512_permutex2var_pd(bit0, aHigh, bit1), _mm512_permutex2var_pd(bit0, bHigh, bit1));
    if (steps >= 4) {
        _mm512_storeu_pd(bm, low);
        _mm512_storeu_pd(bm + 8, high);
        return;
    }
    const auto kept = [](int n) { return static_cast<__mmask8>(n >= 2 ? 0xFF : n == 1 ? 0x0F : 0); };
    _mm512_mask_storeu_pd(bm, kept(steps), low);
    _mm512_mask_storeu_pd(bm + 8, kept(steps - 2), high);
}

// The soft branch metrics of `steps` steps straight from the coded values:
// each group of 8 steps' 16 positions takes its sent values spread under the
// group's pattern mask (an absent position holds 0), as the walk and
// runBranchMetrics would give them.
bool avx512SoftDepuncturedMetrics(Depuncturer& walk, int steps, double* bm)
{
    const float* next = nullptr;
    const float* end = nullptr;
    int phase = 0;
    if (!walk.groupsAhead(2 * steps, next, end, phase)) return false;
    const float* const first = next;
    for (int k = 0; k < steps; k += 8) {
        const int left = steps - k < 8 ? steps - k : 8;
        const std::uint32_t inGroup = left == 8 ? 0xFFFFU : (1U << (2 * left)) - 1U;
        const auto sent = static_cast<__mmask16>(walk.groupSent(phase) & inGroup);
        // The group's values spread to the sent positions in registers by the
        // phase's table, from a load of 16 (of as many as there are near the end).
        const int count = __builtin_popcount(static_cast<unsigned>(sent));
        const __m512 loaded = end - next >= 16 ? _mm512_loadu_ps(next)
                                               : _mm512_maskz_loadu_ps(static_cast<__mmask16>((1U << count) - 1U), next);
        const __m512 values = _mm512_maskz_permutexvar_ps(sent, _mm512_load_si512(walk.groupSpread(phase)), loaded);
        next += count;
        phase = walk.phaseAfterGroup(phase);
        __m512d bit0;
        __m512d bit1;
        softCosts(_mm512_castps512_ps256(values), static_cast<__mmask8>(sent), bit0, bit1);
        symbolMetricsOfFour(bit0, bit1, bm + 4 * k, left);
        softCosts(_mm512_extractf32x8_ps(values, 1), static_cast<__mmask8>(sent >> 8), bit0, bit1);
        symbolMetricsOfFour(bit0, bit1, bm + 4 * k + 16, left - 4);
    }
    walk.skip(2 * steps, static_cast<int>(next - first));
    return true;
}

// HardMetric::roundedHard in lanes, with the same operations: a minimum and a
// maximum that take the bound for NaN, truncation, and the exact fraction.
inline __m512i roundedHard(__m512 value)
{
    const __m512i one = _mm512_set1_epi32(1);
    const __mmask16 high = _mm512_cmp_ps_mask(value, _mm512_set1_ps(32767.5f), _CMP_NLT_UQ);
    const __mmask16 low = _mm512_cmp_ps_mask(value, _mm512_set1_ps(-32767.5f), _CMP_LE_OQ);
    const __m512 upTo = _mm512_min_ps(value, _mm512_set1_ps(32767.0f));
    const __m512 inside = _mm512_max_ps(upTo, _mm512_set1_ps(-32767.0f));
    const __m512i whole = _mm512_cvttps_epi32(inside);
    const __m512 fraction = _mm512_sub_ps(inside, _mm512_cvtepi32_ps(whole));
    const __mmask16 up = _mm512_cmp_ps_mask(fraction, _mm512_set1_ps(0.5f), _CMP_GE_OQ);
    const __mmask16 down = _mm512_cmp_ps_mask(fraction, _mm512_set1_ps(-0.5f), _CMP_LE_OQ);
    __m512i rounded = _mm512_mask_add_epi32(whole, up, whole, one);
    rounded = _mm512_mask_sub_epi32(rounded, down, rounded, one);
    rounded = _mm512_mask_mov_epi32(rounded, high, _mm512_set1_epi32(32767));
    return _mm512_mask_mov_epi32(rounded, low, _mm512_set1_epi32(-32767));
}

struct HardSymbolIndices {
    alignas(64) int a[2][16];
    alignas(64) int b[2][16];
};

// Lanes of the costs (bit 0 in 0 .. 15, bit 1 in 16 .. 31; A at 2 k, B at
// 2 k + 1) that make up a0 a0 a1 a1 and b0 b1 b0 b1 of steps 4 h .. 4 h + 3.
constexpr HardSymbolIndices buildHardSymbolIndices()
{
    HardSymbolIndices t{};
    for (int h = 0; h < 2; ++h) {
        for (int i = 0; i < 4; ++i) {
            const int k = 4 * h + i;
            for (int j = 0; j < 4; ++j) {
                t.a[h][4 * i + j] = (j < 2 ? 0 : 16) + 2 * k;
                t.b[h][4 * i + j] = (j % 2 == 0 ? 0 : 16) + 2 * k + 1;
            }
        }
    }
    return t;
}

constexpr HardSymbolIndices kHardSymbols = buildHardSymbolIndices();

// runBranchMetrics<HardMetric> eight steps at a time: the costs of 16
// positions, then the four sums of each step (exact in integers).
void avx512HardMetrics(const float* values, const std::int32_t* present, int steps, int* bm)
{
    const __m512i one = _mm512_set1_epi32(1);
    for (int k = 0; k < steps; k += 8) {
        const int left = steps - k < 8 ? steps - k : 8;
        const __mmask16 positions = static_cast<__mmask16>((1U << (2 * left)) - 1U);
        const __m512 v = _mm512_maskz_loadu_ps(positions, values + 2 * k);
        const __m512i p = _mm512_maskz_loadu_epi32(positions, present + 2 * k);
        const __mmask16 keep = _mm512_test_epi32_mask(p, p);
        const __m512i rounded = roundedHard(v);
        const __m512i bit0 = _mm512_maskz_mov_epi32(keep, rounded);
        const __m512i bit1 = _mm512_maskz_sub_epi32(keep, one, rounded);
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h) {
            const __m512i a = _mm512_permutex2var_epi32(bit0, _mm512_load_si512(kHardSymbols.a[h]), bit1);
            const __m512i b = _mm512_permutex2var_epi32(bit0, _mm512_load_si512(kHardSymbols.b[h]), bit1);
            const int stepsHere = left - 4 * h;
            if (stepsHere <= 0) break;
            const __mmask16 out = stepsHere >= 4 ? static_cast<__mmask16>(0xFFFF)
                                                 : static_cast<__mmask16>((1U << (4 * stepsHere)) - 1U);
            _mm512_mask_storeu_epi32(bm + 4 * k + 16 * h, out, _mm512_add_epi32(a, b));
        }
    }
}

}  // namespace

const StepRoutines avx512Routines{avx512SoftMetrics, avx512SoftSteps,  avx512HardMetrics,
                                  avx512HardSteps,   true, avx512SoftDepuncturedMetrics};

}  // namespace ZD::wlan::internal::viterbi

#include "baseband/numeric/avx512_code_end.h"

#else

namespace ZD::wlan::internal::viterbi {

const StepRoutines avx512Routines{genericSoftMetrics, genericSoftSteps, genericHardMetrics, genericHardSteps};

}  // namespace ZD::wlan::internal::viterbi

#endif
