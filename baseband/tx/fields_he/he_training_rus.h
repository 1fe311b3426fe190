// The RUs that the HE training fields (HE-STF, HE-LTF) build one by one:
// subcarriers (HE numerology, ascending, punctured ones removed for HE SU),
// the spatial-mapping matrix (for HE SU only the RU's rows of it) and the rows
// of it they use, stream count, power factor
// and spatial mapping. Stream counts outside 1..8 and RUs without
// subcarriers are refused with std::invalid_argument.
#pragma once

#include <vector>

#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/tx/data_he_eht/he_cyclic_shift.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

struct HeTrainingRU {
    coder::array<double, 1> subcarriers;
    coder::array<double, 1> matrixRows;  // 1-based
    double ruSize = 0.0;
    int streams = 0;
    double powerFactor = 1.0;
    const coder::array<char, 2>* mappingType = nullptr;
    // The configuration's matrix, or, when null, the RU's own copy.
    const coder::array<creal_T, 3>* mappingMatrix = nullptr;
    coder::array<creal_T, 3> ownMatrix;

    const coder::array<creal_T, 3>& matrix() const { return mappingMatrix ? *mappingMatrix : ownMatrix; }
};

struct HeTrainingPlan {
    double bandwidthMHz = 0.0;
    int fftLength = 0;
    int chains = 0;
    std::vector<HeTrainingRU> rus;
};

// HE MU: every RU of the allocation with its own mapping and power boost.
void heTrainingPlan(const wlanHEMUConfig& cfg, HeTrainingPlan& plan);
// HE SU and extended-range SU: the one RU, power factor `gain`.
void heTrainingPlan(const wlanHESUConfig& cfg, double gain, HeTrainingPlan& plan);

// What placing an RU works in; kept by a caller that places RUs PPDU after
// PPDU so that the buffers are reused.
struct HeRUPlacementScratch {
    coder::array<double, 1> streamNumbers;
    HeShiftFactors shiftFactors;  // of the RU placed last
    coder::array<creal_T, 3> shifted;
    coder::array<creal_T, 3> mapped;
};

// The RU's stream values x [subcarriers x symbols x streams]: per-stream
// cyclic shifts over the RU's subcarriers, spatial mapping, times `scale`,
// written into its rows of grid [N x symbols x chains] (row N/2 is DC).
void placeHeTrainingRU(const HeTrainingPlan& plan, const HeTrainingRU& ru, const coder::array<creal_T, 3>& x,
                       double scale, coder::array<creal_T, 3>& grid);
void placeHeTrainingRU(const HeTrainingPlan& plan, const HeTrainingRU& ru, const coder::array<creal_T, 3>& x,
                       double scale, HeRUPlacementScratch& scratch, coder::array<creal_T, 3>& grid);

// The same in two steps, for a caller that multiplies the stream values by
// the shifts' factors itself as it builds them: the factors of the RU's
// shifts for x of `streams` streams (row i of stream s times factors[s *
// subcarriers + i]; refused as the placement refuses), then the placement of
// the shifted values.
const creal_T* heTrainingRUShiftFactors(const HeTrainingPlan& plan, const HeTrainingRU& ru, int streams,
                                        HeRUPlacementScratch& scratch);
void placeShiftedHeTrainingRU(const HeTrainingPlan& plan, const HeTrainingRU& ru,
                              const coder::array<creal_T, 3>& shifted, double scale, HeRUPlacementScratch& scratch,
                              coder::array<creal_T, 3>& grid);

// sqrt(sum over the RUs of factor^2 x subcarriers).
double heTrainingPowerRoot(const HeTrainingPlan& plan);

}  // namespace ZD::wlan::internal
