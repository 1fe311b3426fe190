// The LDPC coding routines in their engine-taking forms: each hands the
// engine's LDPC codec state to the routine of baseband/fec/ldpc/ that does the
// work, and behaves as that routine.
#pragma once

#include "baseband/fec/ldpc/ldpc_codec_cache.h"
#include "baseband/fec/ldpc/ldpc_ppdu_coding.h"
#include "baseband/numeric/coder_array.h"

class ZuvevuriruZedudored;

namespace ZD::wlan::internal {

void ldpcEncodeCore_init(ZuvevuriruZedudored* inst);
void ldpcDecoderConfiguation_init(ZuvevuriruZedudored* inst);

void ldpcEncodeCore(ZuvevuriruZedudored* inst, const coder::array<signed char, 2>& info, double rate,
                    coder::array<signed char, 2>& parity);
void ldpcDecoderConfiguation(ZuvevuriruZedudored* inst, double rate, double codewordLength,
                             const coder::array<char, 2>& method, ldpcDecoderConfig& out);

void wlanLDPCEncode(ZuvevuriruZedudored* inst, const coder::array<signed char, 1>& dataBits,
                    const coder::array<double, 2>& payloadBits, double rate, double numCodewords,
                    double codewordLength, const coder::array<double, 2>& shorteningBits,
                    const coder::array<double, 2>& puncturedBits, const coder::array<double, 2>& repeatedBits,
                    double availableBits, coder::array<signed char, 1>& codedBits);
void wlanLDPCDecode(ZuvevuriruZedudored* inst, const coder::array<float, 1>& softBits,
                    const coder::array<double, 2>& payloadBits, double rate, double numCodewords,
                    double codewordLength, const coder::array<double, 2>& shorteningBits,
                    const coder::array<double, 2>& puncturedBits, const coder::array<double, 2>& repeatedBits,
                    const coder::array<char, 2>& method, double minSumParameter, double maxIterations,
                    const coder::array<char, 2>& termination, coder::array<signed char, 1>& decodedBits);
void wlanLDPCDecode(ZuvevuriruZedudored* inst, const coder::array<float, 1>& softBits,
                    const coder::array<double, 2>& payloadBits, double rate, double numCodewords,
                    double codewordLength, const coder::array<double, 2>& shorteningBits,
                    const coder::array<double, 2>& puncturedBits, const coder::array<double, 2>& repeatedBits,
                    const coder::array<char, 2>& method, double minSumParameter, double maxIterations,
                    const char* termination, coder::array<signed char, 1>& decodedBits);
void wlanLDPCDecode(ZuvevuriruZedudored* inst, const coder::array<float, 2>& softBits,
                    const coder::array<double, 2>& payloadBits, double rate, double numCodewords,
                    double codewordLength, const coder::array<double, 2>& shorteningBits,
                    const coder::array<double, 2>& puncturedBits, const coder::array<double, 2>& repeatedBits,
                    const coder::array<char, 2>& method, double minSumParameter, double maxIterations,
                    const char* termination, coder::array<signed char, 1>& decodedBits);

}  // namespace ZD::wlan::internal
