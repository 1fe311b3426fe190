// Waveform lengths against the standard's TXTIME arithmetic, written out here:
// data rates from the MCS tables, NSYM from the BCC formula or the LDPC
// encoding procedure (shortening, puncturing, the extra symbol), preamble
// durations per format; and the refusals of requests the L-SIG cannot carry.
#include "baseband/tx/waveform/ht_custom_mapping_correction.h"
#include "baseband/tx/waveform/tx_parameters_builders.h"
#include "baseband/tx/waveform/waveform_generator.h"

#include "baseband/config/formats/config_text.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "tests/baseband/tx/tx_test_arrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

using ZD::coder::array;
using ZD::config::makeText;

using txtest::bitsOf;
using txtest::row;

array<ZD::cell_wrap_10, 1> userBits(int n)
{
    array<ZD::cell_wrap_10, 1> cells;
    cells.set_size(1);
    cells[0].f1.set_size(n);
    for (int i = 0; i < n; ++i) cells[0].f1[i] = static_cast<signed char>((i * 5 + i / 7) % 2);
    return cells;
}

// Two BCC users of MCS 0 and 3 on 20 MHz, 100 and 200 octets, one stream each.
ZD::wlanVHTConfig twoUserVHT()
{
    ZD::wlanVHTConfig cfg;
    array<ZD::TextCell, 2> codings;
    codings.set_size(1, 2);
    codings[0].f1 = makeText("BCC");
    codings[1].f1 = makeText("BCC");
    cfg.init(makeText("CBW20"), makeText("Long"), 2, 2, row({1, 1}), row({0, 3}), 5, codings, row({0, 1}),
             makeText("Direct"));
    cfg.set_APEPLength(row({100, 200}));
    return cfg;
}

// Modulation and code rate of MCS 0..9 (HT uses 0..7 per stream).
constexpr double kBitsPerSubcarrier[10] = {1, 2, 2, 4, 4, 6, 6, 6, 8, 8};
constexpr double kRate[10] = {0.5, 0.5, 0.75, 0.5, 0.75, 2.0 / 3.0, 0.75, 5.0 / 6.0, 0.75, 5.0 / 6.0};

double dataSubcarriers(int mhz, bool vht)
{
    switch (mhz) {
    case 20: return 52;
    case 40: return 108;
    case 80: return 234;
    default: return vht ? 468 : 0;
    }
}

// The LDPC symbol count of the encoding procedure for Npld payload bits.
double ldpcSymbols(double npld, double ncbps, double rate, double mstbc)
{
    double navbits = ncbps * mstbc * std::ceil(npld / (ncbps * rate * mstbc));
    double ncw = 0.0, lldpc = 0.0;
    if (navbits <= 648) {
        ncw = 1;
        lldpc = navbits >= npld + 912 * (1 - rate) ? 1296 : 648;
    } else if (navbits <= 1296) {
        ncw = 1;
        lldpc = navbits >= npld + 1464 * (1 - rate) ? 1944 : 1296;
    } else if (navbits <= 1944) {
        ncw = 1;
        lldpc = 1944;
    } else if (navbits <= 2592) {
        ncw = 2;
        lldpc = navbits >= npld + 2916 * (1 - rate) ? 1944 : 1296;
    } else {
        ncw = std::ceil(npld / (1944 * rate));
        lldpc = 1944;
    }
    const double nshrt = std::max(0.0, ncw * lldpc * rate - npld);
    const double npunc = std::max(0.0, ncw * lldpc - navbits - nshrt);
    if ((npunc > 0.1 * ncw * lldpc * (1 - rate) && nshrt < 1.2 * npunc * rate / (1 - rate)) ||
        npunc > 0.3 * ncw * lldpc * (1 - rate)) {
        navbits += ncbps * mstbc;
    }
    return navbits / ncbps;
}

struct LengthCase {
    bool vht;
    int mhz;
    int mcs;  // per stream
    int nss;
    bool stbc;
    bool ldpc;
    bool shortGI;
    int octets;  // HT PSDU length, VHT APEP length
};

