#include "baseband/rx/signalling_he/sig_52_bit_decode.h"

#include "baseband/fec/bcc/bcc_decode.h"
#include "baseband/fec/bcc/interleaver_he_deinterleave.h"
#include "baseband/rx/signalling_he/sig_check_bits.h"

namespace ZD::wlan::internal {

bool decodeSig52(const coder::array<float, 1>& coded, bool hard, signed char* bits)
{
    coder::array<signed char, 1> decoded;
    if (hard) {
        coder::array<float, 1> zeroOne;
        zeroOne.set_size(coded.numel());
        for (int i = 0; i < coded.numel(); ++i) zeroOne[i] = coded[i] > 0.0f ? 1.0f : 0.0f;
        d_wlanBCCDecode(zeroOne, decoded);
    } else {
        c_wlanBCCDecode(coded, decoded);
    }
    for (int i = 0; i < kSig52Bits; ++i) bits[i] = i < decoded.numel() ? decoded[i] : 0;
    return sigCheckFails(bits, 42, bits + 42);
}

void addDeinterleavedSig52(const float* toneValues, float* out)
{
    for (int k = 0; k < kSig52Bits; ++k) out[usigInterleaveMap[static_cast<std::size_t>(k)]] += toneValues[k];
}

}  // namespace ZD::wlan::internal
