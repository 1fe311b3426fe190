#include "baseband/config/formats/recovery_config_tracking.h"

#include <algorithm>

void trackingRecoveryConfig::init(double cpSamplingOffset, const coder::array<char, 2>& equalizerMethod,
                                  const coder::array<char, 2>& auxiliaryMode, double auxiliaryValue,
                                  bool auxiliarySwitch, const coder::array<char, 2>& ldpcDecodingMethod,
                                  double ldpcScalingFactor, double ldpcOffset, double ldpcMaxIterations,
                                  const char ldpcTermination[5], const char demapperDecision[4])
{
    CPSamplingOffset = cpSamplingOffset;
    EqualizerMethod = equalizerMethod;
    AuxiliaryMode = auxiliaryMode;
    AuxiliaryValue = auxiliaryValue;
    AuxiliarySwitch = auxiliarySwitch;
    LDPCDecodingMethod = ldpcDecodingMethod;
    LDPCScalingFactor = ldpcScalingFactor;
    LDPCOffset = ldpcOffset;
    LDPCMaxIterations = ldpcMaxIterations;
    std::copy(ldpcTermination, ldpcTermination + 5, LDPCTermination.begin());
    std::copy(demapperDecision, demapperDecision + 4, DemapperDecision.begin());
}