std::string nameOf(const LengthCase& c)
{
    return std::string(c.vht ? "VHT" : "HT") + std::to_string(c.mhz) + "_MCS" + std::to_string(c.mcs) + "x" +
           std::to_string(c.nss) + (c.stbc ? "_STBC" : "") + (c.ldpc ? "_LDPC" : "_BCC") +
           (c.shortGI ? "_SGI" : "_LGI") + "_" + std::to_string(c.octets);
}

// NSYM, and TXTIME in microseconds with the symbols of short GI rounded up to
// the 4 us grid.
void expectedTiming(const LengthCase& c, double& nsym, double& numLTF, double& txTime)
{
    const double mstbc = c.stbc ? 2.0 : 1.0;
    const double nsts = c.nss * mstbc;
    const double ncbps = dataSubcarriers(c.mhz, c.vht) * kBitsPerSubcarrier[c.mcs] * c.nss;
    const double ndbps = ncbps * kRate[c.mcs];
    const double npld = 8.0 * c.octets + 16.0;
    if (c.ldpc) {
        nsym = ldpcSymbols(npld, ncbps, kRate[c.mcs], mstbc);
    } else {
        nsym = mstbc * std::ceil((npld + 6.0) / (mstbc * ndbps));
    }
    static const double ltfs[8] = {1, 2, 4, 4, 6, 6, 8, 8};
    numLTF = ltfs[static_cast<int>(nsts) - 1];
    const double preamble = 20.0 + 8.0 + 4.0 + 4.0 * numLTF + (c.vht ? 4.0 : 0.0);
    txTime = preamble + (c.shortGI ? 4.0 * std::ceil(3.6 * nsym / 4.0) : 4.0 * nsym);
}

class WaveformLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(WaveformLengths, RowsFollowTheStandardsSymbolCountAndTXTIME)
{
    const LengthCase& c = GetParam();
    ZuvevuriruZedudored engine;
    array<creal_T, 2> waveform;
    const int nsts = c.nss * (c.stbc ? 2 : 1);
    if (c.vht) {
        ZD::wlanVHTConfig cfg;
        array<ZD::TextCell, 2> codings;
        codings.set_size(1, 1);
        codings[0].f1 = makeText(c.ldpc ? "LDPC" : "BCC");
        cfg.init(makeText("CBW" + std::to_string(c.mhz)), makeText(c.shortGI ? "Short" : "Long"), 1, nsts,
                 row({static_cast<double>(nsts)}), row({static_cast<double>(c.mcs)}), 0, codings, row({0}),
                 makeText("Direct"));
        cfg.STBC = c.stbc;
        cfg.set_APEPLength(row({static_cast<double>(c.octets)}));
        ZD::wlanWaveformGenerator(&engine, userBits(8 * c.octets), cfg, 0.0, 93, waveform);
    } else {
        ZD::wlanHTConfig cfg;
        cfg.init();
        cfg.set_ChannelBandwidth(makeText("CBW" + std::to_string(c.mhz)));
        cfg.set_NumSpaceTimeStreams(nsts);
        cfg.set_NumTransmitAntennas(nsts);
        cfg.set_MCS((c.nss - 1) * 8 + c.mcs);
        cfg.set_GuardInterval(makeText(c.shortGI ? "Short" : "Long"));
        cfg.set_ChannelCoding(makeText(c.ldpc ? "LDPC" : "BCC"));
        cfg.set_PSDULength(c.octets);
        ZD::wlanWaveformGenerator(&engine, bitsOf(8 * c.octets), cfg, 0.0, 93, waveform);
    }
    double nsym = 0.0, numLTF = 0.0, txTime = 0.0;
    expectedTiming(c, nsym, numLTF, txTime);
    const double n20 = c.mhz / 20.0;
    const double rows = n20 * (560.0 + 80.0 + 80.0 * numLTF + (c.vht ? 80.0 : 0.0) + nsym * (c.shortGI ? 72.0 : 80.0));
    EXPECT_EQ(waveform.size(0), rows) << "NSYM " << nsym;
    EXPECT_EQ(waveform.size(1), nsts);
    const double txTimeRows = txTime * c.mhz;
    if (c.shortGI) {
        // TXTIME rounds the short symbols up to whole 4 us; the packet itself ends earlier.
        EXPECT_GE(txTimeRows, waveform.size(0));
        EXPECT_LT(txTimeRows - waveform.size(0), 80.0 * n20);
    } else {
        EXPECT_EQ(waveform.size(0), txTimeRows);
    }
    for (int i = 0; i < waveform.numel(); ++i) ASSERT_TRUE(std::isfinite(waveform[i].re) && std::isfinite(waveform[i].im));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, WaveformLengths,
    ::testing::Values(LengthCase{false, 20, 0, 1, false, false, false, 104},  // 3360 rows
                      LengthCase{false, 20, 7, 1, false, false, true, 1500},
                      LengthCase{false, 20, 3, 2, false, true, false, 1000},
                      LengthCase{false, 40, 4, 3, false, false, true, 700},
                      LengthCase{false, 40, 1, 4, false, true, true, 4000},
                      LengthCase{false, 20, 0, 1, false, true, false, 1},
                      LengthCase{true, 20, 0, 1, false, false, false, 108},  // 3600 rows
                      LengthCase{true, 20, 4, 1, true, false, true, 500},
                      LengthCase{true, 40, 7, 2, false, true, false, 3000},
                      LengthCase{true, 80, 9, 2, false, true, false, 8000},
                      LengthCase{true, 80, 2, 3, false, false, true, 1234},
                      LengthCase{true, 160, 5, 1, false, true, true, 2000},
                      LengthCase{true, 160, 1, 4, true, true, false, 600},
                      LengthCase{true, 20, 3, 8, false, true, false, 900},
                      LengthCase{true, 40, 0, 5, false, false, false, 300},
                      LengthCase{true, 80, 6, 4, true, false, true, 2500}),
    [](const auto& info) { return nameOf(info.param); });

