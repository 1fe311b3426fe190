// The scaling of modulated OFDM symbols of an even length n, in an AVX2
// form two samples a step and an AVX-512 form four: every part divided by n
// (times 1/n when n is a power of two), the odd samples negated, zeros made
// +0, then, with a gain, every part times it; each lane does the generic
// form's operations in its order, so the results are the same to the bit.
#pragma once

#include <cstddef>

#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// `count` symbols of n samples, symbol m from s + m * stride. `factor` is 1/n
// (multiplied) when `multiply`, else n (divided by); n a multiple of 4 for
// the AVX-512 form, even for the AVX2 form.
void scaleEvenSymbolsAvx2(creal_T* s, int n, int count, std::ptrdiff_t stride, double factor, bool multiply,
                          const double* gain);
void scaleEvenSymbolsAvx512(creal_T* s, int n, int count, std::ptrdiff_t stride, double factor, bool multiply,
                            const double* gain);

}  // namespace ZD::wlan::internal
