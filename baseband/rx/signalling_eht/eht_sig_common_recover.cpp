#include "baseband/rx/signalling_eht/eht_sig_common_recover.h"

#include "baseband/rx/signalling_eht/eht_sig_common_interpretation.h"
#include "baseband/rx/signalling_he/sig_check_bits.h"

namespace ZD {

namespace wlan::internal {

bool recoverEHTSIGCommon(EhtSigChannelReader& reader, const EhtSigLayout& layout,
                         coder::array<signed char, 3>& commonBits, coder::array<bool, 3>& failed)
{
    const bool ofdma = layout.type == wlan::type::EHTPPDUType::OFDMA;
    const bool ndp = layout.type == wlan::type::EHTPPDUType::NDP;
    const int nout = layout.commonOut;
    commonBits.set_size(nout, layout.channels, layout.subblocks);
    if (ofdma) {
        failed.set_size(layout.commonBlocks, layout.channels, layout.subblocks);
    } else {
        failed.set_size(1, layout.channels, 1);
    }
    for (int s = 0; s < layout.subblocks; ++s) {
        for (int c = 0; c < layout.channels; ++c) {
            const coder::array<signed char, 1>& w = reader.bits(s, c);
            if (ndp) {
                failed[c] = sigBlockFails(w, 0, 16);
            } else if (ofdma) {
                const int l1 = layout.firstBlockBits();
                failed[layout.commonBlocks * (c + layout.channels * s)] = sigBlockFails(w, 0, l1);
                if (layout.commonBlocks == 2) {
                    failed[1 + 2 * (c + layout.channels * s)] = sigBlockFails(w, l1 + 10, 9 * layout.n2);
                }
            } else {
                // The first user field shares the common encoding block.
                failed[c] = sigBlockFails(w, 0, 42);
            }
            signed char* out = commonBits.data() + nout * (c + layout.channels * s);
            for (int i = 0; i < nout; ++i) out[i] = i < w.numel() ? w[i] : 0;
        }
    }
    bool any = false, all = true;
    for (bool f : failed) {
        any = any || f;
        all = all && f;
    }
    return ofdma ? !any : !all;
}

}  // namespace wlan::internal

void wlanEHTSIGCommonBitRecover(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols,
                                float noiseVar, wlanEHTRecoveryConfig& cfg, coder::array<signed char, 3>& commonBits,
                                coder::array<bool, 3>& failed)
{
    const wlan::internal::EhtSigLayout layout = wlan::internal::ehtSIGLayout(cfg, symbols.size(0));
    wlan::internal::EhtSigChannelReader reader(instance, symbols, noiseVar, layout, cfg.EHTSIGMCS);
    if (wlan::internal::recoverEHTSIGCommon(reader, layout, commonBits, failed)) {
        wlan::internal::interpretEHTSIGCommonBits(instance, commonBits, failed, cfg);
    }
}

}  // namespace ZD
