// The per-part steps of the conditioning chain that run over the whole
// waveform, in one generic and one AVX2 form each, the peak and the division
// also in an AVX-512 form (same arithmetic, so the same results to the bit);
// the road takes the best form the processor runs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "baseband/numeric/kernel_registry.h"

namespace ZD::wlan::internal {

// quotients[i] = parts[i] / divisor for the n parts (the two may be the same
// buffer) and, when `int16` is not null, int16[i] = the int16 of the quotient
// (as below) in the same pass. Returns whether every quotient is finite; when
// one is not, the int16 values are of no use (the caller repairs the
// quotients and converts them again).
using DividePartsKernel = bool(const double* parts, double* quotients, std::ptrdiff_t n, double divisor,
                               std::int16_t* int16);

// out[i] = the int16 of parts[i]: x 32767, saturated to -32768..32767,
// truncated towards zero, then halves moved away from it. Parts are finite.
using PartsToInt16Kernel = void(const double* parts, std::int16_t* out, std::ptrdiff_t n);

// The largest re^2 + im^2 of the n samples (pairs of parts), 0 for none; a
// sample whose square is not a number takes no part. The largest of a set
// is the same in any order, so every form gives the same value.
using PeakSquaredKernel = double(const double* parts, std::ptrdiff_t samples);

double peakSquaredGeneric(const double* parts, std::ptrdiff_t samples);
double peakSquaredAvx2(const double* parts, std::ptrdiff_t samples);
double peakSquaredAvx512(const double* parts, std::ptrdiff_t samples);

bool dividePartsGeneric(const double* parts, double* quotients, std::ptrdiff_t n, double divisor,
                        std::int16_t* int16);
bool dividePartsAvx2(const double* parts, double* quotients, std::ptrdiff_t n, double divisor,
                        std::int16_t* int16);
bool dividePartsAvx512(const double* parts, double* quotients, std::ptrdiff_t n, double divisor,
                        std::int16_t* int16);
void partsToInt16Generic(const double* parts, std::int16_t* out, std::ptrdiff_t n);
void partsToInt16Avx2(const double* parts, std::int16_t* out, std::ptrdiff_t n);

// One part as partsToInt16 converts it (the tails of the vector loops).
std::int16_t partToInt16(double part);
// The peak of samples from .. n-1 and `peakSquared` (the tails of the peak kernels).
double peakSquaredTail(const double* parts, std::ptrdiff_t from, std::ptrdiff_t n, double peakSquared);
// One part of the divide kernels' tails: its quotient, converted when
// `int16` is not null (0 when the quotient is not finite); returns whether it is finite.
bool dividePart(double part, double& quotient, double divisor, std::int16_t* int16);

const numeric::KernelRegistry<PeakSquaredKernel, 3>& peakSquaredKernels();
const numeric::KernelRegistry<DividePartsKernel, 3>& dividePartsKernels();
const numeric::KernelRegistry<PartsToInt16Kernel, 2>& partsToInt16Kernels();

}  // namespace ZD::wlan::internal
