#include "baseband/tx/fields_he/he_training_rus.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/tones/subcarrier_indices_he.h"
#include "baseband/tx/data_he_eht/he_cyclic_shift.h"
#include "baseband/tx/data_he_eht/he_ru_spatial_mapping.h"
#include "baseband/tx/fields/sig_field_coding.h"
#include "baseband/tx/fields_he/he_field_checks.h"
#include "baseband/tx/waveform/spatial_map.h"
#include "baseband/tx/waveform/spatial_map_kernel.h"

namespace ZD::wlan::internal {

namespace {

void checkTones(const HeTrainingRU& ru)
{
    if (ru.subcarriers.size(0) == 0) {
        throw std::invalid_argument("HE training fields: RU of " + std::to_string(ru.ruSize) +
                                    " tones gives no subcarrier");
    }
}

void startPlan(double bandwidth, double antennas, HeTrainingPlan& plan)
{
    plan.bandwidthMHz = bandwidth;
    plan.fftLength = static_cast<int>(256.0 * bandwidth / 20.0);
    plan.chains = transmitChains(antennas);
    plan.rus.clear();
}

}  // namespace

void heTrainingPlan(const wlanHEMUConfig& cfg, HeTrainingPlan& plan)
{
    startPlan(cbwStr2Num(cfg.ChannelBandwidth), cfg.NumTransmitAntennas, plan);
    coder::array<double, 2> indices, sizes, users, streams, boosts, numbers;
    double numRUs = 0.0;
    cfg.ruInfo(indices, sizes, users, streams, boosts, numbers, numRUs);
    if (numRUs < 1.0) throw std::invalid_argument("HE training fields: the allocation has no RU");
    for (int i = 0; i < static_cast<int>(numRUs); ++i) {
        HeTrainingRU ru;
        ru.ruSize = sizes[i];
        heRUSubcarrierIndices(plan.bandwidthMHz, sizes[i], indices[i], ru.subcarriers);
        ru.matrixRows.set_size(ru.subcarriers.size(0));
        for (int j = 0; j < ru.subcarriers.size(0); ++j) ru.matrixRows[j] = j + 1.0;
        ru.streams = checkedStreamCount(streams[i], "HE training fields");
        ru.powerFactor = boosts[i];
        const int number = static_cast<int>(numbers[i]);
        if (number < 1 || number > cfg.RU.numel()) {
            throw std::invalid_argument("HE training fields: RU number " + std::to_string(number));
        }
        ru.mappingType = &cfg.RU[number - 1].SpatialMapping;
        ru.mappingMatrix = &cfg.RU[number - 1].SpatialMappingMatrix;
        checkTones(ru);
        plan.rus.push_back(std::move(ru));
    }
}

void heTrainingPlan(const wlanHESUConfig& cfg, double gain, HeTrainingPlan& plan)
{
    startPlan(cbwStr2Num(cfg.ChannelBandwidth), cfg.NumTransmitAntennas, plan);
    double numRUs, ruIndex, ruSize, usersPerRU, streams, boost, number;
    cfg.ruInfo(numRUs, ruIndex, ruSize, usersPerRU, streams, boost, number);
    HeTrainingRU ru;
    ru.ruSize = ruSize;
    coder::array<double, 1> all;
    heRUSubcarrierIndices(plan.bandwidthMHz, ruSize, ruIndex, all);
    coder::array<double, 1> punctured;
    hePuncturedRUSubcarrierIndices(cfg, punctured);
    // The RU's subcarriers outside the punctured ones, with their 1-based rows;
    // the lists are sized for all and shrunk to those kept.
    ru.subcarriers.set_size(all.size(0));
    ru.matrixRows.set_size(all.size(0));
    const double* begin = punctured.data();
    const double* end = begin + punctured.size(0);
    int kept = 0;
    for (int j = 0; j < all.size(0); ++j) {
        if (std::find(begin, end, all[j]) != end) continue;
        ru.subcarriers[kept] = all[j];
        ru.matrixRows[kept] = j + 1.0;
        ++kept;
    }
    ru.subcarriers.set_size(kept);
    ru.matrixRows.set_size(kept);
    ru.streams = checkedStreamCount(cfg.NumSpaceTimeStreams, "HE training fields");
    ru.powerFactor = gain;
    ru.mappingType = &cfg.SpatialMapping;
    heExtractRUFromSpatialMappingMatrix(cfg, ru.ownMatrix);
    checkTones(ru);
    plan.rus.push_back(std::move(ru));
}

void placeHeTrainingRU(const HeTrainingPlan& plan, const HeTrainingRU& ru, const coder::array<creal_T, 3>& x,
                       double scale, coder::array<creal_T, 3>& grid)
{
    HeRUPlacementScratch scratch;
    placeHeTrainingRU(plan, ru, x, scale, scratch, grid);
}

namespace {

// The RU's stream numbers 1 .. streams.
const coder::array<double, 1>& ruStreamNumbers(const HeTrainingRU& ru, HeRUPlacementScratch& scratch)
{
    coder::array<double, 1>& streamNumbers = scratch.streamNumbers;
    streamNumbers.set_size(ru.streams);
    for (int s = 0; s < ru.streams; ++s) streamNumbers[s] = s + 1.0;
    return streamNumbers;
}

}  // namespace

void placeHeTrainingRU(const HeTrainingPlan& plan, const HeTrainingRU& ru, const coder::array<creal_T, 3>& x,
                       double scale, HeRUPlacementScratch& scratch, coder::array<creal_T, 3>& grid)
{
    coder::array<creal_T, 3>& shifted = scratch.shifted;
    heCyclicShift(x, plan.bandwidthMHz, ru.subcarriers, ruStreamNumbers(ru, scratch), scratch.shiftFactors, shifted);
    placeShiftedHeTrainingRU(plan, ru, shifted, scale, scratch, grid);
}

const creal_T* heTrainingRUShiftFactors(const HeTrainingPlan& plan, const HeTrainingRU& ru, int streams,
                                        HeRUPlacementScratch& scratch)
{
    return heCyclicShiftFactors(streams, plan.bandwidthMHz, ru.subcarriers, ruStreamNumbers(ru, scratch),
                                scratch.shiftFactors);
}

void placeShiftedHeTrainingRU(const HeTrainingPlan& plan, const HeTrainingRU& ru,
                              const coder::array<creal_T, 3>& shifted, double scale, HeRUPlacementScratch& scratch,
                              coder::array<creal_T, 3>& grid)
{
    // Direct mapping leaves the streams as they are: placed from the shifted
    // grid itself.
    const coder::array<creal_T, 3>* mappedGrid = &shifted;
    if (spatialMappingKindOf(*ru.mappingType) != SpatialMappingKind::Direct) {
        b_spatialMap(shifted, *ru.mappingType, plan.chains, ru.matrix(), ru.matrixRows, scratch.mapped);
        mappedGrid = &scratch.mapped;
    }
    const coder::array<creal_T, 3>& mapped = *mappedGrid;
    const int symbols = shifted.size(1);
    const int tones = ru.subcarriers.size(0);
    if (tones == 0) return;
    const double* subcarriers = ru.subcarriers.data();
    const int dc = plan.fftLength / 2;
    for (int a = 0; a < plan.chains; ++a) {
        for (int n = 0; n < symbols; ++n) {
            const creal_T* from = &mapped.at(0, n, a);
            creal_T* column = &grid.at(0, n, a);
            for (int j = 0; j < tones; ++j) {
                column[static_cast<int>(subcarriers[j]) + dc] = {from[j].re * scale, from[j].im * scale};
            }
        }
    }
}

double heTrainingPowerRoot(const HeTrainingPlan& plan)
{
    double sum = 0.0;
    for (const HeTrainingRU& ru : plan.rus) sum += ru.powerFactor * ru.powerFactor * ru.subcarriers.size(0);
    if (!(sum > 0.0)) throw std::invalid_argument("HE training fields: the RUs carry no power");
    return std::sqrt(sum);
}

}  // namespace ZD::wlan::internal
