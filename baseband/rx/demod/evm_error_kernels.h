// The squared distances of equalised points from their nearest constellation
// points, as interchangeable kernels for the instruction sets the processor
// may offer; every kernel takes the generic kernel's steps in each lane, so
// all give the same errors to the bit (but for the sign and payload of a
// not-a-number error where two not-a-number values meet, which follow the
// compiler's operand order even between builds of the generic kernel).
#pragma once

#include <cstddef>

#include "baseband/numeric/complex_types.h"
#include "baseband/numeric/kernel_registry.h"

namespace ZD::wlan::internal {

// The levels of one constellation along each axis: level i of an axis is
// i step - offset, i < levels.
struct EvmGrid {
    int levelsRe, levelsIm;
    float offsetRe, offsetIm, step;
};

// The nearest of `levels` levels; a coordinate that is not a number takes the
// first. The scaled coordinate is first held to [-1, levels], which keeps the
// clamped index and lets the rounding (halves away from zero) go through an
// integer conversion without a branch or a library call.
inline float evmLevel(float coordinate, float offset, float step, int levels)
{
    float v = (coordinate + offset) / step;
    v = v > -1.0F ? v : -1.0F;
    const float top = static_cast<float>(levels);
    v = v < top ? v : top;
    const int whole = static_cast<int>(v);
    const float fraction = v - static_cast<float>(whole);
    float i = static_cast<float>(whole + static_cast<int>(fraction >= 0.5F) - static_cast<int>(fraction <= -0.5F));
    i = i < top - 1.0F ? i : top - 1.0F;
    i = i >= 0.0F ? i : 0.0F;
    return i * step - offset;
}

inline float evmSquaredError(const EvmGrid& g, creal32_T s)
{
    const float er = s.re - evmLevel(s.re, g.offsetRe, g.step, g.levelsRe);
    const float ei = s.im - evmLevel(s.im, g.offsetIm, g.step, g.levelsIm);
    return er * er + ei * ei;
}

// errors[i] = evmSquaredError(g, points[i]) for i < n.
using EvmErrorKernel = void(const EvmGrid& g, const creal32_T* points, std::size_t n, float* errors);

void evmErrorsGeneric(const EvmGrid& g, const creal32_T* points, std::size_t n, float* errors);
void evmErrorsAvx2(const EvmGrid& g, const creal32_T* points, std::size_t n, float* errors);
void evmErrorsAvx512(const EvmGrid& g, const creal32_T* points, std::size_t n, float* errors);

const numeric::KernelRegistry<EvmErrorKernel, 3>& evmErrorKernels();

}  // namespace ZD::wlan::internal
