#include "baseband/config/tones/ofdm_config_sig.h"

#include "baseband/config/parameters/carrier_rotations.h"
#include "baseband/config/formats/channel_bandwidth.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZD::wlan::internal {

double wlanGetOFDMConfig(const coder::array<char, 2>& bandwidth, coder::array<double, 1>& dataBins,
                         coder::array<double, 1>& pilotBins, coder::array<creal_T, 1>& rotations,
                         coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                         double& cpLength, double& scaling, double& numTones, double& numSubchannels)
{
    double s = 0.0;
    const double n = cbw2nfft(bandwidth, s);
    vhtCarrierRotations(s, rotations);
    const int subchannels = static_cast<int>(std::trunc(s));
    // Per subchannel: guard bins 1..6 and 60..64, the centre bin 33, pilots 12, 26, 40, 54.
    static const int nullBins[12] = {1, 2, 3, 4, 5, 6, 33, 60, 61, 62, 63, 64};
    static const int pilotOffsets[4] = {12, 26, 40, 54};
    std::vector<int> unused;
    for (int sub = 0; sub < subchannels; ++sub) {
        for (int b : nullBins) unused.push_back(64 * sub + b);
        for (int b : pilotOffsets) unused.push_back(64 * sub + b);
    }
    std::sort(unused.begin(), unused.end());
    std::vector<int> data;
    for (int b = 1; b <= static_cast<int>(n); ++b) {
        if (!std::binary_search(unused.begin(), unused.end(), b)) data.push_back(b);
    }
    dataBins.set_size(static_cast<int>(data.size()));
    for (std::size_t i = 0; i < data.size(); ++i) dataBins[static_cast<int>(i)] = data[i];
    pilotBins.set_size(4 * subchannels);
    for (int sub = 0; sub < subchannels; ++sub) {
        for (int k = 0; k < 4; ++k) pilotBins[4 * sub + k] = 64 * sub + pilotOffsets[k];
    }
    std::vector<int> used(data);
    for (int i = 0; i < pilotBins.numel(); ++i) used.push_back(static_cast<int>(pilotBins[i]));
    std::sort(used.begin(), used.end());
    auto position = [&](double bin) {
        return static_cast<double>(std::lower_bound(used.begin(), used.end(), static_cast<int>(bin)) - used.begin() + 1);
    };
    dataPositions.set_size(dataBins.numel());
    for (int i = 0; i < dataBins.numel(); ++i) dataPositions[i] = position(dataBins[i]);
    pilotPositions.set_size(pilotBins.numel());
    for (int i = 0; i < pilotBins.numel(); ++i) pilotPositions[i] = position(pilotBins[i]);
    cpLength = n * 0.25;
    scaling = n / std::sqrt(52.0 * s);
    numTones = static_cast<double>(dataBins.numel() + pilotBins.numel());
    numSubchannels = s;
    return n;
}

}  // namespace ZD::wlan::internal
