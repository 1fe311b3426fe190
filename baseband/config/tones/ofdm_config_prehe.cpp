#include "baseband/config/tones/ofdm_config_prehe.h"

#include "baseband/config/formats/channel_bandwidth.h"

#include <algorithm>
#include <cmath>

namespace ZD::wlan::internal {

namespace {

constexpr int kSubchannelBins = 64;
constexpr int kPilotBins[4] = {12, 26, 40, 54};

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
    // Every 64-bin subchannel nulls its lowest ceil(h) and highest floor(h)
    // bins and its DC bin 33 and holds pilots at 12, 26, 40 and 54; the
    // other bins carry data. The bins of one subchannel are 1..64, so a bin's
    // role follows from its place in its subchannel (fft = 64 subchannels).
    bool unused[kSubchannelBins + 1] = {};
    bool pilot[kSubchannelBins + 1] = {};
    for (int b = 1; b <= std::min(static_cast<int>(std::ceil(h)), kSubchannelBins); ++b) unused[b] = true;
    unused[33] = true;
    for (int b = std::max(64 - static_cast<int>(std::floor(h)) + 1, 1); b <= 64; ++b) unused[b] = true;
    for (int b : kPilotBins) unused[b] = pilot[b] = true;
    auto local = [](int bin) { return (bin - 1) % kSubchannelBins + 1; };
    int dataCount = 0;
    for (int b = 1; b <= fft; ++b) dataCount += unused[local(b)] ? 0 : 1;
    dataBins.set_size(dataCount);
    for (int b = 1, k = 0; b <= fft; ++b) {
        if (!unused[local(b)]) dataBins[k++] = b;
    }
    pilotBins.set_size(4 * subchannels);
    for (int sub = 0; sub < subchannels; ++sub) {
        int k = 0;
        for (int b : kPilotBins) pilotBins[4 * sub + k++] = b + 64 * sub;
    }
    if (dataPositions != nullptr) {
        // Positions within the ascending union of data and pilot bins: a
        // subchannel holds the same number of them below each of its bins.
        double below[kSubchannelBins + 1] = {};
        int used = 0;
        for (int b = 1; b <= kSubchannelBins; ++b) {
            used += !unused[b] || pilot[b] ? 1 : 0;
            below[b] = used;
        }
        auto position = [&](int bin) { return below[local(bin)] + used * ((bin - 1) / kSubchannelBins); };
        dataPositions->set_size(dataCount);
        for (int i = 0; i < dataCount; ++i) (*dataPositions)[i] = position(static_cast<int>(dataBins[i]));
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
