// HE-SIG-B coding information of an HE MU PPDU: content channels and their
// users, SIG-B rate, common-field size and number of symbols.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD {
class wlanHEMUConfig;
class b_wlanHEMUConfig;
}  // namespace ZD

namespace ZD::wlan::internal {

// Returns the rate; writes N_BPSCS, N_CBPS, N_SD, N_DBPS and N_SS.
double heSIGBRateTable(double mcs, bool dcm, double& nbpscs, double& ncbps, double& nsd, double& ndbps,
                       double& nss);
double b_heSIGBRateTable(double mcs, double dcm, double& nbpscs, double& ncbps, double& nsd, double& ndbps,
                         double& nss);

// Returns the common-field bits per content channel.
double heSIGBCommonFieldInfo(double bandwidthMHz, double ndbps, double& lengthSamples, double& numSymbols,
                             double& numContentChannels, double& numRUAllocationSubfields, double& crcBits,
                             double& tailBits, double& centre26Bit);

double heNumSIGBSymbolsPerContentChannel(double numContentChannels, const coder::array<double, 2>& usersPerCC,
                                         double commonBits, double ndbps);

// The receiver's split of the signalled users over the content channels.
void heSIGBUsersPerChannel(double bandwidthMHz, double sigbCompression, const coder::array<double, 2>& codes,
                           const bool centre26InContentChannel[2], coder::array<double, 2>& contentChannel1Users,
                           coder::array<double, 2>& contentChannel2Users);

// Returns the SIG-B rate.
double heSIGBCodingInfo(const wlanHEMUConfig* cfg, coder::array<double, 2>& usersPerContentChannel,
                        coder::array<double, 2>& contentChannel1Users, coder::array<double, 2>& contentChannel2Users,
                        bool centre26InContentChannel[2], double& nbpscs, double& ncbps, double& nsd, double& ndbps,
                        double& nss, bool& sigbDCM, bool& sigbCompression, double& numContentChannels,
                        double& numSIGBSymbols);
double b_heSIGBCodingInfo(const b_wlanHEMUConfig* cfg, coder::array<double, 2>& usersPerContentChannel,
                          coder::array<double, 2>& contentChannel1Users,
                          coder::array<double, 2>& contentChannel2Users, bool centre26InContentChannel[2],
                          double& nbpscs, double& ncbps, double& nsd, double& ndbps, double& nss, bool& sigbDCM,
                          bool& sigbCompression, double& numContentChannels, double& numSIGBSymbols);

}  // namespace ZD::wlan::internal
