#include "baseband/config/tones/subcarrier_indices_he.h"

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/ru/ru_tone_counts_he.h"
#include "baseband/config/ru/ru_tone_runs.h"
#include "baseband/numeric/set_operations.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZD::wlan::internal {

namespace {

using namespace ru_runs;

const Table& he80(int size)
{
    static const Table t26 = table({{{-499, -474}}, {{-473, -448}}, {{-445, -420}}, {{-419, -394}}, {{-392, -367}},
                                    {{-365, -340}}, {{-339, -314}}, {{-311, -286}}, {{-285, -260}}, {{-257, -232}},
                                    {{-231, -206}}, {{-203, -178}}, {{-177, -152}}, {{-150, -125}}, {{-123, -98}},
                                    {{-97, -72}},   {{-69, -44}},   {{-43, -18}},   {{-16, -4}, {4, 16}},
                                    {{18, 43}},     {{44, 69}},     {{72, 97}},     {{98, 123}},    {{125, 150}},
                                    {{152, 177}},   {{178, 203}},   {{206, 231}},   {{232, 257}},   {{260, 285}},
                                    {{286, 311}},   {{314, 339}},   {{340, 365}},   {{367, 392}},   {{394, 419}},
                                    {{420, 445}},   {{448, 473}},   {{474, 499}}});
    static const Table t52 = table({{{-499, -448}}, {{-445, -394}}, {{-365, -314}}, {{-311, -260}}, {{-257, -206}},
                                    {{-203, -152}}, {{-123, -72}}, {{-69, -18}}, {{18, 69}}, {{72, 123}}, {{152, 203}},
                                    {{206, 257}}, {{260, 311}}, {{314, 365}}, {{394, 445}}, {{448, 499}}});
    static const Table t106 = table({{{-499, -394}}, {{-365, -260}}, {{-257, -152}}, {{-123, -18}}, {{18, 123}},
                                     {{152, 257}}, {{260, 365}}, {{394, 499}}});
    static const Table t242 = table({{{-500, -259}}, {{-258, -17}}, {{17, 258}}, {{259, 500}}});
    static const Table t484 = table({{{-500, -259}, {-258, -17}}, {{17, 258}, {259, 500}}});
    static const Table t996 = table({{{-500, -3}, {3, 500}}});
    switch (size) {
    case 26: return t26;
    case 52: return t52;
    case 106: return t106;
    case 242: return t242;
    case 484: return t484;
    default: return t996;
    }
}

const Table& he160(int size)
{
    static const Table t1992 = table({{{-1012, -515}, {-509, -12}, {12, 509}, {515, 1012}}});
    if (size == 1992) return t1992;
    static const int sizes[6] = {26, 52, 106, 242, 484, 996};
    static const std::vector<Table> composed = [] {
        std::vector<Table> v;
        for (int s : sizes) v.push_back(joined({shifted(he80(s), -512), shifted(he80(s), 512)}));
        return v;
    }();
    for (int i = 0; i < 6; ++i) {
        if (size == sizes[i]) return composed[static_cast<std::size_t>(i)];
    }
    return composed[5];
}

const Table& heTable(int bandwidth, int size)
{
    if (bandwidth == 20) return plan20(size);
    if (bandwidth == 40) return plan40(size);
    if (bandwidth == 80) return he80(size);
    return he160(size);
}

int truncated(double v)
{
    if (!std::isfinite(v)) return 0;
    const double t = std::trunc(v);
    if (t > 1.0e6) return 1000000;
    if (t < -1.0e6) return -1000000;
    return static_cast<int>(t);
}

std::vector<int> halfList(int bandwidth, int size)
{
    const bool small = size == 26 || size == 52;
    if (bandwidth == 20) {
        if (small) return {10, 22, 36, 48, 62, 76, 90, 102, 116};
        return {22, 48, 90, 116};
    }
    if (bandwidth == 40) {
        if (small) return {10, 24, 36, 50, 64, 78, 90, 104, 116, 130, 144, 158, 170, 184, 198, 212, 224, 238};
        return {10, 36, 78, 104, 144, 170, 212, 238};
    }
    const bool middle = size == 106 || size == 242 || size == 484;
    std::vector<int> h80;
    if (small) {
        h80 = {10,  24,  38,  50,  64,  78,  92,  104, 118, 130, 144, 158, 172, 184, 198, 212, 226, 238, 252,
               266, 280, 292, 306, 320, 334, 346, 360, 372, 386, 400, 414, 426, 440, 454, 468, 480, 494};
    } else if (middle) {
        h80 = {24, 50, 92, 118, 158, 184, 226, 252, 266, 292, 334, 360, 400, 426, 468, 494};
    } else {
        h80 = {24, 92, 158, 226, 266, 334, 400, 468};
    }
    if (bandwidth == 80) return h80;
    std::vector<int> h160;
    for (int v : h80) h160.push_back(v - 512);
    for (int v : h80) h160.push_back(v + 512);
    return h160;
}

}  // namespace

void heRUSubcarrierIndices(double bandwidth, double ruSize, double ruIndex, coder::array<double, 1>& out)
{
    const Table& t = heTable(truncated(bandwidth), truncated(ruSize));
    const int index = truncated(ruIndex);
    if (index < 1 || index > static_cast<int>(t.size())) {
        out.set_size(0);
        return;
    }
    write(t[static_cast<std::size_t>(index - 1)], out);
}

