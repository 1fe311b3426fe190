// OFDM demodulation: whole symbols cut out of a block, the cyclic prefix
// removed at a sampling offset o (0 <= o <= L) with the window rotated so that
// the early start costs no phase ramp, a forward FFT of length N, the bins in
// centred order. The field wrapper keeps the listed tones and scales them by
// sqrt(N_t) / N.
#pragma once

#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD {

namespace comm::internal::ofdm {

// General form: N_sym symbols per antenna, column r holding N_sym (N + L) rows.
// Result N x N_sym x N_r.
void demodulate(coder::internal::fft::fftw::FftPlanState& plans, const coder::array<creal32_T, 2>& samples,
                double numAntennas, double fftLength, double numSymbols, double samplingOffset, double cpLength,
                coder::array<creal32_T, 3>& out);
void demodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples, double numAntennas,
                double fftLength, double numSymbols, double samplingOffset, double cpLength,
                coder::array<creal32_T, 3>& out);
// Single-symbol form: each of C columns holds one symbol (N + L rows). Result
// N x 1 x C. The first form gathers the FFT windows (N x 1 x C) in the
// caller's `window`, so that a warm caller allocates nothing.
void demodulate(coder::internal::fft::fftw::FftPlanState& plans, const coder::array<creal32_T, 2>& samples,
                double numColumns, double fftLength, double samplingOffset, double cpLength,
                coder::array<creal32_T, 3>& window, coder::array<creal32_T, 3>& out);
void demodulate(coder::internal::fft::fftw::FftPlanState& plans, const coder::array<creal32_T, 2>& samples,
                double numColumns, double fftLength, double samplingOffset, double cpLength,
                coder::array<creal32_T, 3>& out);
// The single-symbol form with the bins left in the transform's own order (bin
// 0 first): centred bin m is bin (m + N - floor(N / 2)) mod N of it.
void demodulateInTransformOrder(coder::internal::fft::fftw::FftPlanState& plans,
                                const coder::array<creal32_T, 2>& samples, double numColumns, double fftLength,
                                double samplingOffset, double cpLength, coder::array<creal32_T, 3>& window,
                                coder::array<creal32_T, 3>& out);
void demodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples, double numColumns,
                double fftLength, double samplingOffset, double cpLength, coder::array<creal32_T, 3>& out);

}  // namespace comm::internal::ofdm

namespace wlan::internal {

// Field wrapper: the whole symbols of N_s x N_r samples at o = round(0.75 L);
// result (tone list length) x N_sym x N_r; N_t x 0 x N_r for no samples.
void ofdmDemodulate(coder::internal::fft::fftw::FftPlanState& plans, const coder::array<creal32_T, 2>& samples,
                    double fftLength, double cpLength, double numTones, const coder::array<double, 1>& toneIndices,
                    coder::array<creal32_T, 3>& out);
void ofdmDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples, double fftLength,
                    double cpLength, double numTones, const coder::array<double, 1>& toneIndices,
                    coder::array<creal32_T, 3>& out);
void ofdmDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples, double fftLength,
                    const double* cpLength, double numTones, const coder::array<double, 1>& toneIndices,
                    coder::array<creal32_T, 3>& out);

}  // namespace wlan::internal

}  // namespace ZD
