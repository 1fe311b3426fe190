// The one pass of the tone-mapped HE and EHT constellation mapping: groups of
// n bits (one element a byte, any non-zero one a 1), each label its group
// read first bit lowest, its point from a table by label onto its row of a
// tone map. A generic form (reading the groups through a word of flags
// refilled 48 at a time) and an AVX-512 form (labelling eight points a step
// from a run's flags) are listed in one registry.
#pragma once

#include <cstdint>

#include "baseband/numeric/complex_types.h"
#include "baseband/numeric/kernel_registry.h"

namespace ZD::wlan::internal {

// `columns` columns of perColumn groups of n (1 to 12) bits; point k of a
// column onto its row map[k] - 1 (map 1-based).
using ToneMappedPoints = void(const signed char* bits, int n, int perColumn, int columns, const double* map,
                              const creal_T* table, creal_T* points);
void mapToneMappedPointsGeneric(const signed char* bits, int n, int perColumn, int columns, const double* map,
                                const creal_T* table, creal_T* points);
void mapToneMappedPointsAvx512(const signed char* bits, int n, int perColumn, int columns, const double* map,
                               const creal_T* table, creal_T* points);

const numeric::KernelRegistry<ToneMappedPoints, 2>& toneMappedPointKernels();

}  // namespace ZD::wlan::internal
