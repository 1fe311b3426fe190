// Shared steps of the legacy training fields (L-STF, L-LTF and the L-LTF
// timing references): the 64-subcarrier pattern on every 20 MHz subchannel,
// and one modulated symbol read cyclically into the field's samples.
#pragma once

#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

#include <cstddef>
#include <type_traits>

namespace ZD::wlan::internal {

// The 64 values of `pattern` (subcarriers -32 .. 31) on each of `subchannels`
// subchannels, lowest first.
template <typename T, typename Pattern>
void repeatPerSubchannel(const Pattern& pattern, int subchannels, coder::array<T, 1>& symbol)
{
    symbol.set_size(64 * subchannels);
    for (int s = 0; s < subchannels; ++s) {
        for (int i = 0; i < 64; ++i) {
            const auto v = pattern[static_cast<std::size_t>(i)];
            if constexpr (std::is_same_v<T, creal_T> && !std::is_same_v<decltype(v), const creal_T>) {
                symbol[64 * s + i] = {static_cast<double>(v), 0.0};
            } else {
                symbol[64 * s + i] = v;
            }
        }
    }
}

// Modulates the [N x 1 x chains] grid `mapped` once without a prefix, at
// `osf` times the rate (the grid scaled by osf between floor(N (osf - 1) / 2)
// zero rows at each edge, an osf N point transform), and writes per chain
// `gain` times `fieldLength` samples read cyclically from the symbol, starting
// at sample `firstSample`.
void modulateCyclicField(coder::internal::fft::fftw::FftPlanState& plans, const coder::array<creal_T, 3>& mapped,
                         double osf, double gain, int firstSample, int fieldLength, coder::array<creal_T, 2>& y);

// The same cyclic field at any rate f times the nominal one (f > 0), where an
// f N point transform does not exist: the band-limited symbol evaluated at
// the sample times themselves. Per chain `gain` times `fieldLength` samples,
// sample n at n / f nominal samples after nominal sample `firstSample` of the
// symbol; subcarriers at or beyond the band edge of the rate (|k| >= f N / 2)
// are left out. For a whole, even f N it equals modulateCyclicField to
// rounding.
void sampleCyclicField(const coder::array<creal_T, 3>& mapped, double f, double gain, double firstSample,
                       int fieldLength, coder::array<creal_T, 2>& y);

}  // namespace ZD::wlan::internal
