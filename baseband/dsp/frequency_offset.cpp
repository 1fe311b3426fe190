#include "baseband/dsp/frequency_offset.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "baseband/dsp/phase_ramp_kernels.h"
#include "baseband/dsp/phasor_turn_kernels.h"
#include "baseband/dsp/sine_cosine_kernels.h"
#include "baseband/numeric/array_functions.h"

namespace ZD {

namespace {

// The phasors of samples first .. first + count - 1 into p: the times and
// phases by the phase ramp kernel, then the sines and cosines of a run
// together where the phases are purely imaginary (a finite time and offset).
void makePhasors(int first, int count, float rate, float df, creal32_T* p)
{
    static SineCosineKernel* const sineCosine = sineCosineKernels().best().function;
    static PhaseRampKernel* const phaseRamp = phaseRampKernels().best().function;
    const float omega = df * 6.2831855F;
    const float dfZero = df * 0.0F;
    const float omegaZero = omega * 0.0F;
    // Long runs: the vector kernel's blocks of a run overlap in the processor.
    constexpr int kRun = 512;
    float re[kRun], im[kRun];
    for (int done = 0; done < count; done += kRun) {
        const int n = std::min(kRun, count - done);
        if (!phaseRamp(first + done, n, rate, omega, dfZero, omegaZero, re, im)) {
            sineCosine(im, n, p + done);
            continue;
        }
        for (int i = 0; i < n; ++i) {
            creal32_T& v = p[done + i];
            if (re[i] == 0.0F) {
                sineCosine(im + i, 1, &v);
            } else {
                v = {re[i], im[i]};
                b_exp(v);
            }
        }
    }
}

// `count` samples of every column turned by the phasors p.
void turn(const creal32_T* p, const creal32_T* x, std::ptrdiff_t xStride, int count, int cols, creal32_T* y,
          std::ptrdiff_t yStride)
{
    static PhasorTurnKernel* const turnColumn = phasorTurnKernels().best().function;
    for (int c = 0; c < cols; ++c) {
        turnColumn(p, x + static_cast<std::ptrdiff_t>(c) * xStride, count, y + static_cast<std::ptrdiff_t>(c) * yStride);
    }
}

}  // namespace

void frequencyOffset(const creal32_T* x, std::ptrdiff_t xStride, int rows, int cols, double fs, float df,
                     creal32_T* y, std::ptrdiff_t yStride, int firstRow)
{
    const float rate = static_cast<float>(fs);
    // A run of samples' phasors are made together and turn that run of every column.
    constexpr int kRun = 512;
    creal32_T p[kRun];
    for (int first = 0; first < rows; first += kRun) {
        const int count = std::min(kRun, rows - first);
        makePhasors(firstRow + first, count, rate, df, p);
        turn(p, x + first, xStride, count, cols, y + first, yStride);
    }
}

void frequencyOffset(FrequencyShiftPhasors& phasors, const creal32_T* x, std::ptrdiff_t xStride, int rows, int cols,
                     double fs, float df, creal32_T* y, std::ptrdiff_t yStride, int firstRow)
{
    if (rows <= 0) return;
    const float rate = static_cast<float>(fs);
    std::vector<creal32_T>& p = phasors.values;
    if (std::memcmp(&phasors.rate, &rate, sizeof rate) != 0 || std::memcmp(&phasors.df, &df, sizeof df) != 0) {
        phasors.rate = rate;
        phasors.df = df;
        phasors.made = 0;
    }
    const std::size_t end = static_cast<std::size_t>(firstRow) + static_cast<std::size_t>(rows);
    if (p.size() < end) p.resize(end);
    // A stretch at a time: the phasors missing up to its end made, then the
    // stretch turned while they are at hand.
    constexpr std::size_t kStretch = 512;
    for (std::size_t first = static_cast<std::size_t>(firstRow); first < end; first += kStretch) {
        const std::size_t last = std::min(end, first + kStretch);
        if (phasors.made < last) {
            const std::size_t made = phasors.made;
            makePhasors(static_cast<int>(made), static_cast<int>(last - made), rate, df, p.data() + made);
            phasors.made = last;
        }
        const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(first) - firstRow;
        turn(p.data() + first, x + row, xStride, static_cast<int>(last - first), cols, y + row, yStride);
    }
}

void frequencyOffset(const coder::array<creal32_T, 2>& x, double fs, float df,
                     coder::array<creal32_T, 2>& y)
{
    const int rows = x.size(0);
    const int cols = x.size(1);
    y.set_size(rows, cols);
    frequencyOffset(x.data(), rows, rows, cols, fs, df, y.data(), rows);
}

void frequencyOffset(const coder::array<creal32_T, 2>& x, double fs, double df,
                     coder::array<creal32_T, 2>& y)
{
    frequencyOffset(x, fs, static_cast<float>(df), y);
}

}  // namespace ZD
