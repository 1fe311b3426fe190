/*
 * Runs MT19937 over a flat array of 625 words, the last of which counts the words already used, so
 * the array alone carries a stream from call to call. Scalar, matrix and integer draws all go
 * through one uniform conversion, which takes tempered words and has the block regenerated when it
 * runs out. A state must be sized and seeded before the first draw, because the drawing functions
 * do not check it.
 */
#include "baseband/dsp/random_numbers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ZD::coder::internal {

namespace {

constexpr int kN = 624;
constexpr int kM = 397;
constexpr std::uint32_t kMatrixA = 0x9908B0DFu;
constexpr std::uint32_t kUpperMask = 0x80000000u;
constexpr std::uint32_t kLowerMask = 0x7FFFFFFFu;

// The count is set to 624, meaning a used-up block, so the seed words themselves are never output:
// the first draw regenerates them.
constexpr void seedWords(std::uint32_t* state, std::uint32_t seed)
{
    state[0] = seed;
    for (int k = 1; k < kN; ++k) {
        state[k] = 1812433253u * (state[k - 1] ^ (state[k - 1] >> 30)) +
                   static_cast<std::uint32_t>(k);
    }
    state[kN] = kN;
}

constexpr std::array<std::uint32_t, kMtStateWords> defaultState()
{
    std::array<std::uint32_t, kMtStateWords> s{};
    seedWords(s.data(), 5489u);
    return s;
}

// The state MT19937 reaches when seeded with 5489.
constexpr std::array<std::uint32_t, kMtStateWords> kDefaultMtState = defaultState();

// Works in place and in ascending order. From kk = 227 on, the index kk + 397 wraps to words this
// pass has already replaced, as the recurrence requires, so the loop must not be reordered.
void regenerate(std::uint32_t* mt)
{
    for (int kk = 0; kk < kN; ++kk) {
        const std::uint32_t y = (mt[kk] & kUpperMask) | (mt[(kk + 1) % kN] & kLowerMask);
        mt[kk] = mt[(kk + kM) % kN] ^ (y >> 1) ^ ((y & 1u) != 0 ? kMatrixA : 0u);
    }
}

// Joins 27 high bits and 26 high bits into a 53-bit integer and scales it by 2^-53; a = 2^26 with
// b = 0 gives 0.5. A pair of zeros is drawn again, which keeps 0 out, and the largest result is 1
// - 2^-53. A draw therefore uses two words, or more after a rejection.
double uniformFrom(std::uint32_t* state)
{
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    do {
        a = mt19937ar_detail::nextWord(state) >> 5;
        b = mt19937ar_detail::nextWord(state) >> 6;
    } while (a == 0 && b == 0);
    return (static_cast<double>(a) * 67108864.0 + static_cast<double>(b)) *
           1.1102230246251565e-16;
}

}  // namespace

namespace {

std::uint32_t tempered(std::uint32_t y)
{
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

}  // namespace

namespace mt19937ar_detail {
std::uint32_t nextWord(std::uint32_t* state)
{
    // k is the 1-based position of the next word. With 624 words used it becomes 625, so the block
    // is regenerated and word 0 is returned.
    std::uint32_t k = state[kN] + 1;
    if (k >= kMtStateWords) {
        regenerate(state);
        k = 1;
    }
    state[kN] = k;
    return tempered(state[k - 1]);
}

void nextWords(std::uint32_t* state, std::uint32_t* out, int count)
{
    // The words left in the block, then whole blocks, each regenerated once.
    while (count > 0) {
        std::uint32_t used = state[kN];
        if (used >= static_cast<std::uint32_t>(kN)) {
            regenerate(state);
            used = 0;
        }
        // With 600 words used and count = 100, this pass takes 24 words and the next takes 76 from
        // a new block.
        const int take = std::min(count, kN - static_cast<int>(used));
        for (int i = 0; i < take; ++i) out[i] = tempered(state[used + static_cast<std::uint32_t>(i)]);
        state[kN] = used + static_cast<std::uint32_t>(take);
        out += take;
        count -= take;
    }
}
}  // namespace mt19937ar_detail

void mt19937ar::seedState()
{
    state.set_size(kMtStateWords);
    seedWords(state.data(), seed);
}

double mt19937ar::genrandu() { return uniformFrom(state.data()); }

namespace randfun {
double eml_rand_mt19937ar(coder::array<std::uint32_t, 1>& state)
{
    return uniformFrom(state.data());
}
}  // namespace randfun

}  // namespace ZD::coder::internal

namespace ZD {

double b_rand(RandomNumberState& rng)
{
    return coder::internal::randfun::eml_rand_mt19937ar(rng.mtState);
}

void b_rand(RandomNumberState& rng, double rows, double cols, coder::array<double, 2>& out)
{
    const int r = static_cast<int>(rows);
    const int c = static_cast<int>(cols);
    out.set_size(r, c);
    const int n = r * c;
    for (int i = 0; i < n; ++i) out[i] = b_rand(rng);
}

// Since u stays below 1, floor(4u) is at most 3.
double randi(RandomNumberState& rng) { return std::floor(4.0 * b_rand(rng)) + 1.0; }

void sizeMersenneTwisterState(RandomNumberState& rng)
{
    rng.mtState.set_size(coder::internal::kMtStateWords);
}

// Copies the block computed at compile time, so each call restarts the same default stream.
void startMersenneTwister(RandomNumberState& rng)
{
    rng.mtState.set_size(coder::internal::kMtStateWords);
    const auto& init = coder::internal::kDefaultMtState;
    for (int i = 0; i < coder::internal::kMtStateWords; ++i) rng.mtState[i] = init[i];
}

void selectMersenneTwister(RandomNumberState& rng) { rng.randGenerator = kRandGeneratorMt19937ar; }

void startMcg16807(RandomNumberState& rng) { rng.mcg16807State = 1144108930u; }

void startShr3cong(RandomNumberState& rng)
{
    rng.shr3congState[0] = 362436069u;
    rng.shr3congState[1] = 521288629u;
}

}  // namespace ZD
