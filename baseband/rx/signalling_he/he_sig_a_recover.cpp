#include "baseband/rx/signalling_he/he_sig_a_recover.h"

#include <algorithm>

#include "baseband/rx/signalling_he/sig_52_bit_decode.h"

namespace ZD {

namespace {

using wlan::internal::kSig52Bits;

void recover(const creal32_T* symbols, int rows, int columns, float noiseVar, coder::array<signed char, 1>& bits,
             coder::array<bool, 1>& failed)
{
    if (rows == 0) {
        bits.set_size(0);
        failed.set_size(0);
        return;
    }
    const float scale = -4.0f / std::max(noiseVar, 1e-10f);
    const bool extendedRange = columns == 4;
    const int codedBlocks = extendedRange ? 2 : columns;
    // Two coded blocks on the stack (every HE-SIG-A); more move to the heap.
    float stackBlocks[2 * kSig52Bits];
    coder::array<float, 1> coded;
    coded.set(stackBlocks, 2 * kSig52Bits);
    coded.set_size(kSig52Bits * codedBlocks);
    for (float& v : coded) v = 0.0f;
    float tone[kSig52Bits];
    const int usedRows = std::min(rows, kSig52Bits);
    for (int s = 0; s < columns; ++s) {
        const creal32_T* y = symbols + static_cast<std::ptrdiff_t>(rows) * s;
        // The repetition of HE-SIG-A1 rides on the quadrature axis: Re(-j y) = Im(y).
        const bool quadrature = extendedRange && s == 1;
        for (int k = 0; k < kSig52Bits; ++k) tone[k] = k < usedRows ? scale * (quadrature ? y[k].im : y[k].re) : 0.0f;
        float* block = coded.data() + kSig52Bits * (extendedRange ? s / 2 : s);
        if (extendedRange && s % 2 == 1) {
            for (int k = 0; k < kSig52Bits; ++k) block[k] += tone[k];
        } else {
            wlan::internal::addDeinterleavedSig52(tone, block);
        }
    }
    bits.set_size(kSig52Bits);
    failed.set_size(1);
    failed[0] = wlan::internal::decodeSig52(coded, false, bits.data());
}

}  // namespace

void wlanHESIGABitRecover(const coder::array<creal32_T, 2>& symbols, float noiseVar, coder::array<signed char, 1>& bits,
                          coder::array<bool, 1>& failed)
{
    recover(symbols.data(), symbols.size(0), symbols.size(1), noiseVar, bits, failed);
}

void b_wlanHESIGABitRecover(const coder::array<creal32_T, 3>& symbols, float noiseVar,
                            coder::array<signed char, 1>& bits, coder::array<bool, 1>& failed)
{
    recover(symbols.data(), symbols.size(0), symbols.size(1) * symbols.size(2), noiseVar, bits, failed);
}

}  // namespace ZD
