// Discrete Fourier transforms down the columns of an array, batched over the
// other dimensions, on plans from a plan cache state, and the two spectrum
// rotations. Forward transforms are not scaled; inverse ones are divided by
// the transform length. A plan that FFTW cannot make raises
// std::runtime_error.
#pragma once

#include "baseband/dsp/fftw_plan_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

using coder::internal::fft::fftw::FftPlanState;

// Forward transform of length trunc(nfft), zero-padded or truncated.
void fft(FftPlanState& plans, const coder::array<creal32_T, 1>& x, double nfft,
         coder::array<creal32_T, 1>& y);
// Forward transform of every column (length s1) of an s1 x s2 x s3 array.
void fft(FftPlanState& plans, const coder::array<creal32_T, 3>& x,
         coder::array<creal32_T, 3>& y);
// Forward transform of length trunc(nfft) of every column, padded or truncated.
void fft(FftPlanState& plans, const coder::array<creal_T, 2>& x, double nfft,
         coder::array<creal_T, 2>& y);

// Inverse transform of every column of an s1 x s2 x s3 array.
void b_ifft(FftPlanState& plans, const coder::array<creal_T, 3>& x,
            coder::array<creal_T, 3>& y);
// Inverse transform of a vector.
void ifft(FftPlanState& plans, const coder::array<creal_T, 1>& x,
          coder::array<creal_T, 1>& y);
// Inverse transform of the s3 columns of an s1 x 1 x s3 array (the middle
// extent is taken as 1).
void ifft(FftPlanState& plans, const coder::array<creal_T, 3>& x,
          coder::array<creal_T, 3>& y);

// Spectrum rotations of every column, in place. The forward rotation moves
// element 0 to index floor(s1/2); the inverse one undoes it.
void fftshift(coder::array<creal32_T, 3>& x);
void b_ifftshift(coder::array<creal_T, 3>& x);
void ifftshift(coder::array<double, 1>& x);
// The s3 columns of an s1 x 1 x s3 array (the middle extent is taken as 1).
void ifftshift(coder::array<creal_T, 3>& x);

}  // namespace ZD
