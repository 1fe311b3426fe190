#include "baseband/config/parameters/ldpc_tone_mapping.h"

#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/floored_mod.h"
#include "baseband/config/ru/ru_tone_counts_he.h"

#include <cmath>
#include <string_view>

namespace ZD::wlan::internal {

namespace {

// t(k) = D (k mod (N / D)) + floor(k D / N) + 1, k = 0 ... N - 1; with DCM the
// lower half is mapped within itself and the upper half repeats it shifted.
void mapTones(double n, double d, bool dcm, coder::array<double, 1>& indices)
{
    const double m = dcm ? n / 2.0 : n;
    const int count = m > 0.0 && std::isfinite(m) ? static_cast<int>(m) : 0;
    const int copies = dcm ? 2 : 1;
    indices.set_size(count * copies);
    for (int k = 0; k < count; ++k) {
        const double t = d * flooredMod(k, m / d) + std::floor(k * d / m) + 1.0;
        indices[k] = t;
        if (dcm) indices[count + k] = t + m;
    }
}

struct Distance {
    double size;
    double plain;
    double withDCM;
};

double dataTones(double ruSize)
{
    double pilots, tones;
    return heRUToneAllocationConstants(ruSize, pilots, tones);
}

}  // namespace

void getToneMappingIndices(const coder::array<char, 2>& cbw, coder::array<double, 1>& indices)
{
    const std::string_view t = config::view(cbw);
    double n = 468.0;
    double d = 9.0;
    if (t == "CBW20") {
        n = 52.0;
        d = 4.0;
    } else if (t == "CBW40") {
        n = 108.0;
        d = 6.0;
    } else if (t == "CBW80" || t == "CBW80+80" || t == "CBW160") {
        n = 234.0;
    }
    mapTones(n, d, false, indices);
}

void heLDPCToneMappingIndices(double ruSize, bool dcm, coder::array<double, 1>& indices)
{
    constexpr Distance kHE[] = {{26, 1, 1},   {52, 3, 1},   {106, 6, 3},
                                {242, 9, 9},  {484, 12, 9}, {996, 20, 14}};
    const double size = std::trunc(ruSize);
    Distance e{0, 20, 14};
    double segments = 2.0;
    for (const Distance& c : kHE) {
        if (c.size == size) {
            e = c;
            segments = 1.0;
        }
    }
    mapTones(dataTones(size) / segments, dcm ? e.withDCM : e.plain, dcm, indices);
}

void b_heLDPCToneMappingIndices(double ruSize, double dcm, coder::array<double, 1>& indices)
{
    heLDPCToneMappingIndices(ruSize, dcm != 0.0, indices);
}

void ehtLDPCToneMappingIndices(double ruSize, bool dcm, coder::array<double, 1>& indices)
{
    constexpr Distance kEHT[] = {{26, 1, 1},  {52, 3, 1},   {78, 4, 3},   {106, 6, 3}, {132, 6, 3},
                                 {242, 9, 9}, {484, 12, 9}, {726, 18, 9}, {968, 12, 9}};
    const double size = std::trunc(ruSize);
    Distance e{0, 20, 14};
    for (const Distance& c : kEHT) {
        if (c.size == size) e = c;
    }
    mapTones(dataTones(size), dcm ? e.withDCM : e.plain, dcm, indices);
}

}  // namespace ZD::wlan::internal
