// Division of inverse-transform output by the transform length. Each element
// is divided (not multiplied by a reciprocal); a part that compares equal to
// zero comes out as +0 so that no -0 survives the scaling.
#pragma once

namespace ZD::detail {

template <typename Complex, typename Real>
void divideByLength(Complex* y, int count, Real n)
{
    for (int i = 0; i < count; ++i) {
        if (y[i].im == 0) {
            y[i].re = y[i].re / n;
            y[i].im = 0;
        } else {
            y[i].im = y[i].im / n;
            y[i].re = y[i].re == 0 ? Real(0) : y[i].re / n;
        }
    }
}

}  // namespace ZD::detail