void heRUSubcarrierIndices(double bandwidth, double ruSize, coder::array<double, 1>& out)
{
    heRUSubcarrierIndices(bandwidth, ruSize, 1.0, out);
}

void hePilotSubcarrierIndices(double bandwidth, double ruSize, coder::array<double, 1>& out)
{
    const std::vector<int> h = halfList(truncated(bandwidth), truncated(ruSize));
    const int n = static_cast<int>(h.size());
    out.set_size(2 * n);
    for (int i = 0; i < n; ++i) {
        out[i] = -h[static_cast<std::size_t>(n - 1 - i)];
        out[n + i] = h[static_cast<std::size_t>(i)];
    }
}

void heRUToneAllocationConstants(const coder::array<double, 2>& ruSizes, coder::array<double, 2>& dataTones,
                                 coder::array<double, 2>& pilotTones, coder::array<double, 2>& totalTones)
{
    const int n = ruSizes.size(1) == 1 ? 1 : ruSizes.size(1);
    dataTones.set_size(1, n);
    pilotTones.set_size(1, n);
    totalTones.set_size(1, n);
    for (int i = 0; i < n; ++i) {
        double size = ruSizes[i];
        // A single column is compared as it stands: a fraction matches no size.
        if (ruSizes.size(1) == 1 && std::trunc(size) != size) size = 0.0;
        double pilots = 0.0;
        double total = 0.0;
        dataTones[i] = heRUToneAllocationConstants(size, pilots, total);
        pilotTones[i] = pilots;
        totalTones[i] = total;
    }
}

void heSubcarrierIndices(double bandwidth, double ruSize, coder::array<double, 1>& data,
                         coder::array<double, 1>& pilots)
{
    coder::array<double, 1> ru;
    coder::array<double, 1> pilotList;
    heRUSubcarrierIndices(bandwidth, ruSize, ru);
    hePilotSubcarrierIndices(bandwidth, ruSize, pilotList);
    double pilotCount = 0.0;
    double total = 0.0;
    const int dataCount = static_cast<int>(heRUToneAllocationConstants(std::trunc(ruSize), pilotCount, total));
    coder::array<bool, 1> isPilot;
    ZD::isMember(ru, pilotList, isPilot);
    int np = 0;
    for (int i = 0; i < ru.numel(); ++i) np += isPilot[i] ? 1 : 0;
    pilots.set_size(np);
    data.set_size(std::min(dataCount, ru.numel() - np));
    int d = 0;
    int p = 0;
    for (int i = 0; i < ru.numel(); ++i) {
        if (isPilot[i]) {
            pilots[p++] = ru[i];
        } else if (d < data.numel()) {
            data[d++] = ru[i];
        }
    }
}

void heOccupiedSubcarrierIndices(coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions)
{
    static const int fullBandPilots[32] = {-980, -912, -846, -778, -738, -670, -604, -536, -488, -420, -354,
                                           -286, -246, -178, -112, -44,  44,   112,  178,  246,  286,  354,
                                           420,  488,  536,  604,  670,  738,  778,  846,  912,  980};
    coder::array<double, 1> ru;
    heRUSubcarrierIndices(160, 1992, 1, ru);
    dataPositions.set_size(ru.numel() - 32);
    pilotPositions.set_size(32);
    int d = 0;
    int p = 0;
    for (int i = 0; i < ru.numel(); ++i) {
        const int sc = static_cast<int>(ru[i]);
        if (std::binary_search(std::begin(fullBandPilots), std::end(fullBandPilots), sc)) {
            pilotPositions[p++] = i + 1;
        } else {
            dataPositions[d++] = i + 1;
        }
    }
}

void hePuncturedRUSubcarrierIndices(const wlanHESUConfig& cfg, coder::array<double, 1>& out)
{
    out.set_size(0);
    double numSubchannels = 0.0;
    cbw2nfft(cfg.ChannelBandwidth, numSubchannels);
    const int nsub = static_cast<int>(numSubchannels);
    const bool sounding = cfg.APEPLength == 0.0 && (nsub == 4 || nsub == 8);
    if (!sounding || !cfg.InactiveSubchannels) return;
    // Every subchannel of a punctured sounding NDP carries the flag.
    std::vector<bool> punctured(static_cast<std::size_t>(nsub), true);
    const double bandwidth = cbwStr2Num(cfg.ChannelBandwidth);
    std::vector<double> tones;
    coder::array<double, 1> ru;
    for (int k = 1; k <= nsub; ++k) {
        if (!punctured[static_cast<std::size_t>(k - 1)]) continue;
        heRUSubcarrierIndices(bandwidth, 242, k, ru);
        tones.insert(tones.end(), ru.begin(), ru.end());
    }
    auto appendCentreRange = [&](int ruIndex) {
        heRUSubcarrierIndices(bandwidth, 26, ruIndex, ru);
        for (int sc = static_cast<int>(ru[0]); sc <= static_cast<int>(ru[ru.numel() - 1]); ++sc) tones.push_back(sc);
    };
    if (bandwidth > 40 && (punctured[1] || punctured[2])) appendCentreRange(19);
    if (bandwidth > 80 && nsub == 8 && (punctured[5] || punctured[6])) appendCentreRange(56);
    std::sort(tones.begin(), tones.end());
    out.set_size(static_cast<int>(tones.size()));
    for (std::size_t i = 0; i < tones.size(); ++i) out[static_cast<int>(i)] = tones[i];
}

}  // namespace ZD::wlan::internal
