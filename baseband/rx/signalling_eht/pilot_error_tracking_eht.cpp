#include "baseband/rx/signalling_eht/pilot_error_tracking_eht.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/config/tones/ofdm_config_prehe.h"
#include "baseband/rx/demod/common_phase_error.h"
#include "baseband/rx/signalling/sig_symbol_tools.h"

namespace ZD {

namespace {

// The symbols after L-SIG take the polarities from this index on.
constexpr double kPolarityOffset = 4.0;

[[noreturn]] void refuse(const std::string& what)
{
    throw std::invalid_argument("EHT pilot tracking: " + what);
}

}  // namespace

void wlanEHTTrackPilotError(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                            const wlanEHTRecoveryConfig& cfg, EhtPilotTrackingWork& work,
                            coder::array<creal32_T, 3>& corrected)
{
    using namespace wlan::internal;
    double subchannels = 0, cp = 0, scaling = 0, tones = 0;
    hePreHEOFDMConfig(cfg.ChannelBandwidth, work.dataBins, work.pilotBins, work.dataPositions, work.pilotPositions,
                      subchannels, cp, scaling, tones);
    const coder::array<double, 1>& pilotPositions = work.pilotPositions;
    const int pilots = pilotPositions.numel();
    int lastPilot = 0;
    for (int k = 0; k < pilots; ++k) lastPilot = std::max(lastPilot, static_cast<int>(pilotPositions[k]));
    if (symbols.size(0) < lastPilot) {
        refuse(std::to_string(symbols.size(0)) + " subcarriers, pilots up to " + std::to_string(lastPilot));
    }
    if (estimate.size(2) != symbols.size(2)) {
        refuse("an estimate of " + std::to_string(estimate.size(2)) + " antennas for symbols of " +
               std::to_string(symbols.size(2)));
    }
    pickRows(symbols, pilotPositions, work.receivedPilots);
    if (estimate.size(0) == pilots) {
        work.pilotEstimate = estimate;
    } else if (estimate.size(0) >= lastPilot) {
        pickRows(estimate, pilotPositions, work.pilotEstimate);
    } else {
        refuse("an estimate of " + std::to_string(estimate.size(0)) + " subcarriers, pilots up to " +
               std::to_string(lastPilot));
    }
    nonHTPilots(symbols.size(1), kPolarityOffset, cfg.ChannelBandwidth, work.reference);
    c_commonPhaseErrorEstimate(work.receivedPilots, work.pilotEstimate, work.reference, work.phases, work.expected);
    commonPhaseErrorCorrect(symbols, work.phases, corrected);
}

void wlanEHTTrackPilotError(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                            const wlanEHTRecoveryConfig& cfg, coder::array<creal32_T, 3>& corrected)
{
    EhtPilotTrackingWork work;
    wlanEHTTrackPilotError(symbols, estimate, cfg, work, corrected);
}

}  // namespace ZD
