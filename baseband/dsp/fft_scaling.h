// Division of inverse-transform output by the transform length. Each element
// is divided (not multiplied by a reciprocal).
#pragma once

namespace ZD::detail {

// An imaginary part equal to zero gives +0 and leaves the real part divided;
// otherwise a real part equal to zero gives +0 and the imaginary part is
// divided. Both quotients are formed and the choice made without a branch, so
// that the loop runs on vectors.
template <typename Complex, typename Real>
void divideByLength(Complex* y, int count, Real n)
{
    for (int i = 0; i < count; ++i) {
        const Real re = y[i].re, im = y[i].im;
        const Real qr = re / n, qi = im / n;
        const bool realOnly = im == 0;
        y[i].re = !realOnly && re == 0 ? Real(0) : qr;
        y[i].im = realOnly ? Real(0) : qi;
    }
}

}  // namespace ZD::detail
