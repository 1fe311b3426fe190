// Post-FEC padding of the HE and EHT data fields: the last mSTBC symbols, which
// carry fewer coded bits than a full symbol, are filled up with pad bits after
// encoding; the pad bits come from a user-defined list repeated, from a
// generator reseeded on every call, or from the global random stream.
#pragma once

#include <span>

#include "baseband/dsp/random_numbers.h"
#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

// The padding generator an engine keeps (one for HE, one for EHT).
struct PostFecPaddingGenerator {
    PostFecPaddingGenerator() = default;
    // `current` points into the object itself.
    PostFecPaddingGenerator(const PostFecPaddingGenerator&) = delete;
    PostFecPaddingGenerator& operator=(const PostFecPaddingGenerator&) = delete;

    ZD::coder::internal::mt19937ar* current = nullptr;
    ZD::coder::internal::mt19937ar generator;
    bool created = false;
};

// Sizes the generator's state to 625 words; clears its created flag.
void randomPostFECPadding_emx_init(PostFecPaddingGenerator& g);
void randomPostFECPadding_init(PostFecPaddingGenerator& g);

// Pad bits [trunc(npad) x trunc(mSTBC)], column by column: with the source
// "mt19937ar with seed" from the generator reseeded with `seed` (0 counts as
// 5489), with any other source from the global stream; bit = floor(2u).
void randomPostFECPadding(PostFecPaddingGenerator& g, ZD::RandomNumberState& globalStream,
                          double npad, double mSTBC, const coder::array<char, 2>& source, double seed,
                          coder::array<signed char, 2>& padBits);

// Pad bits of the "User-defined" source: bit j is list[j mod list length].
// Throws std::invalid_argument for an empty list when pad bits are needed.
void userDefinedPostFECPadding(std::span<const signed char> list, double npad, double mSTBC,
                               coder::array<signed char, 2>& padBits);

// The coded bits with the pad bits of column k behind the coded bits of the
// k-th of the last mSTBC symbols. The head is trunc(Nfull (Nsym - mSTBC))
// bits, Nfull being NDBPS / R for exactly "BCC" and NCBPS otherwise.
void postFECPadding(const coder::array<signed char, 1>& coded, const coder::array<signed char, 2>& padBits,
                    double nsym, double mSTBC, double rate, double ncbps, double ndbps,
                    const coder::array<char, 2>& coding, coder::array<signed char, 1>& out);

// The same with the coded bits padded where they lie (the array grows by the
// pad bits; each last symbol moves up by the pad bits before it).
void postFECPadding(coder::array<signed char, 1>& coded, const coder::array<signed char, 2>& padBits,
                    double nsym, double mSTBC, double rate, double ncbps, double ndbps,
                    const coder::array<char, 2>& coding);

}  // namespace ZD::wlan::internal
