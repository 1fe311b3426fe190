// The transmit parameters of one PPDU as the transmit road reads them, and the
// set of format configurations a transmission builds and hands back.
#pragma once

#include <cstdint>

#include "baseband/config/formats/config_eht.h"
#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/config/formats/config_ht.h"
#include "baseband/config/formats/config_nonht.h"
#include "baseband/config/formats/config_vht.h"
#include "baseband/numeric/baseband_enums.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/tx/waveform/precoding_parameters.h"

struct TxParameters {
    std::uint8_t frameFormat = 0;           // 0 Non-HT, 1 HT, 2 VHT, 3 HE-SU, 4 HE-MU, 5 EHT-SU, 6 EHT-MU
    ZD::coder::array<double, 2> mcs;        // 1 x users
    ZD::coder::array<double, 2> numSTS;     // 1 x users
    double numTxAntennas = 1.0;
    CBWEnum cbw = CBWEnum::CBW20;
    GIEnum guardInterval = GIEnum::GI800;
    ZD::coder::array<CodingSchemeEnum, 2> coding;  // 1 x users
    double numESS = 0.0;
    bool forceSounding = false;
    double prefixPaddingTime = 0.0;         // seconds
    bool randomPrefixPadding = false;
    double postfixPaddingTime = 0.0;        // seconds
    double scramblerSeed = 0.0;
    double txIQAmplitudeImbalance = 0.0;    // dB
    double txIQPhaseImbalance = 0.0;        // degrees
    bool normalizePeakPower = true;
    double fixedPowerScale = 1.0;
    double samplingRate = 20e6;
    double txSFO = 0.0;
    double txCFO = 0.0;
    double resampleRatio = 1.0;
    double vhtGroupId = 0.0;
    ZD::coder::array<double, 2> allocationIndex;
    bool txHEExtendedRange = false;
    bool heHighDoppler = false;
    double heMidamblePeriodicity = 10.0;
    double heLTFType = 4.0;
    bool precodingForPreHE = false;
    double sigBMCS = 0.0;
    bool ehtAllocationFlag = false;
    double ehtLTFType = 4.0;
    PrecodingParameters precoding;
    double txDistance = 0.0;                // metres
    bool splitChannels = false;
    bool floatOutputRequested = false;
    bool int16OutputRequested = false;
    // With peak normalisation: the road stops before the division by the peak
    // (see peakLeftToCaller), so that the caller divides straight into its own buffers.
    bool peakDivisionLeftToCaller = false;
};

struct TxConfigurationSet {
    ZD::c_wlanEHTMUConfig ehtMUTransmit;  // the EHT MU transmit configuration
    ZD::wlanEHTMUConfig ehtMU;
    ZD::wlanHESUConfig heSU;
    ZD::wlanHEMUConfig heMU;
    ZD::wlanVHTConfig vht;
    ZD::wlanHTConfig ht;
    ZD::wlanNonHTConfig nonHT;
    double splitFilterCutoff = 0.0;
    double splitFilterOrder = 0.0;
    ZD::coder::array<double, 2> splitFilterCoefficients;
};