TEST(WaveformGenerator, NonHTLengthsIdleRowsAndNarrowBandwidths)
{
    ZuvevuriruZedudored engine;
    ZD::wlanNonHTConfig cfg;
    cfg.init();
    cfg.set_PSDULength(104);  // 100 octets and the FCS
    array<creal_T, 2> w;
    ZD::wlanWaveformGenerator(&engine, bitsOf(832), cfg, 0.0, 93, w);
    EXPECT_EQ(w.size(0), 3280);  // 400 + 36 symbols of 80
    ZD::wlanWaveformGenerator(&engine, bitsOf(832), cfg, 4e-6, 93, w);
    EXPECT_EQ(w.size(0), 3360);  // 80 idle rows per 4 us
    // The first idle sample carries the last symbol's falling ramp (half its
    // cyclic continuation at a 2-sample window); the rest stays silent.
    EXPECT_DOUBLE_EQ(w[3280].re, 0.5 * w[3200 + 16].re);
    EXPECT_DOUBLE_EQ(w[3280].im, 0.5 * w[3200 + 16].im);
    for (int r = 3281; r < 3360; ++r) EXPECT_EQ(w[r].re, 0.0) << r;
    cfg.set_NumTransmitAntennas(3);
    array<char, 2> cbw10 = makeText("CBW10");
    cfg.set_ChannelBandwidth(cbw10);
    ZD::wlanWaveformGenerator(&engine, bitsOf(832), cfg, 0.0, 93, w);
    EXPECT_EQ(w.size(0), 3280);
    EXPECT_EQ(w.size(1), 1);
}

TEST(WaveformGenerator, DSSSIsOneUnwindowedColumnAtElevenMegahertz)
{
    ZuvevuriruZedudored engine;
    ZD::wlanNonHTConfig cfg;
    cfg.init();
    ZD::config::assign(cfg.Modulation, "DSSS");
    cfg.set_PSDULength(100);
    cfg.set_NumTransmitAntennas(2);
    array<creal_T, 2> w;
    ZD::wlanWaveformGenerator(&engine, bitsOf(800), cfg, 1e-6, 93, w);
    // Long preamble: (128 + 16) SYNC and SFD bits, 48 header bits, 8 L data bits, 11 chips each.
    EXPECT_EQ(w.size(0), (128 + 16) * 11 + 48 * 11 + 800 * 11 + 11);
    EXPECT_EQ(w.size(1), 1);
    // Not windowed: chips keep their unit magnitude up to the first idle sample.
    for (int r = 0; r < w.size(0) - 11; ++r) ASSERT_NEAR(std::hypot(w[r].re, w[r].im), 1.0, 1e-12) << r;
    for (int r = w.size(0) - 11; r < w.size(0); ++r) EXPECT_EQ(w[r].re, 0.0);
}

