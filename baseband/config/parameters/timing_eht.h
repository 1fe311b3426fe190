// Durations of the fields and symbols of an EHT PPDU in nanoseconds, and the
// per-symbol sample counts of a transmitted PPDU.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD {
class EHTMUConfig;
class c_wlanEHTMUConfig;
class d_wlanEHTMUConfig;
}  // namespace ZD

namespace ZD::wlan::internal {

struct EhtConfigWork;

struct EhtTimingParameters {
    double GuardIntervalPreEHT;
    double GuardIntervalLLTF;
    double GuardIntervalData;
    double SymbolDuration;
    double GuardIntervalEHTLTF;
    double DurationLSTF;
    double DurationLLTF;
    double DurationLSIG;
    double DurationRLSIG;
    double DurationUSIG;
    double DurationEHTSIGSymbol;
    double DurationEHTSTF;
    double DurationEHTLTFSymbol;
    double DurationPacketExtension;
};

// With a data field: the packet extension is the largest of the users'
// values, or the fixed extension of a PPDU without data symbols.
void ehtTimingRelatedConstants(const coder::array<char, 2>& bandwidth, double guardInterval, double ltfType,
                               double preFECPaddingFactor, const coder::array<double, 1>& nominalPacketPadding,
                               double numDataSymbols, EhtTimingParameters& out);
// Without a data field: no packet extension.
void ehtTimingRelatedConstants(double guardInterval, double ltfType, EhtTimingParameters& out);

// Packet extension of one user (ns) by nominal packet padding (us) and a.
double ehtPacketExtension(double nominalPacketPadding, double preFECPaddingFactor);

// Samples, cyclic-prefix samples and packet-extension samples of every field
// and symbol in transmission order; returns the total number of samples. The
// form with work works in the caller's kept lists.
double ehtPacketSamplesPerSymbol(const EHTMUConfig& cfg, coder::array<double, 2>& samples,
                                 coder::array<double, 2>& cyclicPrefix, coder::array<double, 2>& packetExtension,
                                 EhtTimingParameters& timing);
double ehtPacketSamplesPerSymbol(const EHTMUConfig& cfg, coder::array<double, 2>& samples,
                                 coder::array<double, 2>& cyclicPrefix, coder::array<double, 2>& packetExtension,
                                 EhtTimingParameters& timing, EhtConfigWork& work);
double ehtPacketSamplesPerSymbol(const c_wlanEHTMUConfig& cfg, coder::array<double, 2>& samples,
                                 coder::array<double, 2>& cyclicPrefix, coder::array<double, 2>& packetExtension,
                                 EhtTimingParameters& timing);
double ehtPacketSamplesPerSymbol(const d_wlanEHTMUConfig& cfg, coder::array<double, 2>& samples,
                                 coder::array<double, 2>& cyclicPrefix, coder::array<double, 2>& packetExtension,
                                 EhtTimingParameters& timing);

}  // namespace ZD::wlan::internal
