// Rational resampling of a stream that arrives in blocks: one polyphase FIR
// per column whose input history carries over from block to block, so that a
// stream cut into blocks anywhere gives exactly the samples of the uncut
// stream. Output sample k lines up with input time k q / p; it is emitted as
// soon as the input it needs (half the filter ahead) has arrived, so the tail
// of the input waits for the next block.
#pragma once

#include <cstdint>
#include <vector>

#include "baseband/dsp/resample_filter_cache.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class StreamResampler {
public:
    // Takes the anti-alias filter of the reduced ratio p/q from the cached
    // filters (or designs it) and restarts the stream. A ratio that is not
    // finite and positive leaves the resampler unconfigured.
    bool configure(ResampleFilterState& filters, double ratio, int columns);
    bool configured() const { return p_ > 0; }
    double ratio() const { return configured() ? static_cast<double>(p_) / q_ : 0.0; }
    // Forgets the input seen so far; keeps the filter.
    void restart();
    // Resamples the next rows x columns block of the stream; out gets every
    // output sample that the input so far completes.
    void process(const ZD::coder::array<creal32_T, 2>& block, ZD::coder::array<creal32_T, 2>& out);

private:
    std::int64_t p_ = 0;
    std::int64_t q_ = 1;
    int columns_ = 0;
    std::int64_t delay_ = 0;           // taps - 1 over 2, in upsampled samples
    std::vector<float> taps_;
    std::int64_t inputCount_ = 0;      // input samples seen
    std::int64_t outputCount_ = 0;     // output samples emitted
    std::int64_t keep_ = 0;            // input samples of history kept per column
    std::vector<creal32_T> history_;   // keep_ x columns, oldest first, column-major
    std::vector<creal32_T> joined_;
};

// The two resampling steps of the two-capture merge: by the capture rate
// ratio (when it is not 1) and then by 2.
struct MergeResampler {
    StreamResampler byRatio;
    StreamResampler byTwo;
    double ratio = 0;
    int columns = 0;
    // Work blocks of the merge, kept so that a warm stream allocates nothing.
    ZD::coder::array<creal32_T, 2> atRatio;
    ZD::coder::array<creal32_T, 2> doubled;
    ZD::coder::array<creal32_T, 2> shifted;
    ZD::coder::array<creal32_T, 2> merged;
};