TEST(WaveformGenerator, HTNullDataPacketAndTwoSampleIdleTail)
{
    ZuvevuriruZedudored engine;
    ZD::wlanHTConfig cfg;
    cfg.init();
    cfg.set_PSDULength(0);
    cfg.set_NumSpaceTimeStreams(2);
    cfg.set_NumTransmitAntennas(2);
    cfg.set_MCS(8);
    array<creal_T, 2> w;
    ZD::wlanWaveformGenerator(&engine, bitsOf(0), cfg, 0.0, 93, w);
    EXPECT_EQ(w.size(0), 640 + 2 * 80);
    // One idle sample is shorter than the window: it becomes the window length.
    ZD::wlanWaveformGenerator(&engine, bitsOf(0), cfg, 0.05e-6, 93, w);
    EXPECT_EQ(w.size(0), 640 + 2 * 80 + 2);
}

TEST(WaveformGenerator, VHTMultiUserSharesOneBitVectorAmongItsUsers)
{
    ZuvevuriruZedudored engine;
    const ZD::wlanVHTConfig cfg = twoUserVHT();
    array<creal_T, 2> w;
    ZD::wlanWaveformGenerator(&engine, userBits(500), cfg, 0.0, 93, w);
    // The longer user sets NSYM: MCS 0 carries 26 bits a symbol, MCS 3 104.
    const double nsym = std::max(std::ceil((8.0 * 100 + 16 + 6) / 26.0), std::ceil((8.0 * 200 + 16 + 6) / 104.0));
    EXPECT_EQ(w.size(0), 560 + 80 + 2 * 80 + 80 + 80 * nsym);
    EXPECT_EQ(w.size(1), 2);
}

TEST(WaveformGenerator, PrecodedConfigurationsMapEveryFieldWithTheSteeringMatrix)
{
    ZuvevuriruZedudored engine;
    array<CodingSchemeEnum, 2> bcc;
    bcc.set_size(1, 1);
    bcc[0] = CodingSchemeEnum::BCC;
    array<creal_T, 2> w;

    // HT, one stream over two antennas, steered for a 30 m path.
    PrecodingParameters distance;
    distance.txDistance = 30.0;
    ZD::wlanHTConfig ht;
    array<double, 2> sts = row({1});
    b_TxParameters::makeHTConfig(&engine, row({2}), sts, 2, CBWEnum::CBW20, GIEnum::GI800, bcc, 0, false, distance,
                                 row({200}), ht);
    ZD::wlanWaveformGenerator(&engine, bitsOf(1600), ht, 0.0, 93, w);
    EXPECT_EQ(w.size(0), 720 + 80 * std::ceil((8.0 * 200 + 22) / 78.0));
    EXPECT_EQ(w.size(1), 2);
    double power = 0.0;
    for (int i = 0; i < w.numel(); ++i) {
        ASSERT_TRUE(std::isfinite(w[i].re) && std::isfinite(w[i].im));
        power += w[i].re * w[i].re + w[i].im * w[i].im;
    }
    EXPECT_GT(power, 0.0);

    // VHT at 80 MHz, two streams over three antennas steered by CSI of two receivers.
    PrecodingParameters csi;
    csi.csi.set_size(242, 3, 2);
    for (int i = 0; i < csi.csi.numel(); ++i) csi.csi[i] = {std::cos(0.1 * i), std::sin(0.37 * i)};
    csi.numStreams = 2;
    ZD::wlanVHTConfig vht;
    b_TxParameters::makeVHTConfig(row({4}), row({2}), 3, CBWEnum::CBW80, GIEnum::GI800, bcc, 0, 0, csi, vht);
    vht.set_APEPLength(row({1000}));
    ZD::wlanWaveformGenerator(&engine, userBits(8000), vht, 0.0, 93, w);
    EXPECT_EQ(w.size(1), 3);
    // 44 us of preamble with two VHT-LTFs, then 4 us symbols of 1404 data bits.
    EXPECT_EQ(w.size(0), 80 * (44 + 4 * std::ceil((8.0 * 1000 + 22) / 1404.0)));
    for (int i = 0; i < w.numel(); ++i) ASSERT_TRUE(std::isfinite(w[i].re) && std::isfinite(w[i].im));
}

