// EHT-SIG: rate rows of its MCS values, the size of the common field, and the
// coding information of a PPDU (content channels, user fields per content
// channel and subblock, bits, padding and the number of EHT-SIG symbols).
#pragma once

#include <vector>

#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/coder_array.h"

class ZuvevuriruZedudored;

namespace ZD {
class wlanEHTRecoveryConfig;
class EHTMUConfig;
class c_wlanEHTMUConfig;
class d_wlanEHTMUConfig;
}  // namespace ZD

namespace ZD::wlan::internal {

struct EhtSigCodingInfo {
    double CodeRate;
    double BitsPerSubcarrier;
    double CodedBitsPerSymbol;
    double NumDataSubcarriers;
    double DataBitsPerSymbol;
    double NumSpatialStreams;
    bool DCM;
    double EHTSIGMCS;
    double CompressionMode;
    bool IsNDP;
    double NumContentChannels;
    double NumEHTSIGSymbols;
    double NumCommonFieldBits;
    double NumTotalBits;
    coder::array<double, 2> NumBitsPerContentChannel;
    coder::array<double, 2> NumPaddingBitsPerContentChannel;
    coder::array<double, 2> NumUsersPerContentChannel;
    coder::array<double, 2> AllocationSubfields;
    double NumSubblocks;
    bool OwnSubblockAllocation;
};

// Returns the code rate (0.5); MCS values other than 0, 1 and 3 take the
// DCM row of MCS 15.
double ehtSIGRateTable(double mcs, double& nbpscs, double& ncbps, double& nsd, double& ndbps, double& nss);
// RU allocation subfields per content channel in the first (result) and
// second encoding block of the common field.
double ehtSIGNumAllocationSubfields(double bandwidth, double& n2, double& numBlocks);
double ehtSIGNumAllocationSubfields(double bandwidth, double& n2);
// Returns the bits of the common field; writes its length in samples, its
// symbols and the number of content channels.
double ehtSIGCommonFieldInfo(double bandwidth, double compressionMode, double ndbps, bool isNDP,
                             double& numSamples, double& numSymbols, double& numContentChannels);
// Bits and padding bits of each content channel; returns the largest symbol
// count. A non-zero joint-coding value codes the first user field with the
// common field.
double ehtSIGBitsPerContentChannel(double numContentChannels, const double* usersPerChannel,
                                   double commonFieldBits, double ndbps, double jointCoding, double* bits,
                                   double* paddingBits);


// Receiver coding information from the recovered U-SIG and EHT-SIG common
// field. When the signalled symbol count falls short of the computed one at
// 160 or 320 MHz, every subblock's allocation is reduced to its own
// subchannels and the information recomputed; the form with user lists also
// writes that reduced allocation into `cfg` (callers pass a copy), the form
// without reads `cfg` only.
void ehtSIGCodingInfo(ZuvevuriruZedudored* engine, wlanEHTRecoveryConfig& cfg, EhtSigCodingInfo& info,
                      coder::array<cell_wrap_7, 2>& userLists);
void ehtSIGCodingInfo(ZuvevuriruZedudored* engine, const wlanEHTRecoveryConfig& cfg, EhtSigCodingInfo& info);

// What a coding information request works in, kept by a caller that asks
// again and again: the receiver's reduced allocation and each content channel's
// user numbers while they are gathered.
struct EhtSigCodingWork {
    coder::array<double, 2> reduced;
    std::vector<std::vector<double>> channelLists;
};
void ehtSIGCodingInfo(ZuvevuriruZedudored* engine, wlanEHTRecoveryConfig& cfg, EhtSigCodingInfo& info,
                      coder::array<cell_wrap_7, 2>& userLists, EhtSigCodingWork& work);
void ehtSIGCodingInfo(ZuvevuriruZedudored* engine, const wlanEHTRecoveryConfig& cfg, EhtSigCodingInfo& info,
                      EhtSigCodingWork& work);

// Transmitter coding information; `userLists` gets one row per subblock and
// one column per content channel. The form with work lists keeps their room.
void ehtSIGCodingInfoLocal(const EHTMUConfig& cfg, EhtSigCodingInfo& info, coder::array<cell_wrap_7, 2>& userLists);
void ehtSIGCodingInfoLocal(const EHTMUConfig& cfg, EhtSigCodingInfo& info, coder::array<cell_wrap_7, 2>& userLists,
                           EhtSigCodingWork& work);
void ehtSIGCodingInfoLocal(const c_wlanEHTMUConfig* cfg, EhtSigCodingInfo& info,
                           coder::array<cell_wrap_7, 2>& userLists);
void ehtSIGCodingInfoLocal(const d_wlanEHTMUConfig* cfg, EhtSigCodingInfo& info,
                           coder::array<cell_wrap_7, 2>& userLists);

}  // namespace ZD::wlan::internal
