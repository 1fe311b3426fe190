// Uniform random numbers from MT19937 with 53-bit resolution: the default
// stream an engine keeps (RandomNumberState), and generator objects that their
// users seed themselves.
#pragma once

#include <cstdint>

#include "baseband/numeric/coder_array.h"

namespace ZD::coder::internal {

// Words 0..623 are the MT19937 state vector, word 624 the count of words of
// the current block already used.
inline constexpr int kMtStateWords = 625;

class mt19937ar {
public:
    std::uint32_t seed = 0;
    coder::array<std::uint32_t, 1> state;

    // Sizes `state` and fills it from `seed` by the published single-integer
    // seeding; the first draw then regenerates the block.
    void seedState();
    // One uniform draw in (0, 1).
    double genrandu();
};

class RandStream {
public:
    mt19937ar* generator = nullptr;  // points at generatorStorage once seeded
    mt19937ar generatorStorage;
};

namespace randfun {
// One uniform draw in (0, 1) from a 625-word state, which it advances.
double eml_rand_mt19937ar(coder::array<std::uint32_t, 1>& state);
}  // namespace randfun

namespace mt19937ar_detail {
// One tempered 32-bit output of a 625-word state.
std::uint32_t nextWord(std::uint32_t* state);
// The next `count` outputs into `out`, as `count` calls of nextWord give them.
void nextWords(std::uint32_t* state, std::uint32_t* out, int count);
}  // namespace mt19937ar_detail

}  // namespace ZD::coder::internal

// The generator selector value for the Mersenne Twister.
inline constexpr std::int32_t kRandGeneratorMt19937ar = 7;

namespace ZD {

// The random-number states of one engine; only the Mersenne Twister is ever
// drawn from.
struct RandomNumberState {
    std::int32_t randGenerator = 0;
    std::uint32_t mcg16807State = 0;
    std::uint32_t shr3congState[2] = {0, 0};
    coder::array<std::uint32_t, 1> mtState;
};

// One draw from the state's stream.
double b_rand(RandomNumberState& rng);
// out becomes trunc(rows) x trunc(cols), filled in column-major order.
void b_rand(RandomNumberState& rng, double rows, double cols, coder::array<double, 2>& out);
// floor(4u) + 1 for one draw u: one of 1, 2, 3, 4.
double randi(RandomNumberState& rng);

// Initialisers, in the order an engine calls them: the Mersenne Twister's
// storage, then the generator selector and each generator's starting state.
void sizeMersenneTwisterState(RandomNumberState& rng);
void selectMersenneTwister(RandomNumberState& rng);
void startMcg16807(RandomNumberState& rng);
void startShr3cong(RandomNumberState& rng);
void startMersenneTwister(RandomNumberState& rng);

}  // namespace ZD
