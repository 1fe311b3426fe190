#include "baseband/tx/fields_he/sig_b_content_bits_he.h"

#include <stdexcept>
#include <string>

#include "baseband/tx/fields_he/he_field_checks.h"

namespace ZD::wlan::internal {

namespace {

void putValue(coder::array<double, 1>& out, int first, int value, int width)
{
    for (int i = 0; i < width; ++i) out[first + i] = static_cast<double>((value >> i) & 1);
}

bool allOnes(const coder::array<double, 1>& n, int from)
{
    for (int i = from; i < n.size(0); ++i) {
        if (n[i] != 1.0) return false;
    }
    return true;
}

double spatialConfiguration(const coder::array<double, 1>& n)
{
    const int users = n.size(0);
    const double n1 = n[0];
    auto tail = [&](std::initializer_list<double> v) {
        int i = 1;
        for (double x : v) {
            if (n[i++] != x) return false;
        }
        return true;
    };
    switch (users) {
    case 1:
        return n1 - 1;
    case 2:
        if (n[1] == 1) return n1 - 1;
        if (n[1] == 2) return n1 + 2;
        if (n[1] == 3) return n1 + 4;
        return 9;
    case 3:
        if (tail({1, 1})) return n1 - 1;
        if (tail({2, 1})) return n1 + 2;
        if (tail({3, 1})) return n1 + 4;
        if (tail({2, 2})) return n1 + 7;
        return 12;
    case 4:
        if (tail({1, 1, 1})) return n1 - 1;
        if (tail({2, 1, 1})) return n1 + 2;
        if (tail({3, 1, 1})) return 7;
        if (tail({2, 2, 1})) return n1 + 6;
        return 10;
    case 5:
        if (allOnes(n, 1)) return n1 - 1;
        if (n[2] == 1) return n1 + 2;
        return 6;
    case 6:
        if (allOnes(n, 1)) return n1 - 1;
        return 3;
    case 7:
        return n1 - 1;
    default:
        return 0;
    }
}

}  // namespace

void heSIGBCommonBlockBits(const coder::array<double, 2>& codes, bool centre26, double bandwidthMHz,
                           coder::array<double, 1>& out)
{
    const int bw = static_cast<int>(bandwidthMHz);
    const int subfields = (bw == 20 || bw == 40) ? 1 : (bw == 80 ? 2 : 4);
    const bool centreBit = bandwidthMHz >= 80.0;
    if (codes.numel() < subfields) {
        throw std::invalid_argument("HE-SIG-B: " + std::to_string(codes.numel()) + " allocation codes for " +
                                    std::to_string(subfields) + " subfields");
    }
    out.set_size(8 * subfields + (centreBit ? 1 : 0));
    for (int i = 0; i < subfields; ++i) putValue(out, 8 * i, checkedSubfield(codes[i], 8, "HE-SIG-B allocation code"), 8);
    if (centreBit) out[8 * subfields] = centre26 ? 1.0 : 0.0;
}

void heSIGBUserFieldBits(double staID, const double* streamBits, bool beamformed, double mcs, double dcm, bool ldpc,
                         bool muMIMO, coder::array<double, 1>& out)
{
    out.set_size(21);
    putValue(out, 0, checkedSubfield(staID, 11, "HE-SIG-B STA-ID"), 11);
    for (int i = 0; i < 3; ++i) out[11 + i] = streamBits[i];
    out[14] = muMIMO ? streamBits[3] : (beamformed ? 1.0 : 0.0);
    putValue(out, 15, checkedSubfield(mcs, 4, "HE-SIG-B MCS"), 4);
    out[19] = dcm;
    out[20] = ldpc ? 1.0 : 0.0;
}

void heSpatialConfigurationBits(const coder::array<double, 1>& streams, double* out)
{
    if (streams.size(0) < 1) throw std::invalid_argument("HE-SIG-B: spatial configuration of an RU without users");
    const int v = static_cast<int>(spatialConfiguration(streams));
    for (int i = 0; i < 4; ++i) out[i] = static_cast<double>((v >> i) & 1);
}

}  // namespace ZD::wlan::internal
