#include "baseband/config/tones/ofdm_config_prehe.h"

#include "baseband/config/formats/channel_bandwidth.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZD::wlan::internal {

namespace {

double activeFromWidth(const coder::array<char, 2>& bandwidth, double perTwenty)
{
    const double mhz = cbwStr2Num(bandwidth);
    if (mhz == 20.0) return perTwenty;
    if (mhz == 40.0) return 2.0 * perTwenty;
    if (mhz == 80.0) return 4.0 * perTwenty;
    if (mhz == 160.0) return 8.0 * perTwenty;
    return 16.0 * perTwenty;
}

double layout(const coder::array<char, 2>& bandwidth, double activeTones, coder::array<double, 1>& dataBins,
              coder::array<double, 1>& pilotBins, coder::array<double, 1>* dataPositions,
              coder::array<double, 1>* pilotPositions, double& numSubchannels, double& cpLength, double& scaling,
              double& numTones)
{
    double s = 0.0;
    const double n = cbw2nfft(bandwidth, s);
    const int fft = static_cast<int>(n);
    const int subchannels = static_cast<int>(s);
    const double h = (n - activeTones - s) / s * 0.5;
    std::vector<int> nullAndPilot;
    std::vector<int> tmpl;
    for (int b = 1; b <= static_cast<int>(std::ceil(h)); ++b) tmpl.push_back(b);
    tmpl.push_back(33);
    for (int b = 64 - static_cast<int>(std::floor(h)) + 1; b <= 64; ++b) tmpl.push_back(b);
    for (int b : {12, 26, 40, 54}) tmpl.push_back(b);
    for (int sub = 0; sub < subchannels; ++sub) {
        for (int b : tmpl) nullAndPilot.push_back(b + 64 * sub);
    }
    std::sort(nullAndPilot.begin(), nullAndPilot.end());
    std::vector<int> data;
    for (int b = 1; b <= fft; ++b) {
        if (!std::binary_search(nullAndPilot.begin(), nullAndPilot.end(), b)) data.push_back(b);
    }
    dataBins.set_size(static_cast<int>(data.size()));
    for (std::size_t i = 0; i < data.size(); ++i) dataBins[static_cast<int>(i)] = data[i];
    pilotBins.set_size(4 * subchannels);
    for (int sub = 0; sub < subchannels; ++sub) {
        int k = 0;
        for (int b : {12, 26, 40, 54}) pilotBins[4 * sub + k++] = b + 64 * sub;
    }
    if (dataPositions != nullptr) {
        // Positions within the ascending union of data and pilot bins.
        std::vector<int> used(data);
        for (int i = 0; i < pilotBins.numel(); ++i) used.push_back(static_cast<int>(pilotBins[i]));
        std::sort(used.begin(), used.end());
        auto position = [&](int bin) {
            return static_cast<double>(std::lower_bound(used.begin(), used.end(), bin) - used.begin() + 1);
        };
        dataPositions->set_size(static_cast<int>(data.size()));
        for (std::size_t i = 0; i < data.size(); ++i) (*dataPositions)[static_cast<int>(i)] = position(data[i]);
        pilotPositions->set_size(pilotBins.numel());
        for (int i = 0; i < pilotBins.numel(); ++i) (*pilotPositions)[i] = position(static_cast<int>(pilotBins[i]));
    }
    numSubchannels = s;
    cpLength = n * 0.25;
    scaling = n / std::sqrt(activeTones);
    numTones = activeTones;
    return n;
}

}  // namespace

double b_hePreHEOFDMConfig(const coder::array<char, 2>& bandwidth, coder::array<double, 1>& dataBins,
                           coder::array<double, 1>& pilotBins, double& numSubchannels, double& cpLength,
                           double& scaling, double& numTones)
{
    return layout(bandwidth, activeFromWidth(bandwidth, 52.0), dataBins, pilotBins, nullptr, nullptr, numSubchannels,
                  cpLength, scaling, numTones);
}

double c_hePreHEOFDMConfig(const coder::array<char, 2>& bandwidth, coder::array<double, 1>& dataBins,
                           coder::array<double, 1>& pilotBins, double& numSubchannels, double& cpLength,
                           double& scaling, double& numTones)
{
    return layout(bandwidth, activeFromWidth(bandwidth, 56.0), dataBins, pilotBins, nullptr, nullptr, numSubchannels,
                  cpLength, scaling, numTones);
}

double hePreHEOFDMConfig(const coder::array<char, 2>& bandwidth, coder::array<double, 1>& dataBins,
                         coder::array<double, 1>& pilotBins, double& numSubchannels, double& cpLength,
                         double& scaling, double& numTones)
{
    double s = 0.0;
    cbw2nfft(bandwidth, s);
    return layout(bandwidth, 56.0 * s, dataBins, pilotBins, nullptr, nullptr, numSubchannels, cpLength, scaling,
                  numTones);
}

double hePreHEOFDMConfig(const coder::array<char, 2>& bandwidth, coder::array<double, 1>& dataBins,
                         coder::array<double, 1>& pilotBins, coder::array<double, 1>& dataPositions,
                         coder::array<double, 1>& pilotPositions, double& numSubchannels, double& cpLength,
                         double& scaling, double& numTones)
{
    return layout(bandwidth, activeFromWidth(bandwidth, 56.0), dataBins, pilotBins, &dataPositions, &pilotPositions,
                  numSubchannels, cpLength, scaling, numTones);
}

}  // namespace ZD::wlan::internal
