#include "baseband/tx/waveform/iq_imbalance.h"

#include "baseband/numeric/array_functions.h"
#include "baseband/numeric/scalar_math.h"

namespace {

double power(double base, double exponent) { return rt_powd_snf(base, exponent); }
float power(float base, float exponent) { return rt_powf_snf(base, exponent); }

template <typename T>
struct Precision;
template <>
struct Precision<double> {
    using Complex = creal_T;
    static constexpr double halfPi = 1.5707963267948966;
};
template <>
struct Precision<float> {
    using Complex = creal32_T;
    static constexpr float halfPi = 1.5707964F;
};

// One pass, each precision on its own: y = (gQ Q) rQ + (gI I) rI.
template <typename T>
void applyImbalance(const ZD::coder::array<typename Precision<T>::Complex, 2>& x, T amplitudeDB, T phase,
                    ZD::coder::array<typename Precision<T>::Complex, 2>& y)
{
    using C = typename Precision<T>::Complex;
    const T gainI = power(T(10), amplitudeDB * T(0.5) / T(20));
    const T gainQ = power(T(10), -amplitudeDB * T(0.5) / T(20));
    C rotI{-T(0) * phase, T(-0.5) * phase};
    ZD::b_exp(rotI);
    const T phaseQ = T(0.5) * phase + Precision<T>::halfPi;
    C rotQ{T(0) * phaseQ, phaseQ};
    ZD::b_exp(rotQ);
    y.set_size(x.size(0), x.size(1));
    for (int i = 0; i < x.numel(); ++i) {
        const T q = gainQ * x[i].im;
        const T p = gainI * x[i].re;
        y[i] = {q * rotQ.re + p * rotI.re, q * rotQ.im + p * rotI.im};
    }
}

}  // namespace

void applyIQImbalance2BasebandSignal(const ZD::coder::array<creal_T, 2>& x, double amplitudeDB, double phase,
                                     ZD::coder::array<creal_T, 2>& y)
{
    applyImbalance<double>(x, amplitudeDB, phase, y);
}

void applyIQImbalance2BasebandSignal(const ZD::coder::array<creal32_T, 2>& x, float amplitudeDB, float phase,
                                     ZD::coder::array<creal32_T, 2>& y)
{
    applyImbalance<float>(x, amplitudeDB, phase, y);
}
