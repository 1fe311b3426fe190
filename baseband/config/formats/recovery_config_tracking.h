// The receiver's options for pilot-tracking demodulation, equalisation,
// demapping and LDPC decoding, carried from the wrapper to the receive stages.
#pragma once

#include "baseband/numeric/coder_array.h"

#include <array>

class trackingRecoveryConfig {
public:
    double CPSamplingOffset;
    coder::array<char, 2> EqualizerMethod;
    coder::array<char, 2> AuxiliaryMode;
    double AuxiliaryValue;
    bool AuxiliarySwitch;
    coder::array<char, 2> LDPCDecodingMethod;
    double LDPCScalingFactor;
    double LDPCOffset;
    double LDPCMaxIterations;
    std::array<char, 5> LDPCTermination;  // "early" or "max" (padded)
    std::array<char, 4> DemapperDecision;  // "soft" or "hard"
    // Only for measuring the receiver: the noise variance per complex sample
    // of the input (at the nominal sample rate). When positive, the VHT, HE
    // and EHT data fields take it, at the tones' scale, instead of the noise
    // their pilots show; 0 (the default) keeps the pilots' noise. init()
    // leaves it as it is.
    double KnownNoiseVariance = 0;

    void init(double cpSamplingOffset, const coder::array<char, 2>& equalizerMethod,
              const coder::array<char, 2>& auxiliaryMode, double auxiliaryValue, bool auxiliarySwitch,
              const coder::array<char, 2>& ldpcDecodingMethod, double ldpcScalingFactor, double ldpcOffset,
              double ldpcMaxIterations, const char ldpcTermination[5], const char demapperDecision[4]);
};