// The generators keep the data field's samples and the caller's waveform
// buffer from one PPDU to the next: a warm engine and buffer, after PPDUs of
// other formats and lengths, give the samples of a fresh engine and buffer to
// the bit (the legacy training fields are built again when the chains or the
// bandwidth change, the HT training fields when the mapping, its matrix, the
// streams or the bandwidth do), and a null data packet carries no data field left from
// before.
TEST(WaveformGenerator, AWarmEngineAndBufferGiveTheSamplesOfAFreshOne)
{
    ZD::wlanHTConfig ht;
    ht.init();
    ht.set_NumSpaceTimeStreams(2);
    ht.set_NumTransmitAntennas(2);
    ht.set_MCS(9);
    ht.set_PSDULength(300);
    ZD::wlanHTConfig ndp = ht;
    ndp.set_PSDULength(0);
    ZD::wlanNonHTConfig nonht;
    nonht.init();
    nonht.set_PSDULength(104);
    // The legacy training fields change with the chains and the bandwidth.
    ZD::wlanNonHTConfig twoChains = nonht;
    twoChains.set_NumTransmitAntennas(2);
    ZD::wlanNonHTConfig wide = twoChains;
    array<char, 2> cbw40 = makeText("CBW40");
    wide.set_ChannelBandwidth(cbw40);
    const ZD::wlanVHTConfig vht = twoUserVHT();
    // The HT training fields change with the mapping, its matrix (same
    // shape, one value apart), the streams and the bandwidth.
    ZD::wlanHTConfig fourier = ht;
    ZD::config::assign(fourier.SpatialMapping, "Fourier");
    ZD::wlanHTConfig custom = ht;
    ZD::config::assign(custom.SpatialMapping, "Custom");
    custom.SpatialMappingMatrix.set_size(2, 2, 1);
    const creal_T matrix[4] = {{0.8, 0.1}, {0.2, -0.3}, {-0.4, 0.5}, {0.6, 0.0}};
    for (int i = 0; i < 4; ++i) custom.SpatialMappingMatrix[i] = matrix[i];
    ZD::wlanHTConfig otherMatrix = custom;
    otherMatrix.SpatialMappingMatrix[3] = {0.6, 1e-9};
    ZD::wlanHTConfig directOtherMatrix = ht;  // a matrix the direct mapping does not read
    directOtherMatrix.SpatialMappingMatrix = custom.SpatialMappingMatrix;
    ZD::wlanHTConfig oneStream = ht;
    oneStream.set_NumSpaceTimeStreams(1);
    oneStream.set_NumTransmitAntennas(1);
    oneStream.set_MCS(3);
    ZD::wlanHTConfig htWide = ht;
    htWide.set_ChannelBandwidth(cbw40);

    enum class Kind { HT, NullDataHT, NonHT, NonHTTwoChains, NonHTWide, VHT, HTFourier, HTCustom, HTOtherMatrix,
                      HTDirectOtherMatrix, HTOneStream, HTWide };
    auto generate = [&](ZuvevuriruZedudored& engine, Kind kind, array<creal_T, 2>& w) {
        switch (kind) {
        case Kind::HT: ZD::wlanWaveformGenerator(&engine, bitsOf(2400), ht, 0.0, 93, w); break;
        case Kind::NullDataHT: ZD::wlanWaveformGenerator(&engine, bitsOf(0), ndp, 0.0, 93, w); break;
        case Kind::NonHT: ZD::wlanWaveformGenerator(&engine, bitsOf(832), nonht, 0.0, 93, w); break;
        case Kind::NonHTTwoChains: ZD::wlanWaveformGenerator(&engine, bitsOf(832), twoChains, 0.0, 93, w); break;
        case Kind::NonHTWide: ZD::wlanWaveformGenerator(&engine, bitsOf(832), wide, 0.0, 93, w); break;
        case Kind::VHT: ZD::wlanWaveformGenerator(&engine, userBits(500), vht, 0.0, 93, w); break;
        case Kind::HTFourier: ZD::wlanWaveformGenerator(&engine, bitsOf(2400), fourier, 0.0, 93, w); break;
        case Kind::HTCustom: ZD::wlanWaveformGenerator(&engine, bitsOf(2400), custom, 0.0, 93, w); break;
        case Kind::HTOtherMatrix: ZD::wlanWaveformGenerator(&engine, bitsOf(2400), otherMatrix, 0.0, 93, w); break;
        case Kind::HTDirectOtherMatrix:
            ZD::wlanWaveformGenerator(&engine, bitsOf(2400), directOtherMatrix, 0.0, 93, w);
            break;
        case Kind::HTOneStream: ZD::wlanWaveformGenerator(&engine, bitsOf(2400), oneStream, 0.0, 93, w); break;
        case Kind::HTWide: ZD::wlanWaveformGenerator(&engine, bitsOf(2400), htWide, 0.0, 93, w); break;
        }
    };
    ZuvevuriruZedudored warm;
    array<creal_T, 2> kept;
    for (Kind kind : {Kind::HT, Kind::NullDataHT, Kind::NonHT, Kind::NonHTTwoChains, Kind::NonHTWide, Kind::NonHT,
                      Kind::VHT, Kind::HT, Kind::NonHT, Kind::NullDataHT, Kind::HTFourier, Kind::HTCustom,
                      Kind::HTOtherMatrix, Kind::HTCustom, Kind::HT, Kind::HTDirectOtherMatrix, Kind::HTOneStream,
                      Kind::HTWide, Kind::HT}) {
        generate(warm, kind, kept);
        ZuvevuriruZedudored fresh;
        array<creal_T, 2> expected;
        generate(fresh, kind, expected);
        ASSERT_EQ(kept.size(0), expected.size(0)) << static_cast<int>(kind);
        ASSERT_EQ(kept.size(1), expected.size(1)) << static_cast<int>(kind);
        for (int i = 0; i < kept.numel(); ++i) {
            ASSERT_EQ(std::memcmp(&kept[i], &expected[i], sizeof(creal_T)), 0) << static_cast<int>(kind) << " " << i;
        }
        if (kind == Kind::NullDataHT) {
            EXPECT_EQ(kept.size(0), 640 + 2 * 80);  // preamble and two HT-LTFs only
        }
    }
}

