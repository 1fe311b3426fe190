// Rate-dependent parameters of an HE or EHT data field for one RU.
#pragma once

namespace ZD {
class HTConfig;
}

namespace ZD::wlan::internal {

// Returns R; writes N_BPSCS, N_SD, N_CBPS, N_DBPS and N_SS.
double heRateDependentParameters(double ruSize, double mcs, double numSS, bool dcm, double& nbpscs, double& nsd,
                                 double& ncbps, double& ndbps, double& nss);
double b_heRateDependentParameters(double ruSize, double mcs, double numSS, double dcm, double& nbpscs,
                                   double& nsd, double& ncbps, double& ndbps, double& nss);

// Data subcarriers of the short (quarter) segment of the last symbol.
double heNSDShort(double ruSize, bool dcm);
double b_heNSDShort(double ruSize, bool dcm, bool ehtDupMode);

// Whether the HT-LTF estimator counts extension streams.
bool inESSMode(const HTConfig& cfg);

}  // namespace ZD::wlan::internal
