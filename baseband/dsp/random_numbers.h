// Uniform random numbers from MT19937 with 53-bit resolution: the engine's own
// default stream, and generator objects that their users seed themselves.
#pragma once

#include <cstdint>

#include "baseband/numeric/coder_array.h"

class ZuvevuriruZedudored;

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
}  // namespace mt19937ar_detail

}  // namespace ZD::coder::internal

namespace ZD {

// One draw from the engine's stream.
double b_rand(ZuvevuriruZedudored* inst);
// out becomes trunc(rows) x trunc(cols), filled in column-major order.
void b_rand(ZuvevuriruZedudored* inst, double rows, double cols, coder::array<double, 2>& out);
// floor(4u) + 1 for one draw u: one of 1, 2, 3, 4.
double randi(ZuvevuriruZedudored* inst);

}  // namespace ZD

// Engine initialisers of the random-number state.
void eml_rand_mt19937ar_stateful_emx_init(ZuvevuriruZedudored* inst);
void eml_rand_mt19937ar_stateful_init(ZuvevuriruZedudored* inst);
void eml_rand_init(ZuvevuriruZedudored* inst);
void eml_rand_mcg16807_stateful_init(ZuvevuriruZedudored* inst);
void eml_rand_shr3cong_stateful_init(ZuvevuriruZedudored* inst);
