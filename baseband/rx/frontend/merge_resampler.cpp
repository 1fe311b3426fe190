#include "baseband/rx/frontend/merge_resampler.h"

#include <algorithm>
#include <cmath>

#include "baseband/dsp/resample_cached_filters.h"
#include "baseband/dsp/resample_factors.h"
#include "baseband/numeric/shape_helpers.h"

bool StreamResampler::configure(ResampleFilterState& filters, double ratio, int columns)
{
    p_ = 0;
    if (!std::isfinite(ratio) || ratio <= 0 || columns < 1) {
        return false;
    }
    double q = 0;
    double p = ZD::rat(ratio, q);
    ZD::b_signal::internal::resample::boundResampleFactors(ratio, p, q);
    const int slot = cachedResampleSlot(p, q);
    if (slot >= 0) {
        const auto& cached = filters.resampleFilters.slot(slot);
        taps_.assign(cached.begin(), cached.end());
    } else {
        coder::array<double, 2> h;
        designResamplingFilter(p, q, h);
        taps_.assign(h.begin(), h.end());
    }
    if (taps_.empty()) {
        return false;
    }
    p_ = static_cast<std::int64_t>(p);
    q_ = static_cast<std::int64_t>(q);
    columns_ = columns;
    const auto length = static_cast<std::int64_t>(taps_.size());
    delay_ = (length - 1) / 2;
    keep_ = (length + p_ - 1) / p_ + 2;
    restart();
    return true;
}

void StreamResampler::restart()
{
    inputCount_ = 0;
    outputCount_ = 0;
    history_.assign(static_cast<std::size_t>(keep_ * columns_), creal32_T{0.0F, 0.0F});
}

void StreamResampler::process(const coder::array<creal32_T, 2>& block, coder::array<creal32_T, 2>& out)
{
    const std::int64_t n = block.size(0);
    const std::int64_t total = inputCount_ + n;
    // Outputs k whose newest input, floor((k q + D) / p), has arrived.
    std::int64_t end = outputCount_;
    if (total > 0) {
        const std::int64_t limit = total * p_ - delay_;  // k q < limit
        end = std::max(outputCount_, limit > 0 ? (limit + q_ - 1) / q_ : 0);
    }
    const std::int64_t count = end - outputCount_;
    out.set_size(static_cast<int>(count), columns_);

    const std::int64_t joinedRows = keep_ + n;
    joined_.resize(static_cast<std::size_t>(joinedRows * columns_));
    const std::int64_t base = inputCount_ - keep_;  // stream index of joined row 0
    const auto length = static_cast<std::int64_t>(taps_.size());
    for (int c = 0; c < columns_; ++c) {
        creal32_T* joined = joined_.data() + c * joinedRows;
        std::copy_n(history_.data() + c * keep_, keep_, joined);
        std::copy_n(block.data() + c * n, n, joined + keep_);
        creal32_T* y = out.data() + c * count;
        for (std::int64_t k = 0; k < count; ++k) {
            const std::int64_t t = (outputCount_ + k) * q_ + delay_;
            std::int64_t i = t / p_;
            float re = 0.0F;
            float im = 0.0F;
            for (std::int64_t j = t - i * p_; j < length; j += p_, --i) {
                const std::int64_t row = i - base;
                if (i < 0 || row < 0) {
                    break;
                }
                const float h = taps_[static_cast<std::size_t>(j)];
                re += h * joined[row].re;
                im += h * joined[row].im;
            }
            y[k] = {re, im};
        }
        std::copy_n(joined + joinedRows - keep_, keep_, history_.data() + c * keep_);
    }
    inputCount_ = total;
    outputCount_ = end;
}
