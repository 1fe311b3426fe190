#include "baseband/rx/signalling/l_sig_recover.h"

#include "baseband/fec/bcc/bcc_decode.h"
#include "baseband/fec/bcc/interleaver_bcc_deinterleave.h"
#include "baseband/rx/demod/constellation_demap.h"
#include "baseband/rx/signalling/sig_symbol_tools.h"

namespace ZD::wlan::internal {

double interpretLSIG(const coder::array<signed char, 1>& bits, double& length)
{
    // R1 R2 R3 of 6, 9, 12, 18, 24, 36, 48, 54 Mbit/s.
    static constexpr signed char kRates[8][3] = {{1, 1, 0}, {1, 1, 1}, {0, 1, 0}, {0, 1, 1},
                                                 {1, 0, 0}, {1, 0, 1}, {0, 0, 0}, {0, 0, 1}};
    double rate = 0.0;
    for (int i = 0; i < 8; ++i) {
        if (bits[0] == kRates[i][0] && bits[1] == kRates[i][1] && bits[2] == kRates[i][2]) {
            rate = i;
            break;
        }
    }
    length = bitField(bits.data(), 5, 12);
    return rate;
}

}  // namespace ZD::wlan::internal

double wlanLSIGBitRecover_mod(const coder::array<creal32_T, 1>& symbols, float noiseVar,
                              const trackingRecoveryConfig& options, coder::array<signed char, 1>& bits,
                              coder::array<bool, 1>& failed, double& length)
{
    length = 0.0;
    if (symbols.numel() == 0) {
        bits.set_size(0);
        failed.set_size(0);
        return 0.0;
    }
    const int first = symbols.numel() == 52 ? 2 : 0;
    const int count = symbols.numel() == 52 ? 48 : symbols.numel();
    const char* decision = options.DemapperDecision.data();
    // An L-SIG's 48 soft bits fit on the stack: recovering it takes nothing from the heap.
    float demappedStore[64], deinterleavedStore[64];
    coder::array<float, 1> demapped, deinterleaved;
    demapped.set(demappedStore, 64);
    deinterleaved.set(deinterleavedStore, 64);
    demapped.set_size(count);
    ZD::wlan::internal::demapBPSK(symbols.data() + first, count, noiseVar, ZD::wlan::internal::isSoftDecision(decision),
                                  demapped.data());
    ZD::wlanBCCDeinterleave(demapped, deinterleaved);
    if (decision[0] == 'h' || decision[0] == 'H') {
        for (float& v : deinterleaved) v = v > 0.0f ? 1.0f : 0.0f;
        ZD::wlanBCCDecode(deinterleaved, bits);
    } else {
        ZD::b_wlanBCCDecode(deinterleaved, bits);
    }
    int parity = 0;
    for (int i = 0; i < 17; ++i) parity += bits[i];
    failed.set_size(1);
    failed[0] = (parity % 2) != bits[17] || bits[3] != 1;
    return ZD::wlan::internal::interpretLSIG(bits, length);
}
