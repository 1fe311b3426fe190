#include "baseband/rx/signalling_eht/u_sig_recover.h"

#include <algorithm>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/rx/demod/constellation_demap.h"
#include "baseband/rx/signalling/sig_symbol_tools.h"
#include "baseband/rx/signalling_he/sig_52_bit_decode.h"

namespace ZD::wlan::internal {

void ehtMergeUSIGSubchannels(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                             const coder::array<char, 2>& bandwidth, coder::array<creal32_T, 3>& mergedSymbols,
                             coder::array<creal32_T, 3>& mergedEstimate)
{
    UsigRecoveryWork w;
    ehtMergeUSIGSubchannels(w, symbols, estimate, bandwidth, mergedSymbols, mergedEstimate);
}

void ehtMergeUSIGSubchannels(UsigRecoveryWork& w, const coder::array<creal32_T, 3>& symbols,
                             const coder::array<creal32_T, 3>& estimate, const coder::array<char, 2>& bandwidth,
                             coder::array<creal32_T, 3>& mergedSymbols, coder::array<creal32_T, 3>& mergedEstimate)
{
    double n = 1.0;
    cbw2nfft(bandwidth, n);
    const int subchannels = static_cast<int>(n);
    const int subblocks = (subchannels + 3) / 4;
    const int perSubblock = std::min(subchannels, 4);
    const int rows = symbols.size(0), nsym = symbols.size(1), nr = symbols.size(2);
    if (subblocks == 1 && estimate.size(2) == nr) {
        // One subblock: its merge is the whole result.
        b_mergeSubchannels(symbols, estimate, perSubblock, mergedSymbols, mergedEstimate);
        return;
    }
    const int tones = rows / subchannels;
    const int blockRows = rows / subblocks;
    mergedSymbols.set_size(tones * subblocks, nsym, nr * perSubblock);
    mergedEstimate.set_size(tones * subblocks, estimate.size(1), nr * perSubblock);
    coder::array<creal32_T, 3>& blockSymbols = w.blockSymbols;
    coder::array<creal32_T, 3>& blockEstimate = w.blockEstimate;
    coder::array<creal32_T, 3>& outSymbols = w.outSymbols;
    coder::array<creal32_T, 3>& outEstimate = w.outEstimate;
    auto cut = [blockRows](const coder::array<creal32_T, 3>& in, int b, coder::array<creal32_T, 3>& out) {
        out.set_size(blockRows, in.size(1), in.size(2));
        for (int c = 0; c < in.size(1) * in.size(2); ++c) {
            for (int i = 0; i < blockRows; ++i) out[i + blockRows * c] = in[b * blockRows + i + in.size(0) * c];
        }
    };
    auto place = [tones](const coder::array<creal32_T, 3>& in, int b, coder::array<creal32_T, 3>& out) {
        for (int c = 0; c < in.size(1) * in.size(2); ++c) {
            for (int i = 0; i < tones; ++i) out[b * tones + i + out.size(0) * c] = in[i + tones * c];
        }
    };
    for (int b = 0; b < subblocks; ++b) {
        cut(symbols, b, blockSymbols);
        cut(estimate, b, blockEstimate);
        b_mergeSubchannels(blockSymbols, blockEstimate, perSubblock, outSymbols, outEstimate);
        place(outSymbols, b, mergedSymbols);
        place(outEstimate, b, mergedEstimate);
    }
}

}  // namespace ZD::wlan::internal

void ehtUSIGBitRecover_mod(const coder::array<creal32_T, 3>& symbols, float noiseVar,
                           const trackingRecoveryConfig& options, coder::array<signed char, 2>& bits,
                           coder::array<bool, 2>& failed)
{
    ZD::wlan::internal::UsigRecoveryWork w;
    ehtUSIGBitRecover_mod(w, symbols, noiseVar, options, bits, failed);
}

void ehtUSIGBitRecover_mod(ZD::wlan::internal::UsigRecoveryWork& w, const coder::array<creal32_T, 3>& symbols,
                           float noiseVar, const trackingRecoveryConfig& options, coder::array<signed char, 2>& bits,
                           coder::array<bool, 2>& failed)
{
    using namespace ZD::wlan::internal;
    const int rows = symbols.size(0);
    const int columns = symbols.size(1) * symbols.size(2);
    const int subblocks = rows / kSig52Bits;
    const char first = options.DemapperDecision[0];
    const bool hard = first == 'h' || first == 'H';
    bits.set_size(kSig52Bits, subblocks);
    failed.set_size(1, subblocks);
    coder::array<float, 1>& coded = w.coded;
    coded.set_size(kSig52Bits * columns);
    float tone[kSig52Bits];
    creal32_T y[kSig52Bits];
    for (int b = 0; b < subblocks; ++b) {
        for (float& v : coded) v = 0.0f;
        for (int s = 0; s < columns; ++s) {
            for (int k = 0; k < kSig52Bits; ++k) y[k] = symbols[kSig52Bits * b + k + rows * s];
            demapBPSK(y, kSig52Bits, noiseVar, !hard, tone);
            if (hard) {
                // Hard decisions 1/0 as signed values for the decoder's 0/1 test.
                for (float& v : tone) v = v > 0.0f ? 1.0f : -1.0f;
            }
            addDeinterleavedSig52(tone, coded.data() + kSig52Bits * s);
        }
        failed[b] = decodeSig52(coded, hard, bits.data() + kSig52Bits * b);
    }
}
