/*
 * Decodes a 52-bit signalling field and tests its check bits, and deinterleaves the tone values
 * that lead up to it.
 */
#include "baseband/rx/signalling_he/sig_52_bit_decode.h"

#include "baseband/fec/bcc/bcc_decode.h"
#include "baseband/fec/bcc/interleaver_he_deinterleave.h"
#include "baseband/rx/signalling_he/sig_check_bits.h"

namespace ZD::wlan::internal {

bool decodeSig52(const coder::array<float, 1>& coded, bool hard, signed char* bits)
{
    const std::span<signed char> field(bits, kSig52Bits);
    if (hard) {
        coder::array<float, 1> zeroOne;
        zeroOne.set_size(coded.numel());
        // The hard metric takes bits as 0 or 1, so the sign is turned into a decision first; a
        // value of exactly 0 becomes 0.
        for (int i = 0; i < coded.numel(); ++i) zeroOne[i] = coded[i] > 0.0f ? 1.0f : 0.0f;
        bccDecodeHalfRate(ViterbiMetric::hard, {zeroOne.data(), static_cast<std::size_t>(zeroOne.numel())}, 30.0,
                          field);
    } else {
        bccDecodeHalfRate(ViterbiMetric::soft, {coded.data(), static_cast<std::size_t>(coded.numel())}, 30.0, field);
    }
    return sigCheckFails(bits, 42, bits + 42);
}

void addDeinterleavedSig52(const float* toneValues, float* out)
{
    // Values are added, so repeated symbols can be summed into one out, which the caller must
    // clear beforehand.
    for (int k = 0; k < kSig52Bits; ++k) out[usigInterleaveMap[static_cast<std::size_t>(k)]] += toneValues[k];
}

}  // namespace ZD::wlan::internal
