#include "baseband/rx/frontend/lstf_autocorrelation.h"

#include <vector>

#include "baseband/rx/frontend/rx_accelerators.h"

void lstfAutocorrelationMetric(std::span<const creal32_T> samples, int rows, int cols, int lag, float scale,
                               LstfMetricWorkspace& work)
{
    coder::array<float, 1>& metric = work.metric;
    const int products = rows - lag;
    const int count = rows - 2 * lag + 1;
    if (lag < 1 || count < 1) {
        metric.set_size(0);
        return;
    }
    std::vector<float>& re = work.re;
    std::vector<float>& im = work.im;
    std::vector<float>& power = work.power;
    re.assign(static_cast<std::size_t>(count), 0.0F);
    im.assign(static_cast<std::size_t>(count), 0.0F);
    power.assign(static_cast<std::size_t>(count), 0.0F);
    std::vector<creal32_T>& lagged = work.lagged;
    std::vector<float>& early = work.early;
    std::vector<float>& late = work.late;
    lagged.resize(static_cast<std::size_t>(products));
    early.resize(static_cast<std::size_t>(products));
    late.resize(static_cast<std::size_t>(products));
    for (int a = 0; a < cols; ++a) {
        const creal32_T* x = samples.data() + static_cast<std::size_t>(a) * static_cast<std::size_t>(rows);
        // x(n) conj(x(n + L)): the kernel conjugates its first operand.
        RxAcceleratorsShimming::conjDotProduct(lagged.data(), products, x + lag, x);
        RxAcceleratorsShimming::conjDotProductSelf(early.data(), products, x);
        RxAcceleratorsShimming::conjDotProductSelf(late.data(), products, x + lag);
        // Running sums over the last `lag` products, kept in double so that
        // subtracting the oldest term leaves no drift.
        double sr = 0.0, si = 0.0, sp = 0.0;
        for (int n = 0; n < products; ++n) {
            sr += lagged[n].re;
            si += lagged[n].im;
            sp += 0.5 * (static_cast<double>(early[n]) + late[n]);
            if (n >= lag) {
                sr -= lagged[n - lag].re;
                si -= lagged[n - lag].im;
                sp -= 0.5 * (static_cast<double>(early[n - lag]) + late[n - lag]);
            }
            if (n >= lag - 1) {
                const int i = n - lag + 1;
                re[i] += static_cast<float>(sr) / scale;
                im[i] += static_cast<float>(si) / scale;
                power[i] += static_cast<float>(sp) / scale;
            }
        }
    }
    metric.set_size(count);
    constexpr float kEps = 2.220446049250313e-16F;
    for (int i = 0; i < count; ++i) {
        const float denominator = power[i] + kEps;
        metric[i] = (re[i] * re[i] + im[i] * im[i]) / (denominator * denominator);
    }
}

void subtractHalfLagMetric(std::span<const creal32_T> samples, int rows, int cols, int lag, float scale,
                           float above, LstfMetricWorkspace& halfWork, coder::array<float, 1>& metric)
{
    const int count = metric.size(0);
    const int half = lag / 2;
    if (half < 1 || count < 1) return;
    lstfAutocorrelationMetric(samples, rows, cols, half, scale, halfWork);
    const std::vector<float>& re = halfWork.re;
    const std::vector<float>& im = halfWork.im;
    const std::vector<float>& power = halfWork.power;
    constexpr float kEps = 2.220446049250313e-16F;
    const int shift = lag / 4;
    for (int i = 0; i < count; ++i) {
        const auto a = static_cast<std::size_t>(i + shift);
        const std::size_t b = a + static_cast<std::size_t>(half);
        if (b >= re.size()) break;
        const float r = re[a] + re[b];
        const float q = im[a] + im[b];
        const float d = power[a] + power[b] + kEps;
        const float stationary = (r * r + q * q) / (d * d);
        if (stationary > above) metric[i] -= stationary;
    }
}
