// Systematic LDPC encoding: the parity bits of every codeword from the cached
// encoder configuration of its code.
#pragma once

#include <cstdint>
#include <vector>

#include "baseband/fec/ldpc/ldpc_encoder_config.h"
#include "baseband/fec/ldpc/ldpc_info_sums.h"
#include "baseband/fec/ldpc/ldpc_prototypes.h"
#include "baseband/numeric/coder_array.h"

namespace ZD {

// y = A * x over GF(2), A given by its column lists; y gets numRows entries (0.0 or 1.0).
void GF2MatrixMul(const coder::array<signed char, 1>& x, double numRows, const coder::array<int, 1>& rowIndices,
                  const coder::array<int, 2>& columnStarts, const coder::array<int, 2>& columnCounts,
                  coder::array<double, 1>& y);

// Solves T * z = x over GF(2) in place; T has a unit diagonal and the listed
// off-diagonal ones. shape 1 substitutes forward, any other shape backward.
void GF2Subst(coder::array<signed char, 1>& x, const coder::array<int, 1>& rowIndices,
              const coder::array<int, 2>& columnStarts, const coder::array<int, 2>& columnCounts, signed char shape);

// The encoder's work vectors (M entries each), grown to the largest code.
struct LdpcEncoderWork {
    std::vector<unsigned char> sums;     // A * x, then the partly solved vector
    std::vector<unsigned char> ordered;  // the same in the order of rowOrder
    std::vector<std::uint64_t> packed;   // the information bits of one codeword, 64 a word
    std::vector<int> payloads;           // the information bits each codeword takes
    std::vector<int> emitted;            // the coded bits each codeword gives (PPDU coding)
};

// Parity (M x C) of every column of info (K x C) under one configuration, in
// the given work vectors. Throws as ldpcEncode does.
void encodeLdpcCodewords(const coder::array<signed char, 2>& info, const ldpcEncoderConfig& config,
                         coder::array<signed char, 2>& parity, LdpcEncoderWork& work);

// Parity (M x C) of every column of info (K x C) under one configuration.
// Throws std::runtime_error for a configuration that describes no encoder and
// std::invalid_argument when info does not have K rows.
void ldpcEncode(const coder::array<signed char, 2>& info, const ldpcEncoderConfig& config,
                coder::array<signed char, 2>& parity);

}  // namespace ZD

namespace ZD::wlan::internal {

// One encoder configuration per code, derived on first use.
struct LdpcEncoderCache {
    ldpcEncoderConfig configs[kLdpcCodeCount];
    bool ldpcEncoderConfigured[kLdpcCodeCount] = {};
    // Per code, once examined (parityFormExamined): the one unpaired shift
    // of the first parity column of a dual-diagonal parity part, or -1 for a
    // parity part of another form, and its information part as the sum
    // kernels read it.
    bool parityFormExamined[kLdpcCodeCount] = {};
    int dualDiagonalShift[kLdpcCodeCount] = {};
    LdpcInfoPart infoParts[kLdpcCodeCount];
    LdpcEncoderWork work;
};

void ldpcEncodeCore_init(LdpcEncoderCache& cache);

// The encoder configuration of a code, derived on its first request. Throws
// std::runtime_error when the derivation fails; the slot then stays unbuilt.
const ldpcEncoderConfig& ldpcEncoderConfigFor(LdpcEncoderCache& cache, int codeIndex);

// Parity bits of K x C information bits (any non-zero bit counts as 1); the
// code is chosen by the rate and K. The information part's sums are taken a
// block of Z bits at a time from the prototype's shifts, the parity part
// solved with the code's encoder factors. Throws std::invalid_argument when
// (rate, K) is not one of the sixteen codes.
void ldpcEncodeCore(LdpcEncoderCache& cache, const coder::array<signed char, 2>& info, double rate,
                    coder::array<signed char, 2>& parity);

// The parity bits (M per codeword, one codeword after another) of `codewords`
// codewords of code `codeIndex` whose information bits are payloads[c] bits
// taken in turn from data (any non-zero bit counts as 1) and zeros up to K.
// Each payload must be at most K.
void ldpcEncodePayloads(LdpcEncoderCache& cache, int codeIndex, const signed char* data, const int* payloads,
                        int codewords, signed char* parity);

}  // namespace ZD::wlan::internal