TEST(WaveformGenerator, HTExtensionStreamsAddTheirLTFs)
{
    ZuvevuriruZedudored engine;
    array<CodingSchemeEnum, 2> bcc;
    bcc.set_size(1, 1);
    bcc[0] = CodingSchemeEnum::BCC;
    PrecodingParameters none;
    ZD::wlanHTConfig cfg;
    array<double, 2> sts = row({2});
    b_TxParameters::makeHTConfig(&engine, row({1}), sts, 2, CBWEnum::CBW20, GIEnum::GI800, bcc, 1, false, none,
                                 row({300}), cfg);
    array<creal_T, 2> w;
    ZD::wlanWaveformGenerator(&engine, bitsOf(2400), cfg, 0.0, 93, w);
    // Two HT-LTFs for the space-time streams, one for the extension stream; MCS 9 carries 104 bits a symbol.
    EXPECT_EQ(w.size(0), 640 + 3 * 80 + 80 * std::ceil((8.0 * 300 + 22) / 104.0));
    EXPECT_EQ(w.size(1), 4);
}

TEST(WaveformGenerator, RefusesWhatTheLSIGCannotSignalOrNothingCanCarry)
{
    ZuvevuriruZedudored engine;
    array<creal_T, 2> w;
    ZD::wlanHTConfig ht;
    ht.init();
    ht.set_PSDULength(65535);  // MCS 0: about 20 ms, far beyond 5.484 ms
    try {
        ZD::wlanWaveformGenerator(&engine, bitsOf(8), ht, 0.0, 93, w);
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("TXTIME"), std::string::npos) << e.what();
    }
    ZD::wlanVHTConfig vht;
    array<ZD::TextCell, 2> codings;
    codings.set_size(1, 1);
    codings[0].f1 = makeText("BCC");
    vht.init(makeText("CBW20"), makeText("Long"), 1, 1, row({1}), row({0}), 0, codings, row({0}), makeText("Direct"));
    vht.set_APEPLength(row({30000}));
    EXPECT_THROW(ZD::wlanWaveformGenerator(&engine, userBits(8), vht, 0.0, 93, w), std::invalid_argument);
    ZD::wlanNonHTConfig nonht;
    nonht.init();
    nonht.InactiveSubchannels = true;
    EXPECT_THROW(ZD::wlanWaveformGenerator(&engine, bitsOf(8), nonht, 0.0, 93, w), std::invalid_argument);
    nonht.InactiveSubchannels = false;
    for (double octets : {0.0, 4096.0, 10.5}) {
        nonht.set_PSDULength(octets);
        EXPECT_THROW(ZD::wlanWaveformGenerator(&engine, bitsOf(8), nonht, 0.0, 93, w), std::invalid_argument) << octets;
    }
    nonht.set_PSDULength(4095);
    ZD::wlanWaveformGenerator(&engine, bitsOf(8), nonht, 0.0, 93, w);
    EXPECT_EQ(w.size(0), 400 + 80 * 1366);  // (8 x 4095 + 22) / 24 rounded up
    EXPECT_THROW(ZD::wlanWaveformGenerator(&engine, bitsOf(8), nonht, -1.0, 93, w), std::invalid_argument);
    EXPECT_EQ(w.numel(), 0);  // nothing of an earlier waveform is left
    array<double, 2> notBits = bitsOf(8);
    notBits[3] = 2.0;
    EXPECT_THROW(ZD::wlanWaveformGenerator(&engine, notBits, nonht, 0.0, 93, w), std::invalid_argument);
}

