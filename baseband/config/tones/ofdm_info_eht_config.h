// The EHT OFDM information of a configuration: the transmitters place their
// first RU (the first entry of their RU summary), a recovery configuration by
// pointer places its RUSize / RUIndex rows, the receive template and a recovery
// configuration by reference place the pre-EHT fields of their bandwidth. Outputs and return as in ofdm_info_eht.h.
#pragma once

#include "baseband/config/formats/config_eht.h"
#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/numeric/coder_array.h"

class ZuvevuriruZedudored;

namespace ZD {

double wlanEHTOFDMInfo(ZuvevuriruZedudored* engine, const c_wlanEHTMUConfig& cfg, coder::array<double, 1>& active,
                       coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                       coder::array<double, 1>& pilotPositions, double& sampleRate, double& cpLength,
                       double& numSubchannels, double& numTones);
double wlanEHTOFDMInfo(ZuvevuriruZedudored* engine, const d_wlanEHTMUConfig& cfg, coder::array<double, 1>& active,
                       coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                       coder::array<double, 1>& pilotPositions, double& sampleRate, double& cpLength,
                       double& numSubchannels, double& numTones);
double wlanEHTOFDMInfo(ZuvevuriruZedudored* engine, const e_wlanEHTMUConfig& cfg, coder::array<double, 1>& active,
                       coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                       coder::array<double, 1>& pilotPositions, double& sampleRate, double& cpLength,
                       double& numSubchannels, double& numTones);

double wlanEHTOFDMInfo(ZuvevuriruZedudored* engine, const wlanEHTRecoveryConfig* cfg, coder::array<double, 1>& active,
                       coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                       coder::array<double, 1>& pilotPositions, double& sampleRate, double& cpLength,
                       double& numSubchannels, double& numTones);
double wlanEHTOFDMInfo(ZuvevuriruZedudored* engine, const wlanEHTRecoveryConfig& cfg, coder::array<double, 1>& active,
                       coder::array<double, 1>& bins, coder::array<double, 1>& dataPositions,
                       coder::array<double, 1>& pilotPositions, double& sampleRate, double& cpLength,
                       double& numSubchannels, double& numTones);

}  // namespace ZD
