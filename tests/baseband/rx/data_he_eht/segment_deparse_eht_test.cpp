#include "baseband/rx/data_he_eht/segment_deparse_eht.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <vector>

namespace {

using ZD::coder::array;
using ZD::wlan::internal::EhtSubblockBits;
using ZD::wlan::internal::ehtSegmentDeparseBits;
using ZD::wlan::internal::ehtSegmentParseBits;
using ZD::wlan::internal::EhtSubblockSoftBits;

array<double, 2> row(const std::vector<double>& values)
{
    array<double, 2> out;
    out.set_size(1, static_cast<int>(values.size()));
    for (std::size_t k = 0; k < values.size(); ++k) out[static_cast<int>(k)] = values[k];
    return out;
}

// One subblock's values in the layout of the deparser's input.
EhtSubblockSoftBits soft(const std::vector<float>& v, int nsym, int nss)
{
    EhtSubblockSoftBits s;
    s.f1.set_size(static_cast<int>(v.size()) / (nsym * nss), nsym, nss);
    std::copy(v.begin(), v.end(), s.f1.begin());
    return s;
}

// MRU 484 + 996 with QPSK, one symbol: positions 0, 3, 6, ... from the
// 484-tone subblock; 1, 2, 4, 5, ... from the 996-tone one's bits 0 .. 1871;
// 2808 .. 2895 its bits 1872 .. 1959.
TEST(EhtSegmentDeparse, Mru484Plus996Qpsk)
{
    std::vector<float> small(936), large(1960);
    for (int k = 0; k < 936; ++k) small[k] = 10000.0f + k;
    for (int k = 0; k < 1960; ++k) large[k] = 20000.0f + k;
    array<EhtSubblockSoftBits, 2> subblocks;
    subblocks.set_size(1, 2);
    subblocks[0] = soft(small, 1, 1);
    subblocks[1] = soft(large, 1, 1);
    array<float, 2> out;
    ehtSegmentDeparseBits(subblocks, 1, 1, 2, row({484, 996}), false, out);
    ASSERT_EQ(out.size(0), 2896);
    EXPECT_EQ(out[0], 10000.0f);
    EXPECT_EQ(out[1], 20000.0f);
    EXPECT_EQ(out[2], 20001.0f);
    EXPECT_EQ(out[3], 10001.0f);
    EXPECT_EQ(out[5], 20003.0f);
    EXPECT_EQ(out[2805], 10935.0f);
    EXPECT_EQ(out[2807], 21871.0f);
    for (int k = 0; k < 88; ++k) ASSERT_EQ(out[2808 + k], 21872.0f + k);
}

// MRU 484 + 996 + 996 with BPSK: the residual bits of the two 996-tone
// subblocks alternate in pairs after position 2339.
TEST(EhtSegmentDeparse, Mru484Plus996Plus996ResidualRounds)
{
    std::vector<float> a(468), b(980), c(980);
    for (int k = 0; k < 468; ++k) a[k] = 10000.0f + k;
    for (int k = 0; k < 980; ++k) b[k] = 20000.0f + k;
    for (int k = 0; k < 980; ++k) c[k] = 30000.0f + k;
    array<EhtSubblockSoftBits, 2> subblocks;
    subblocks.set_size(1, 3);
    subblocks[0] = soft(a, 1, 1);
    subblocks[1] = soft(b, 1, 1);
    subblocks[2] = soft(c, 1, 1);
    array<float, 2> out;
    ehtSegmentDeparseBits(subblocks, 1, 1, 1, row({484, 996, 996}), false, out);
    ASSERT_EQ(out.size(0), 2428);
    const std::vector<float> tail(out.begin() + 2340, out.begin() + 2348);
    EXPECT_EQ(tail, (std::vector<float>{20936, 20937, 30936, 30937, 20938, 20939, 30938, 30939}));
    EXPECT_EQ(out[2427], 30979.0f);
}

struct Composition {
    std::vector<double> ruSizes;
    int dataTones;  // over all subblocks
};

// The exact inverse of the transmit segment parser, for every composition,
// modulation, DCM setting and two streams over three symbols.
TEST(EhtSegmentDeparse, InverseOfTheTransmitParserForEveryComposition)
{
    const std::vector<Composition> compositions = {
        {{484, 996}, 1448},           {{996, 484}, 1448},           {{242, 484, 996}, 1682},
        {{484, 242, 996}, 1682},      {{996, 242, 484}, 1682},      {{996, 484, 242}, 1682},
        {{484, 996, 996}, 2428},      {{996, 484, 996}, 2428},      {{996, 996, 484}, 2428},
        {{996, 996, 996}, 2940},      {{484, 996, 996, 996}, 3408}, {{996, 484, 996, 996}, 3408},
        {{996, 996, 484, 996}, 3408}, {{996, 996, 996, 484}, 3408}, {{1992}, 1960},
        {{3984}, 3920},
    };
    struct Modulation {
        double nbpscs;
        bool dcm;
    };
    const std::vector<Modulation> modulations = {{1, false}, {1, true},  {2, false}, {2, true}, {4, false},
                                                 {4, true},  {6, false}, {8, false}, {10, false}, {12, false}};
    std::mt19937 rng(20);
    const int nsym = 3, nss = 2;
    for (const Composition& c : compositions) {
        for (const Modulation& m : modulations) {
            SCOPED_TRACE(::testing::PrintToString(c.ruSizes) + " nbpscs " + std::to_string(m.nbpscs) +
                         (m.dcm ? " DCM" : ""));
            const int ncbpss = static_cast<int>(c.dataTones * (m.dcm ? m.nbpscs / 2 : m.nbpscs));
            array<signed char, 2> bits;
            bits.set_size(nsym * ncbpss, nss);
            for (signed char& b : bits) b = static_cast<signed char>(rng() & 1u);
            array<EhtSubblockBits, 2> parsed;
            array<double, 2> ru, v, f, full, other, n;
            const double count = ehtSegmentParseBits(bits, static_cast<double>(ncbpss) * nss, m.nbpscs,
                                                     row(c.ruSizes), m.dcm, parsed, ru, v, f, full, other, n);
            array<EhtSubblockSoftBits, 2> subblocks;
            subblocks.set_size(1, static_cast<int>(count));
            for (int l = 0; l < count; ++l) {
                const array<signed char, 2>& p = parsed[l].f1;
                subblocks[l].f1.set_size(p.size(0) / nsym, nsym, nss);
                for (int k = 0; k < p.numel(); ++k) subblocks[l].f1[k] = p[k] ? -1.0f : 1.0f;
            }
            array<float, 2> out;
            ehtSegmentDeparseBits(subblocks, nsym, nss, m.nbpscs, row(c.ruSizes), m.dcm, out);
            ASSERT_EQ(out.size(0), nsym * ncbpss);
            ASSERT_EQ(out.size(1), nss);
            for (int k = 0; k < bits.numel(); ++k) ASSERT_EQ(out[k], bits[k] ? -1.0f : 1.0f) << k;
        }
    }
}

TEST(EhtSegmentDeparse, RefusesWhatNoCompositionDescribes)
{
    array<EhtSubblockSoftBits, 2> subblocks;
    subblocks.set_size(1, 1);
    subblocks[0] = soft(std::vector<float>(1960), 1, 1);
    array<float, 2> out;
    EXPECT_THROW(ehtSegmentDeparseBits(subblocks, 1, 1, 2, row({484, 996}), false, out), std::invalid_argument);
    EXPECT_THROW(ehtSegmentDeparseBits(subblocks, 1, 1, 2, row({242, 242}), false, out), std::invalid_argument);
    EXPECT_THROW(ehtSegmentDeparseBits(subblocks, 1, 1, 3, row({1992}), false, out), std::invalid_argument);
    EXPECT_THROW(ehtSegmentDeparseBits(subblocks, 0, 1, 2, row({1992}), false, out), std::invalid_argument);
}

}  // namespace
