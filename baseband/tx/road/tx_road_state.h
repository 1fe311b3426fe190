// What the transmit road of one engine keeps between calls: the configuration
// templates (built by the first transmission), the channel-split filter inside
// them, its own set of configurations, the reason of the last refusal, and
// reused scratch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/numeric/cell_types.h"
#include "baseband/tx/road/tx_parameters.h"
#include "baseband/tx/waveform/tx_parameters_builders.h"

struct TxRoadScratch {
    ZD::coder::array<ZD::cell_wrap_9, 1> preparedMPDUs;  // per user, octets with FCS
    ZD::coder::array<std::uint8_t, 1> firstMPDUOctets;   // the first user's first of them, as octets
    ZD::coder::array<ZD::cell_wrap_1, 2> ampdus;
    ZD::coder::array<double, 1> ampduLengths;
    ZD::coder::array<ZD::cell_wrap_10, 1> userPSDUBits;  // VHT, HE, EHT MU
    ZD::coder::array<creal_T, 2> generated;
    // Per-format assembly: the builders' copies of the parameters they change,
    // the VHT configuration and lengths, the OFDM index lists of the cut-off.
    ZD::coder::array<double, 2> mpduLengths;
    ZD::coder::array<double, 2> numSTS;
    PrecodingParameters precoding;
    ZD::wlanVHTConfig vht;
    VHTConfigLists vhtLists;  // what the VHT configuration is built from
    ZD::wlanHESUConfig heSU;
    ZD::wlanHEMUConfig heMU;
    ZD::d_wlanEHTMUConfig ehtSU;
    ZD::c_wlanEHTMUConfig ehtMU;
    ZD::coder::array<signed char, 1> singlePSDUBits;  // EHT SU
    ZD::coder::array<double, 2> apepLengths;
    ZD::coder::array<double, 2> psduLengths;
    ZD::coder::array<double, 1> activeTones, toneBins, dataTones, pilotTones;
    // Conditioning: the other buffer of each step, the two shifted copies of
    // the channel split and the prefix's random phases.
    ZD::coder::array<creal_T, 2> work;
    ZD::coder::array<creal_T, 2> lowerShift;
    ZD::coder::array<creal_T, 2> upperShift;
    ZD::coder::array<creal_T, 2> splitInput;
    ZD::coder::array<double, 2> prefixPhases;
};

struct TxRoadState {
    TxConfigurationSet templates;
    bool templatesBuilt = false;
    TxConfigurationSet built;  // where a PPDU is assembled when the caller wants no configurations
    std::string lastRefusal;  // empty after a transmission that succeeded
    std::string lastNote;     // what the last PPDU carries otherwise than asked; empty when as asked
    std::optional<double> peakLeft;  // the peak of an undivided waveform left to the caller
    TxRoadScratch scratch;
};

inline TxRoadState& txRoadState(ZuvevuriruZedudored* inst)
{
    return inst->getStackData()->pd->txRoad.get<TxRoadState>();
}

// Clears the templates set-up flag, so that the next transmission builds them.
void Frame2PPDUSignal_init(ZuvevuriruZedudored* inst);

// Why the engine's last transmission was refused; empty when it succeeded.
const std::string& lastTransmitRefusal(ZuvevuriruZedudored* inst);

// What the engine's last PPDU carries otherwise than its parameters asked (the EHT SU coding
// rule codes LDPC where BCC was asked for); empty when it is as asked or was refused.
const std::string& lastTransmitNote(ZuvevuriruZedudored* inst);

// The peak the last transmission left its caller to divide the waveform by
// (asked for with `peakDivisionLeftToCaller`); none when it divided itself or refused.
std::optional<double> peakLeftToCaller(ZuvevuriruZedudored* inst);