TEST(HTCustomMappingCorrection, ScalesThePreHTFieldsOfTheBandwidth)
{
    for (int mhz : {20, 40}) {
        for (int nsts : {1, 2, 3, 4}) {
            ZD::wlanHTConfig cfg;
            cfg.init();
            cfg.set_ChannelBandwidth(makeText("CBW" + std::to_string(mhz)));
            cfg.set_NumSpaceTimeStreams(nsts);
            cfg.c_set_SpatialMapping();
            const int preHT = 560 * mhz / 20;
            array<creal_T, 2> w;
            w.set_size(preHT + 100, 2);
            for (int i = 0; i < w.numel(); ++i) w[i] = {1.0 + i, -0.5 * i};
            const array<creal_T, 2> before = w;
            ZD::wlan::internal::correctHTCustomMappingPreHTPower(cfg, w);
            const double f = nsts == 1 ? 2.0 : nsts == 2 ? std::sqrt(2.0) : nsts == 3 ? 2.0 / std::sqrt(3.0) : 1.0;
            for (int c = 0; c < 2; ++c) {
                for (int r = 0; r < preHT; ++r) EXPECT_DOUBLE_EQ(w.at(r, c).re, f * before.at(r, c).re);
                EXPECT_DOUBLE_EQ(w.at(preHT, c).re, (f * before.at(preHT - 1, c).re + before.at(preHT + 1, c).re) / 2);
                for (int r = preHT + 1; r < preHT + 100; ++r) EXPECT_EQ(w.at(r, c).re, before.at(r, c).re);
            }
        }
    }
    ZD::wlanHTConfig direct;
    direct.init();
    array<creal_T, 2> w;
    w.set_size(600, 1);
    w[0] = {3.0, 0.0};
    ZD::wlan::internal::correctHTCustomMappingPreHTPower(direct, w);
    EXPECT_EQ(w[0].re, 3.0);
    direct.c_set_SpatialMapping();
    w.set_size(561, 1);
    EXPECT_THROW(ZD::wlan::internal::correctHTCustomMappingPreHTPower(direct, w), std::invalid_argument);
}

}  // namespace
