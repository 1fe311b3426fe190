#include "baseband/config/tones/subcarrier_indices_eht.h"

#include "baseband/config/tones/pilot_indices_eht.h"
#include "baseband/config/ru/ru_tone_runs.h"
#include "baseband/numeric/set_operations.h"

#include <cmath>
#include <vector>

namespace ZD::wlan::internal {

namespace {

using namespace ru_runs;

int truncated(double v)
{
    if (!std::isfinite(v)) return 0;
    const double t = std::trunc(v);
    return t > 1.0e6 ? 1000000 : (t < -1.0e6 ? -1000000 : static_cast<int>(t));
}

constexpr int kSizes80[7] = {26, 52, 106, 242, 484, 968, 996};

const Table& eht80(int size)
{
    static const std::vector<Table> tables = [] {
        std::vector<Table> v;
        for (int s : {26, 52, 106, 242, 484}) {
            const Table lower = shifted(plan40(s), -256);
            const Table upper = shifted(plan40(s), 256);
            v.push_back(s == 26 ? joined({lower, Table{vacant(26)}, upper}) : joined({lower, upper}));
        }
        v.push_back(merged(v[4]));                      // 968: both 484-tone RUs
        v.push_back(table({{{-500, -3}, {3, 500}}}));  // 996
        return v;
    }();
    for (int i = 0; i < 7; ++i) {
        if (size == kSizes80[i]) return tables[static_cast<std::size_t>(i)];
    }
    return tables[6];
}

const Table& eht160(int size)
{
    static const std::vector<Table> tables = [] {
        std::vector<Table> v;
        for (int s : {26, 52, 106, 242, 484, 996}) v.push_back(joined({shifted(eht80(s), -512), shifted(eht80(s), 512)}));
        v.push_back(merged(v[5]));  // 1992: both 996-tone RUs
        return v;
    }();
    static const int sizes[7] = {26, 52, 106, 242, 484, 996, 1992};
    for (int i = 0; i < 7; ++i) {
        if (size == sizes[i]) return tables[static_cast<std::size_t>(i)];
    }
    return tables[6];
}

const Table& eht320(int size)
{
    static const std::vector<Table> tables = [] {
        std::vector<Table> v;
        for (int s : {26, 52, 106, 242, 484, 996}) {
            v.push_back(joined({shifted(eht80(s), -1536), shifted(eht80(s), -512), shifted(eht80(s), 512),
                                shifted(eht80(s), 1536)}));
        }
        const Table& t996 = v[5];
        v.push_back(joined({merged(Table{t996[0], t996[1]}), merged(Table{t996[2], t996[3]})}));  // 1992
        v.push_back(merged(t996));                                                                 // 3984
        return v;
    }();
    static const int sizes[8] = {26, 52, 106, 242, 484, 996, 1992, 3984};
    for (int i = 0; i < 8; ++i) {
        if (size == sizes[i]) return tables[static_cast<std::size_t>(i)];
    }
    return tables[7];
}

const Table& ehtTable(int bandwidth, int size)
{
    switch (bandwidth) {
    case 20: return plan20(size);
    case 40: return plan40(size);
    case 80: return eht80(size);
    case 160: return eht160(size);
    default: return eht320(size);
    }
}

}  // namespace

void singleRUInd(ZuvevuriruZedudored* /*engine*/, double bandwidth, double ruSize, double ruIndex,
                 coder::array<double, 1>& out)
{
    const Table& t = ehtTable(truncated(bandwidth), truncated(ruSize));
    const int index = truncated(ruIndex);
    if (index < 1 || index > static_cast<int>(t.size()) || t[static_cast<std::size_t>(index - 1)].runs.empty()) {
        out.set_size(0);
        return;
    }
    write(t[static_cast<std::size_t>(index - 1)], out);
}

void ehtRUSubcarrierIndices(ZuvevuriruZedudored* engine, double bandwidth, const coder::array<double, 2>& ruSizes,
                            const coder::array<double, 2>& ruIndices, coder::array<double, 1>& out)
{
    const int components = ruSizes.size(1);
    std::vector<double> all;
    coder::array<double, 1> one;
    for (int i = 0; i < components && i < ruIndices.numel(); ++i) {
        singleRUInd(engine, bandwidth, ruSizes[i], ruIndices[i], one);
        all.insert(all.end(), one.begin(), one.end());
    }
    out.set_size(static_cast<int>(all.size()));
    for (std::size_t i = 0; i < all.size(); ++i) out[static_cast<int>(i)] = all[i];
}

void ehtRUSegmentOccupied(ZuvevuriruZedudored* engine, double bandwidth, double ruSize, double ruIndex,
                          coder::array<bool, 2>& out)
{
    const double fftLength = 256.0 * bandwidth / 20.0;
    const int subchannels = std::isfinite(bandwidth) && bandwidth > 0.0 ? static_cast<int>(std::trunc(bandwidth / 20.0)) : 0;
    coder::array<double, 1> tones;
    singleRUInd(engine, bandwidth, ruSize, ruIndex, tones);
    out.set_size(1, subchannels);
    for (int k = 0; k < subchannels; ++k) {
        const double first = 256.0 * k - fftLength / 2.0;
        const double last = first + 255.0;
        bool any = false;
        for (int i = 0; i < tones.numel() && !any; ++i) any = tones[i] >= first && tones[i] <= last;
        out[k] = any;
    }
}

void ehtOccupiedSubcarrierIndices(ZuvevuriruZedudored* engine, double bandwidth,
                                  const coder::array<double, 2>& ruSizes, const coder::array<double, 2>& ruIndices,
                                  coder::array<double, 1>& dataPositions, coder::array<double, 1>& pilotPositions,
                                  coder::array<double, 1>& occupied)
{
    std::vector<double> tones;
    std::vector<double> data;
    std::vector<double> pilots;
    coder::array<double, 1> t;
    coder::array<double, 1> pilotList;
    coder::array<double, 2> size;
    size.set_size(1, 1);
    coder::array<bool, 1> isPilot;
    const int components = ruSizes.size(1);
    for (int k = 0; k < components && k < ruIndices.numel(); ++k) {
        singleRUInd(engine, bandwidth, ruSizes[k], ruIndices[k], t);
        size[0] = ruSizes[k];
        ehtPilotSubcarrierIndices(bandwidth, size, pilotList);
        ZD::isMember(t, pilotList, isPilot);
        // Offsets follow the tones actually placed, so a component that places
        // none (a vacant RU) shifts nothing.
        const double offset = static_cast<double>(tones.size());
        for (int i = 0; i < t.numel(); ++i) {
            (isPilot[i] ? pilots : data).push_back(offset + i + 1);
            tones.push_back(t[i]);
        }
    }
    auto store = [](const std::vector<double>& v, coder::array<double, 1>& out) {
        out.set_size(static_cast<int>(v.size()));
        for (std::size_t i = 0; i < v.size(); ++i) out[static_cast<int>(i)] = v[i];
    };
    store(data, dataPositions);
    store(pilots, pilotPositions);
    store(tones, occupied);
}

}  // namespace ZD::wlan::internal
