// LDPC coding of one user's data field: codewords cut from the data bits with
// their shortening, puncturing and repetition (parameters from the LDPC PPDU
// parameter routines), and the reverse on receive.
#pragma once

#include <string_view>

#include "baseband/fec/ldpc/ldpc_codec_cache.h"
#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

// Encodes the data-field bits into exactly trunc(availableBits) coded bits.
// Throws std::invalid_argument when the parameters break the coding contract
// (per-codeword lengths that are negative or not whole, payload + shortening
// differing between codewords or from the code's information length, fewer
// data bits than the payloads, emitted lengths not adding up to availableBits).
void wlanLDPCEncode(LdpcCodecCache& cache, const coder::array<signed char, 1>& dataBits,
                    const coder::array<double, 2>& payloadBits, double rate, double numCodewords,
                    double codewordLength, const coder::array<double, 2>& shorteningBits,
                    const coder::array<double, 2>& puncturedBits, const coder::array<double, 2>& repeatedBits,
                    double availableBits, coder::array<signed char, 1>& codedBits);

// Decodes one user's soft bits (LLRs, positive favouring 0, in the order the
// encoder emitted the coded bits) into sum(payloadBits) data-field bits.
// method: "bp", "layered-bp", "norm-min-sum", "offset-min-sum" (or a unique
// beginning); minSumParameter: the scaling factor or the offset of the min-sum
// decoders; termination: "early" or "max". Throws std::invalid_argument for an
// unknown method, an unknown code or parameters that break the contract
// (including fewer soft bits than the codewords take).
void wlanLDPCDecode(LdpcCodecCache& cache, const float* softBits, int softBitCount,
                    const coder::array<double, 2>& payloadBits, double rate, double numCodewords,
                    double codewordLength, const coder::array<double, 2>& shorteningBits,
                    const coder::array<double, 2>& puncturedBits, const coder::array<double, 2>& repeatedBits,
                    std::string_view method, double minSumParameter, double maxIterations,
                    std::string_view termination, coder::array<signed char, 1>& decodedBits);

// HE and EHT form.
void wlanLDPCDecode(LdpcCodecCache& cache, const coder::array<float, 1>& softBits,
                    const coder::array<double, 2>& payloadBits, double rate, double numCodewords,
                    double codewordLength, const coder::array<double, 2>& shorteningBits,
                    const coder::array<double, 2>& puncturedBits, const coder::array<double, 2>& repeatedBits,
                    const coder::array<char, 2>& method, double minSumParameter, double maxIterations,
                    const coder::array<char, 2>& termination, coder::array<signed char, 1>& decodedBits);
// HT form.
void wlanLDPCDecode(LdpcCodecCache& cache, const coder::array<float, 1>& softBits,
                    const coder::array<double, 2>& payloadBits, double rate, double numCodewords,
                    double codewordLength, const coder::array<double, 2>& shorteningBits,
                    const coder::array<double, 2>& puncturedBits, const coder::array<double, 2>& repeatedBits,
                    const coder::array<char, 2>& method, double minSumParameter, double maxIterations,
                    const char* termination, coder::array<signed char, 1>& decodedBits);
// VHT form: the soft bits are a matrix read column-major as one vector.
void wlanLDPCDecode(LdpcCodecCache& cache, const coder::array<float, 2>& softBits,
                    const coder::array<double, 2>& payloadBits, double rate, double numCodewords,
                    double codewordLength, const coder::array<double, 2>& shorteningBits,
                    const coder::array<double, 2>& puncturedBits, const coder::array<double, 2>& repeatedBits,
                    const coder::array<char, 2>& method, double minSumParameter, double maxIterations,
                    const char* termination, coder::array<signed char, 1>& decodedBits);

}  // namespace ZD::wlan::internal
