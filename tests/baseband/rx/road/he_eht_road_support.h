// The receive road's options for an HE or EHT test packet, and the packet on
// an almost quiet air (a faint deterministic noise, the packet at an int16
// scale after `lead` samples).
#pragma once

#include "baseband/rx/road/rx_decoding_parameters.h"
#include "tests/baseband/rx/signalling/he_eht_packets.h"

namespace he_eht_road {

inline RxDecodingParameters roadOptions(int mhz)
{
    RxDecodingParameters p;
    p.cbw = static_cast<std::uint16_t>(mhz);
    p.samplingRate = mhz * 1e6;
    p.resampleRatio = 1.0;
    p.int16ScaledInput = 1;
    p.rxSensitivity = 10.0F;
    p.formatDetectionThreshold = 1e6F;
    p.trackingConfig = sig_test::options();
    return p;
}

inline coder::array<creal32_T, 2> quietAir(const sig_test::Samples& wave, std::size_t lead)
{
    coder::array<creal32_T, 2> x;
    x.set_size(static_cast<int>(lead + wave.size() + 2000), 1);
    unsigned state = 1;
    for (int n = 0; n < x.numel(); ++n) {
        state = state * 1664525u + 1013904223u;
        const float noise = static_cast<float>(static_cast<int>(state >> 24) - 128) / 128.0F;
        x[n] = {noise, -noise};
        const std::size_t k = static_cast<std::size_t>(n) - lead;
        if (static_cast<std::size_t>(n) >= lead && k < wave.size()) {
            x[n].re += 8000.0F * wave[k].re;
            x[n].im += 8000.0F * wave[k].im;
        }
    }
    return x;
}

}  // namespace he_eht_road
