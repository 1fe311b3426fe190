// HE and EHT waveform lengths against the standard's TXTIME arithmetic,
// written out here:
//   HE:  TXTIME = 20 + T_RL-SIG + T_HE-SIG-A + N_HE-SIG-B T_HE-SIG-B + T_HE-STF
//               + N_HE-LTF T_HE-LTF-SYM + N_SYM T_SYM + N_MA N_HE-LTF T_HE-LTF-SYM + T_PE
//   EHT: TXTIME = 20 + T_RL-SIG + T_U-SIG + N_EHT-SIG T_EHT-SIG + T_EHT-STF
//               + N_EHT-LTF T_EHT-LTF-SYM + N_SYM T_SYM + T_PE
// with T_RL-SIG = T_HE-STF = T_EHT-STF = 4 us, T_HE-SIG-A = 8 us (16 us for
// extended range), T_U-SIG = 8 us, one SIG-B or EHT-SIG symbol 4 us,
// T_SYM = 12.8 us + GI, an LTF symbol 3.2 / 6.4 / 12.8 us + GI for 1x / 2x / 4x,
// N_LTF = 1, 2, 4, 4, 6, 6, 8, 8 for 1 to 8 streams (EHT: plus the extra LTF
// symbols), N_MA = max(0, ceil((N_SYM - 1) / M_ma) - 1) under high Doppler,
// and T_PE from the nominal packet padding and the pre-FEC padding factor a
// (0 us: 0; 8 us: 0, 0, 4, 8; 16 us: 4, 8, 12, 16; 20 us: 8, 12, 16, 20 for
// a = 1 .. 4), 4 us in a packet without data. N_SYM and a come from the
// coding parameters (for BCC single-user cases also from the formula written
// out below); every waveform must have exactly TXTIME x sample rate rows.
// Also: midambles are the HE-LTF field again, the packet extension continues
// the last symbol, field powers, and the refusals of requests the signalling
// cannot describe.
#include "baseband/tx/waveform/waveform_generator_eht.h"
#include "baseband/tx/waveform/waveform_generator_he.h"

#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/coding_parameters_eht.h"
#include "baseband/config/parameters/coding_parameters_he.h"
#include "baseband/config/parameters/sig_coding_eht.h"
#include "baseband/config/parameters/sigb_coding_he.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/tx/fields_he/l_sig_he.h"
#include "baseband/tx/fields_he/ltf_he.h"
#include "tests/baseband/tx/data_he_eht/he_eht_data_test_support.h"
#include "tests/baseband/tx/tx_test_arrays.h"
#include "tests/baseband/tx/refused_waveform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ZD::coder::array;
using ZD::config::makeText;
namespace wi = ZD::wlan::internal;

using txtest::row;

array<signed char, 1> bitVector(int n, int seed)
{
    array<signed char, 1> b;
    b.set_size(n);
    for (int i = 0; i < n; ++i) b[i] = static_cast<signed char>(((i * 5 + seed) ^ (i / 3)) & 1);
    return b;
}

array<ZD::cell_wrap_10, 1> psduList(int count, int bits)
{
    array<ZD::cell_wrap_10, 1> cells;
    cells.set_size(count);
    for (int u = 0; u < count; ++u) cells[u].f1 = bitVector(bits, u);
    return cells;
}

// `count` copies of the first PSDU of psduList.
array<ZD::cell_wrap_10, 1> copiesOfOne(int count, int bits)
{
    array<ZD::cell_wrap_10, 1> cells;
    cells.set_size(count);
    for (int u = 0; u < count; ++u) cells[u].f1 = bitVector(bits, 0);
    return cells;
}

bool sameSamples(const array<creal_T, 2>& a, const array<creal_T, 2>& b)
{
    if (a.size(0) != b.size(0) || a.size(1) != b.size(1)) return false;
    for (int i = 0; i < a.numel(); ++i) {
        if (a[i].re != b[i].re || a[i].im != b[i].im) return false;
    }
    return true;
}

// ---- The standard's durations, in ns ----

double ltfSymbols(double streams)
{
    static constexpr double kTable[8] = {1, 2, 4, 4, 6, 6, 8, 8};
    return kTable[static_cast<int>(streams) - 1];
}

double ltfSymbolNs(double ltfType, double giUs)
{
    const double base = ltfType == 1.0 ? 3200.0 : ltfType == 2.0 ? 6400.0 : 12800.0;
    return base + std::round(giUs * 1000.0);
}

double packetExtensionNs(double nominalUs, double a)
{
    const int i = static_cast<int>(a) - 1;
    static constexpr double k8[4] = {0, 0, 4000, 8000};
    static constexpr double k16[4] = {4000, 8000, 12000, 16000};
    static constexpr double k20[4] = {8000, 12000, 16000, 20000};
    if (nominalUs == 8.0) return k8[i];
    if (nominalUs == 16.0) return k16[i];
    if (nominalUs == 20.0) return k20[i];
    return 0.0;
}

double midambles(bool highDoppler, double period, double nsym)
{
    if (!highDoppler || nsym <= period + 1.0) return 0.0;
    return std::max(0.0, std::ceil((nsym - 1.0) / period) - 1.0);
}

// TXTIME and where the first LTF symbol starts, its length and guard interval.
struct Timing {
    double totalNs, ltfStartNs, ltfSymbolNs, giNs;
};

struct HeTime {
    double sigANs, numSIGB, numLTF, ltfSymNs, giNs, nsym, numMidambles, peNs;
    Timing timing() const
    {
        const double ltfStart = 20000.0 + 4000.0 + sigANs + 4000.0 * numSIGB + 4000.0;
        return {ltfStart + numLTF * ltfSymNs + nsym * (12800.0 + giNs) + numMidambles * numLTF * ltfSymNs + peNs,
                ltfStart, ltfSymNs, giNs};
    }
};

Timing timingOf(const ZD::wlanHESUConfig& cfg)
{
    double init, mSTBC, a, aInit;
    bool extra;
    const double nsym = wi::b_heCodingParameters(cfg, init, mSTBC, a, aInit, extra);
    const bool er = cfg.isExtendedRangeFormat();
    return HeTime{er ? 16000.0 : 8000.0,
                  0.0,
                  ltfSymbols(cfg.NumSpaceTimeStreams),
                  ltfSymbolNs(cfg.HELTFType, cfg.GuardInterval),
                  std::round(cfg.GuardInterval * 1000.0),
                  nsym,
                  midambles(cfg.HighDoppler, cfg.MidamblePeriodicity, nsym),
                  nsym == 0.0 ? 4000.0 : packetExtensionNs(cfg.NominalPacketPadding, a)}
        .timing();
}

Timing timingOf(const ZD::wlanHEMUConfig& cfg)
{
    double init, mSTBC, a, aInit;
    bool extra;
    const double nsym = wi::d_heCodingParameters(cfg, init, mSTBC, a, aInit, extra);
    array<double, 2> perCC, cc1, cc2;
    bool centre[2];
    double nbpscs, ncbps, nsd, ndbps, nss, numCC, numSIGB;
    bool dcm, compression;
    wi::heSIGBCodingInfo(&cfg, perCC, cc1, cc2, centre, nbpscs, ncbps, nsd, ndbps, nss, dcm, compression, numCC,
                         numSIGB);
    double pe = 0.0;
    for (int u = 0; u < cfg.User.numel(); ++u) pe = std::max(pe, packetExtensionNs(cfg.User[u].NominalPacketPadding, a));
    return HeTime{8000.0,
                  numSIGB,
                  ltfSymbols(cfg.maxSpaceTimeStreamsPerRU()),
                  ltfSymbolNs(cfg.HELTFType, cfg.GuardInterval),
                  std::round(cfg.GuardInterval * 1000.0),
                  nsym,
                  midambles(cfg.HighDoppler, cfg.MidamblePeriodicity, nsym),
                  nsym == 0.0 ? 4000.0 : pe}
        .timing();
}

Timing timingOf(const ZD::EHTMUConfig& cfg)
{
    const wi::EHTDataSymbols d = wi::ehtDataSymbols(cfg, nullptr);
    wi::EhtSigCodingInfo info;
    array<ZD::cell_wrap_7, 2> lists;
    wi::ehtSIGCodingInfoLocal(cfg, info, lists);
    double pe = 0.0;
    for (int u = 0; u < cfg.User.numel(); ++u) {
        pe = std::max(pe, packetExtensionNs(cfg.User[u].NominalPacketPadding, d.paddingFactor));
    }
    const double numLTF = ltfSymbols(cfg.maxSpaceTimeStreamsPerRU()) + cfg.NumExtraLTFSymbols;
    const double gi = std::round(cfg.GuardInterval * 1000.0);
    const double ltfStart = 20000.0 + 4000.0 + 8000.0 + 4000.0 * info.NumEHTSIGSymbols + 4000.0;
    const double ltfSym = ltfSymbolNs(cfg.EHTLTFType, cfg.GuardInterval);
    return {ltfStart + numLTF * ltfSym + d.numSymbols * (12800.0 + gi) + (d.numSymbols == 0.0 ? 4000.0 : pe), ltfStart,
            ltfSym, gi};
}

double bandwidthMHz(const array<char, 2>& cbw)
{
    const std::string s(ZD::config::view(cbw));
    return std::stod(s.substr(3));
}

// ---- Configurations ----

ZD::wlanHESUConfig heSU(const char* cbw, double mcs, double streams, const char* coding, double gi, double ltf,
                        double apep)
{
    ZD::wlanHESUConfig cfg;
    cfg.b_init(makeText(cbw), gi, makeText(coding), ltf, streams, row({mcs}), row({streams}), false, false, 10,
               makeText("Direct"), false);
    cfg.APEPLength = apep;
    return cfg;
}

ZD::wlanHEMUConfig heMU(std::initializer_list<double> codes, double antennas, double gi, double ltf,
                        const char* coding, double apep)
{
    ZD::wlanHEMUConfig cfg;
    cfg.init(row(codes), gi, antennas, ltf, 0.0);
    cfg.SIGBCompression = false;
    for (int u = 0; u < cfg.User.numel(); ++u) {
        cfg.User[u].APEPLength = apep + 7.0 * u;
        cfg.User[u].MCS = u % 8;
        cfg.User[u].NumSpaceTimeStreams = 1.0;
        cfg.User[u].set_ChannelCoding(makeText(coding));
        cfg.User[u].STAID = u + 1.0;
    }
    for (int r = 0; r < cfg.RU.numel(); ++r) ZD::config::assign(cfg.RU[r].SpatialMapping, "Hadamard");
    return cfg;
}

// An EHT MU configuration from allocation codes, every user LDPC with one
// stream and MCS u mod 12, Hadamard mapping per RU.
ZD::c_wlanEHTMUConfig ehtMU(ZuvevuriruZedudored& engine, std::initializer_list<double> codes, double antennas,
                            double gi, double ltf, double apep)
{
    ZD::c_wlanEHTMUConfig cfg =
        hedata::ehtOfdma(engine, codes, gi, ltf, antennas, apep, [](int u) { return static_cast<double>(u % 12); });
    for (int r = 0; r < cfg.RU.numel(); ++r) cfg.RU[r].SpatialMapping = 1;
    return cfg;
}

// An EHT SU configuration of 20 to 320 MHz.
ZD::d_wlanEHTMUConfig ehtSU(ZuvevuriruZedudored& engine, int mhz, double mcs, double streams, double gi, double ltf,
                            double apep, double extraLTF = 0.0, bool dup = false)
{
    ZD::d_wlanEHTMUConfig cfg;
    switch (mhz) {
    case 20: cfg.init(&engine, gi, ltf, streams, extraLTF, dup); break;
    case 40: cfg.b_init(&engine, gi, ltf, streams, extraLTF, dup); break;
    case 80: cfg.c_init(&engine, gi, ltf, streams, extraLTF, dup); break;
    case 160: cfg.d_init(&engine, gi, ltf, streams, extraLTF, dup); break;
    default: cfg.e_init(&engine, gi, ltf, streams, extraLTF, dup); break;
    }
    cfg.User[0].APEPLength = apep;
    if (!dup) cfg.User[0].MCS = mcs;
    cfg.User[0].NumSpaceTimeStreams = streams;
    cfg.User[0].ChannelCoding = ZD::wlan::type::ChannelCoding::LDPC;
    cfg.RU[0].SpatialMapping = 0;
    return cfg;
}

// ---- Running a case ----

struct Generated {
    array<creal_T, 2> waveform;
    double expectedNs = 0.0;
    double mhz = 0.0;
    Timing timing{};

    // Mean power over the antennas of the first LTF symbol without its guard
    // interval: one FFT period of the training sequence, unit power up to the
    // tones a 2x or 1x sequence leaves out.
    double ltfPower() const;
};

template <typename Config, typename Bits>
Generated generate(ZuvevuriruZedudored& engine, const Bits& bits, const Config& cfg, double idle = 0.0)
{
    Generated g;
    g.timing = timingOf(cfg);
    g.expectedNs = g.timing.totalNs;
    g.mhz = bandwidthMHz(cfg.ChannelBandwidth);
    ZD::wlanWaveformGenerator(&engine, bits, cfg, idle, 93.0, g.waveform);
    return g;
}

void expectLength(const Generated& g, double chains, double idleRows = 0.0)
{
    EXPECT_EQ(static_cast<double>(g.waveform.size(0)), g.expectedNs * g.mhz / 1000.0 + idleRows)
        << "TXTIME " << g.expectedNs << " ns at " << g.mhz << " MHz";
    EXPECT_EQ(g.waveform.size(1), static_cast<int>(chains));
}

// Mean power, summed over the antennas, of rows [first, last).
double power(const array<creal_T, 2>& w, int first, int last)
{
    double p = 0.0;
    for (int c = 0; c < w.size(1); ++c) {
        for (int r = first; r < last; ++r) p += w.at(r, c).re * w.at(r, c).re + w.at(r, c).im * w.at(r, c).im;
    }
    return p / (last - first);
}

double Generated::ltfPower() const
{
    const int first = static_cast<int>((timing.ltfStartNs + timing.giNs) * mhz / 1000.0);
    const int last = static_cast<int>((timing.ltfStartNs + timing.ltfSymbolNs) * mhz / 1000.0);
    return power(waveform, first, last);
}

// The BCC symbol count and pre-FEC padding factor of one HE user without
// STBC: N_SYM = ceil((8 APEP + 16 + 6) / N_DBPS), N_excess = mod(8 APEP + 22,
// N_DBPS), a = 4 when N_excess is 0, else min(ceil(N_excess / N_DBPS,short), 4).
void heBCCSymbols(double apep, double ndbps, double ndbpsShort, double& nsym, double& a)
{
    const double bits = 8.0 * apep + 22.0;
    nsym = std::ceil(bits / ndbps);
    const double excess = std::fmod(bits, ndbps);
    a = excess == 0.0 ? 4.0 : std::min(std::ceil(excess / ndbpsShort), 4.0);
}

// ---- HE SU and extended-range SU ----

TEST(HEWaveformLength, SingleUserEveryPacketExtension)
{
    // 20 MHz, MCS 0, BCC: N_DBPS 117 (234 tones x 1/2), N_DBPS,short 30 (60 tones);
    // APEP 1 .. 16 gives every a, each with the three nominal paddings.
    ZuvevuriruZedudored engine;
    const auto bits = psduList(1, 200);
    std::vector<bool> seen(13, false);
    for (double nominal : {0.0, 8.0, 16.0}) {
        for (double apep = 1.0; apep <= 16.0; apep += 1.0) {
            SCOPED_TRACE("APEP " + std::to_string(apep) + " padding " + std::to_string(nominal));
            ZD::wlanHESUConfig cfg = heSU("CBW20", 0, 1, "BCC", 3.2, 4, apep);
            cfg.NominalPacketPadding = nominal;
            double nsym, a, init, mSTBC, codedA, aInit;
            bool extra;
            heBCCSymbols(apep, 117.0, 30.0, nsym, a);
            ASSERT_EQ(wi::b_heCodingParameters(cfg, init, mSTBC, codedA, aInit, extra), nsym);
            ASSERT_EQ(codedA, a);
            seen[static_cast<int>(packetExtensionNs(nominal, a) / 4000.0) + (nominal == 16.0 ? 8 : 0)] = true;
            const Generated g = generate(engine, bits, cfg);
            expectLength(g, 1);
            // The L-SIG announces the same TXTIME.
            double signalled = 0.0;
            wi::heLSIGLength(cfg, signalled);
            EXPECT_EQ(signalled, g.expectedNs);
        }
    }
    for (int pe : {0, 1, 2}) EXPECT_TRUE(seen[pe]) << pe;   // 0, 4, 8 us of the 8 us padding
    for (int pe : {9, 10, 11, 12}) EXPECT_TRUE(seen[pe]) << pe;  // 4 .. 16 us of the 16 us padding
}

TEST(HEWaveformLength, SingleUserTable)
{
    ZuvevuriruZedudored engine;
    struct Case {
        const char* name;
        std::function<ZD::wlanHESUConfig()> make;
    };
    const Case cases[] = {
        {"20 MHz 2x LTF 1.6 us", [] { return heSU("CBW20", 4, 1, "BCC", 1.6, 2, 300); }},
        {"20 MHz 1x LTF 0.8 us", [] { return heSU("CBW20", 7, 1, "LDPC", 0.8, 1, 500); }},
        {"40 MHz 2 streams LDPC", [] { return heSU("CBW40", 9, 2, "LDPC", 0.8, 2, 1500); }},
        {"80 MHz MCS 11", [] { return heSU("CBW80", 11, 1, "LDPC", 0.8, 2, 4000); }},
        {"160 MHz 2 streams MCS 11", [] { return heSU("CBW160", 11, 2, "LDPC", 3.2, 4, 6000); }},
        {"160 MHz 4 streams", [] { return heSU("CBW160", 5, 4, "LDPC", 0.8, 4, 3000); }},
        {"20 MHz 16 us padding LDPC", [] {
             ZD::wlanHESUConfig c = heSU("CBW20", 3, 2, "LDPC", 0.8, 2, 211);
             c.NominalPacketPadding = 16.0;
             return c;
         }},
        {"extended range 242 tones", [] {
             ZD::wlanHESUConfig c = heSU("CBW20", 0, 1, "BCC", 3.2, 4, 100);
             c.ExtendedRange = true;
             return c;
         }},
        {"extended range 106 tones", [] {
             ZD::wlanHESUConfig c = heSU("CBW20", 0, 1, "BCC", 0.8, 2, 60);
             c.ExtendedRange = true;
             c.Upper106ToneRU = true;
             return c;
         }},
        {"no-data packet 20 MHz", [] { return heSU("CBW20", 0, 1, "BCC", 3.2, 4, 0); }},
        {"no-data packet 80 MHz 2 streams", [] { return heSU("CBW80", 0, 2, "LDPC", 1.6, 2, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZD::wlanHESUConfig cfg = c.make();
        const Generated g = generate(engine, psduList(1, 333), cfg);
        expectLength(g, cfg.NumTransmitAntennas);
        // The extended-range HE-LTF goes out 3 dB stronger, as its field generator sends it.
        EXPECT_NEAR(g.ltfPower(), cfg.isExtendedRangeFormat() ? 2.0 : 1.0, 0.01);
    }
}

TEST(HEWaveformLength, SingleUserSendsTheFirstPSDU)
{
    ZuvevuriruZedudored engine;
    const ZD::wlanHESUConfig cfg = heSU("CBW20", 3, 1, "BCC", 0.8, 2, 60);
    const Generated two = generate(engine, psduList(2, 480), cfg);
    const Generated first = generate(engine, psduList(1, 480), cfg);
    EXPECT_TRUE(sameSamples(two.waveform, first.waveform));
    // Other bits give another data field.
    array<ZD::cell_wrap_10, 1> other = psduList(2, 480);
    other[0].f1[5] = static_cast<signed char>(1 - other[0].f1[5]);
    EXPECT_FALSE(sameSamples(generate(engine, other, cfg).waveform, first.waveform));
}

TEST(HEWaveformLength, IdleSamplesFollowThePacket)
{
    ZuvevuriruZedudored engine;
    const ZD::wlanHESUConfig cfg = heSU("CBW20", 0, 1, "BCC", 3.2, 4, 20);
    const Generated g = generate(engine, psduList(1, 160), cfg, 10e-6);
    expectLength(g, 1, 200.0);
    const int packet = g.waveform.size(0) - 200;
    // Past the window's overlap the idle samples are zero.
    for (int r = packet + 2; r < g.waveform.size(0); ++r) {
        EXPECT_EQ(g.waveform[r].re, 0.0);
        EXPECT_EQ(g.waveform[r].im, 0.0);
    }
}

TEST(HEWaveformLength, MidamblesRepeatTheLTFAndTheExtensionContinuesTheLastSymbol)
{
    // 20 MHz MCS 0 BCC, 2 streams (N_DBPS 234, N_DBPS,short 60): APEP 600
    // gives N_SYM 21 (one midamble at period 10), APEP 800 N_SYM 28 (two);
    // period 20 with N_SYM 28 one; APEP 250, N_SYM 9, none.
    ZuvevuriruZedudored engine;
    struct Case {
        double apep, period, nsym, numMidambles;
    };
    for (const Case& c : {Case{600, 10, 21, 1}, Case{800, 10, 28, 2}, Case{800, 20, 28, 1}, Case{250, 10, 9, 0}}) {
        SCOPED_TRACE(c.apep);
        ZD::wlanHESUConfig cfg = heSU("CBW20", 0, 2, "BCC", 0.8, 2, c.apep);
        cfg.NumTransmitAntennas = 2.0;
        cfg.HighDoppler = true;
        cfg.MidamblePeriodicity = c.period;
        cfg.NominalPacketPadding = 16.0;
        double nsym, a;
        heBCCSymbols(c.apep, 234.0, 60.0, nsym, a);
        ASSERT_EQ(nsym, c.nsym);
        ASSERT_EQ(midambles(true, c.period, nsym), c.numMidambles);
        const Generated g = generate(engine, psduList(1, 777), cfg);
        expectLength(g, 2);

        array<creal_T, 2> ltf;
        wi::heLTF(&engine, cfg, ltf);
        // Preamble: 20 + 4 + 8 + 4 us of pre-HE fields and HE-STF, then 2 HE-LTF symbols of 7.2 us.
        const int ltfStart = 36 * 20;
        const int ltfRows = ltf.size(0);
        ASSERT_EQ(ltfRows, 2 * 144);
        const int symbol = 272;  // 13.6 us
        for (int m = 0; m < c.numMidambles; ++m) {
            const int at = ltfStart + ltfRows + (m + 1) * static_cast<int>(c.period) * symbol + m * ltfRows;
            for (int ch = 0; ch < 2; ++ch) {
                for (int r = 2; r < ltfRows - 2; ++r) {
                    if (r % 144 <= 1 || r % 144 >= 142) continue;  // windowed symbol edges
                    ASSERT_EQ(g.waveform.at(at + r, ch).re, ltf.at(r, ch).re) << m << " " << r;
                    ASSERT_EQ(g.waveform.at(at + r, ch).im, ltf.at(r, ch).im) << m << " " << r;
                }
            }
        }
        // The packet extension repeats the last data symbol's useful 256 samples.
        const double peRows = packetExtensionNs(16.0, a) * 0.02;
        const int end = g.waveform.size(0);
        const int peStart = end - static_cast<int>(peRows);
        for (int ch = 0; ch < 2; ++ch) {
            for (int r = 2; r < peRows - 2; ++r) {
                const creal_T want = g.waveform.at(peStart - 256 + (r % 256), ch);
                EXPECT_EQ(g.waveform.at(peStart + r, ch).re, want.re) << r;
            }
        }
        // Data symbols between the midambles at unit power over the antennas.
        EXPECT_NEAR(power(g.waveform, ltfStart + ltfRows, ltfStart + ltfRows + 5 * symbol), 1.0, 0.15);
    }
}

TEST(HEWaveformLength, NoDataPacketExtensionContinuesTheLastLTFSymbol)
{
    ZuvevuriruZedudored engine;
    const ZD::wlanHESUConfig cfg = heSU("CBW20", 0, 1, "BCC", 3.2, 4, 0);
    const Generated g = generate(engine, array<ZD::cell_wrap_10, 1>(), cfg);
    expectLength(g, 1);
    const int end = g.waveform.size(0);
    ASSERT_EQ(end, (36000 + 16000 + 4000) / 50);  // one 4x LTF of 16 us, 4 us extension
    for (int r = 2; r < 78; ++r) EXPECT_EQ(g.waveform[end - 80 + r].re, g.waveform[end - 80 - 256 + r].re) << r;
}

// ---- HE MU ----

TEST(HEWaveformLength, MultiUserTable)
{
    ZuvevuriruZedudored engine;
    struct Case {
        const char* name;
        std::function<ZD::wlanHEMUConfig()> make;
    };
    const Case cases[] = {
        {"OFDMA nine 26-tone RUs", [] { return heMU({0}, 1, 3.2, 4, "BCC", 40); }},
        {"OFDMA four 52-tone RUs with 1.6 us", [] { return heMU({112}, 1, 1.6, 2, "BCC", 90); }},
        {"80 MHz with a punctured subchannel", [] { return heMU({192, 113, 192, 192}, 1, 0.8, 4, "BCC", 250); }},
        {"MU-MIMO 242 two users, SIG-B compressed", [] {
             ZD::wlanHEMUConfig c = heMU({193}, 2, 0.8, 2, "LDPC", 300);
             c.SIGBCompression = true;
             return c;
         }},
        {"MU-MIMO 242 two users, SIG-B not compressed", [] { return heMU({193}, 2, 0.8, 2, "LDPC", 300); }},
        {"40 MHz two 242-tone RUs", [] { return heMU({192, 192}, 1, 0.8, 4, "BCC", 500); }},
        {"80 MHz four RUs, 16 us padding", [] {
             ZD::wlanHEMUConfig c = heMU({192, 192, 192, 192}, 1, 3.2, 4, "BCC", 700);
             for (int u = 0; u < c.User.numel(); ++u) c.User[u].NominalPacketPadding = 16.0;
             return c;
         }},
        {"160 MHz eight RUs", [] { return heMU({192, 192, 192, 192, 192, 192, 192, 192}, 1, 0.8, 2, "LDPC", 900); }},
        {"high Doppler midambles", [] {
             ZD::wlanHEMUConfig c = heMU({192}, 1, 0.8, 2, "BCC", 600);
             c.HighDoppler = true;
             c.MidamblePeriodicity = 10.0;
             return c;
         }},
        {"a user with APEP 0", [] {
             ZD::wlanHEMUConfig c = heMU({0}, 1, 3.2, 4, "BCC", 40);
             c.User[3].APEPLength = 0.0;
             return c;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZD::wlanHEMUConfig cfg = c.make();
        const Generated g = generate(engine, psduList(cfg.User.numel(), 500), cfg);
        expectLength(g, cfg.NumTransmitAntennas);
        // One PSDU for every user is that PSDU given to each.
        const Generated one = generate(engine, psduList(1, 500), cfg);
        EXPECT_TRUE(sameSamples(one.waveform, generate(engine, copiesOfOne(cfg.User.numel(), 500), cfg).waveform));
        double signalled = 0.0;
        wi::heLSIGLength(cfg, signalled);
        EXPECT_EQ(signalled, g.expectedNs);
        EXPECT_NEAR(g.ltfPower(), 1.0, 0.01);
    }
}

// ---- EHT SU and MU ----

TEST(EHTWaveformLength, SingleUserTable)
{
    ZuvevuriruZedudored engine;
    struct Case {
        const char* name;
        std::function<ZD::d_wlanEHTMUConfig(ZuvevuriruZedudored&)> make;
    };
    const Case cases[] = {
        {"20 MHz MCS 0 4x", [](ZuvevuriruZedudored& e) { return ehtSU(e, 20, 0, 1, 3.2, 4, 100); }},
        {"20 MHz MCS 13 2x 0.8", [](ZuvevuriruZedudored& e) { return ehtSU(e, 20, 13, 1, 0.8, 2, 1200); }},
        {"40 MHz 2 streams 2x 1.6", [](ZuvevuriruZedudored& e) { return ehtSU(e, 40, 7, 2, 1.6, 2, 1000); }},
        {"80 MHz MCS 11 4x 0.8", [](ZuvevuriruZedudored& e) { return ehtSU(e, 80, 11, 1, 0.8, 4, 3000); }},
        {"160 MHz MCS 13", [](ZuvevuriruZedudored& e) { return ehtSU(e, 160, 13, 1, 0.8, 2, 8000); }},
        {"80 MHz an extra LTF symbol", [](ZuvevuriruZedudored& e) { return ehtSU(e, 80, 3, 1, 0.8, 2, 400, 1); }},
        {"80 MHz DUP mode", [](ZuvevuriruZedudored& e) { return ehtSU(e, 80, 14, 1, 0.8, 2, 300, 0, true); }},
        {"160 MHz DUP mode", [](ZuvevuriruZedudored& e) { return ehtSU(e, 160, 14, 1, 3.2, 4, 300, 0, true); }},
        {"20 MHz 20 us padding", [](ZuvevuriruZedudored& e) {
             ZD::d_wlanEHTMUConfig c = ehtSU(e, 20, 5, 1, 0.8, 2, 77);
             c.User[0].NominalPacketPadding = 20.0;
             return c;
         }},
        {"no-data packet 20 MHz", [](ZuvevuriruZedudored& e) { return ehtSU(e, 20, 0, 1, 0.8, 2, 0); }},
        {"no-data packet 160 MHz 2 streams", [](ZuvevuriruZedudored& e) { return ehtSU(e, 160, 0, 2, 3.2, 4, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZD::d_wlanEHTMUConfig cfg = c.make(engine);
        const Generated g = generate(engine, bitVector(999, 1), cfg);
        expectLength(g, cfg.NumTransmitAntennas);
        EXPECT_NEAR(g.ltfPower(), 1.0, 0.01);
    }
}

TEST(EHTWaveformLength, SingleUserEveryPacketExtension)
{
    ZuvevuriruZedudored engine;
    std::vector<double> seen;
    for (double nominal : {0.0, 8.0, 16.0, 20.0}) {
        for (double apep = 1.0; apep <= 40.0; apep += 3.0) {
            ZD::d_wlanEHTMUConfig cfg = ehtSU(engine, 20, 0, 1, 0.8, 2, apep);
            cfg.User[0].NominalPacketPadding = nominal;
            const wi::EHTDataSymbols d = wi::ehtDataSymbols(cfg, nullptr);
            const double pe = packetExtensionNs(nominal, d.paddingFactor);
            if (std::find(seen.begin(), seen.end(), nominal * 100000.0 + pe) == seen.end()) {
                seen.push_back(nominal * 100000.0 + pe);
            }
            SCOPED_TRACE("APEP " + std::to_string(apep) + " padding " + std::to_string(nominal));
            expectLength(generate(engine, bitVector(64, 2), cfg), 1);
        }
    }
    // 0; 0, 4, 8 us; 4 .. 16 us; 8 .. 20 us.
    EXPECT_EQ(seen.size(), 1u + 3u + 4u + 4u);
}

TEST(EHTWaveformLength, MultiUserTable)
{
    ZuvevuriruZedudored engine;
    struct Case {
        const char* name;
        std::function<ZD::c_wlanEHTMUConfig(ZuvevuriruZedudored&)> make;
    };
    const Case cases[] = {
        {"20 MHz nine 26-tone RUs", [](ZuvevuriruZedudored& e) { return ehtMU(e, {0}, 1, 0.8, 2, 60); }},
        {"40 MHz 484-tone MU-MIMO of five users", [](ZuvevuriruZedudored& e) {
             return ehtMU(e, {73, 74}, 5, 3.2, 4, 200);
         }},
        {"80 MHz 242 + 484 MRU with a punctured subchannel", [](ZuvevuriruZedudored& e) {
             return ehtMU(e, {104, 26, 105, 104}, 4, 1.6, 2, 400);
         }},
        {"80 MHz four 242-tone RUs, one punctured", [](ZuvevuriruZedudored& e) {
             return ehtMU(e, {64, 26, 64, 64}, 1, 0.8, 2, 300);
         }},
        {"160 MHz four 242 and a 996 of four users", [](ZuvevuriruZedudored& e) {
             return ehtMU(e, {64, 64, 64, 64, 80, 80, 80, 80}, 4, 0.8, 4, 800);
         }},
        {"a user with APEP 0", [](ZuvevuriruZedudored& e) {
             ZD::c_wlanEHTMUConfig c = ehtMU(e, {0}, 1, 0.8, 2, 60);
             c.User[4].APEPLength = 0.0;
             return c;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZD::c_wlanEHTMUConfig cfg = c.make(engine);
        const Generated g = generate(engine, psduList(cfg.User.numel(), 321), cfg);
        expectLength(g, cfg.NumTransmitAntennas);
        const Generated one = generate(engine, psduList(1, 321), cfg);
        EXPECT_TRUE(sameSamples(one.waveform, generate(engine, copiesOfOne(cfg.User.numel(), 321), cfg).waveform));
        EXPECT_NEAR(g.ltfPower(), 1.0, 0.02);
    }
}

// ---- Refusals ----

TEST(HEEHTWaveform, Refusals)
{
    ZuvevuriruZedudored engine;
    struct Case {
        const char* reason;  // part of the message
        std::function<void(array<creal_T, 2>&)> run;
    };
    const Case cases[] = {
        {"2 PSDUs for 9 users",
         [&](array<creal_T, 2>& y) {
             ZD::wlanWaveformGenerator(&engine, psduList(2, 100), heMU({0}, 1, 3.2, 4, "BCC", 40), 0, 93, y);
         }},
        {"3 PSDUs for 9 users",
         [&](array<creal_T, 2>& y) {
             ZD::wlanWaveformGenerator(&engine, psduList(3, 100), ehtMU(engine, {0}, 1, 0.8, 2, 60), 0, 93, y);
         }},
        {"no PSDU given",
         [&](array<creal_T, 2>& y) {
             ZD::wlanWaveformGenerator(&engine, array<ZD::cell_wrap_10, 1>(), heSU("CBW20", 0, 1, "BCC", 3.2, 4, 10),
                                       0, 93, y);
         }},
        {"no PSDU bits",
         [&](array<creal_T, 2>& y) {
             ZD::wlanWaveformGenerator(&engine, array<signed char, 1>(), ehtSU(engine, 20, 0, 1, 0.8, 2, 10), 0, 93,
                                       y);
         }},
        {"320",
         [&](array<creal_T, 2>& y) {
             ZD::wlanWaveformGenerator(&engine, bitVector(100, 0), ehtSU(engine, 320, 13, 1, 0.8, 2, 100), 0, 93, y);
         }},
        {"320",
         [&](array<creal_T, 2>& y) {
             ZD::wlanWaveformGenerator(&engine, bitVector(100, 0), ehtSU(engine, 320, 13, 1, 3.2, 4, 100), 0, 93, y);
         }},
        {"LTF",  // EHT-SIG cannot announce a 1x EHT-LTF
         [&](array<creal_T, 2>& y) {
             ZD::wlanWaveformGenerator(&engine, bitVector(100, 0), ehtSU(engine, 20, 3, 1, 0.8, 1, 100), 0, 93, y);
         }},
        {"3.2",  // HE MU cannot announce 2x LTF with 3.2 us
         [&](array<creal_T, 2>& y) {
             ZD::wlanWaveformGenerator(&engine, psduList(1, 100), heMU({192}, 1, 3.2, 2, "BCC", 40), 0, 93, y);
         }},
        {"LENGTH",  // beyond the L-SIG's 12 bits
         [&](array<creal_T, 2>& y) {
             ZD::wlanWaveformGenerator(&engine, psduList(1, 100), heSU("CBW20", 0, 1, "BCC", 3.2, 4, 6000), 0, 93, y);
         }},
        {"9 space-time streams",
         [&](array<creal_T, 2>& y) {
             ZD::wlanHESUConfig c = heSU("CBW160", 0, 8, "LDPC", 3.2, 4, 100);
             c.NumSpaceTimeStreams = 9.0;
             c.NumTransmitAntennas = 9.0;
             ZD::wlanWaveformGenerator(&engine, psduList(1, 100), c, 0, 93, y);
         }},
        {"MCS",  // EHT-SIG MCS outside its rows
         [&](array<creal_T, 2>& y) {
             ZD::c_wlanEHTMUConfig c = ehtMU(engine, {0}, 1, 0.8, 2, 60);
             c.EHTSIGMCS = 2.0;
             ZD::wlanWaveformGenerator(&engine, psduList(1, 100), c, 0, 93, y);
         }},
        // HE-SIG-A announces a 4x HE-LTF with 0.8 us by setting its DCM and STBC
        // bits, so neither option can go with that pair; the upper 106-tone RU
        // of the extended-range form carries MCS 0 only.
        {"STBC with the 4x HE-LTF and a 0.8 us",
         [&](array<creal_T, 2>& y) {
             ZD::wlanHESUConfig c = heSU("CBW20", 0, 2, "BCC", 0.8, 4, 100);
             c.STBC = true;
             ZD::wlanWaveformGenerator(&engine, psduList(1, 100), c, 0, 93, y);
         }},
        {"DCM with the 4x HE-LTF and a 0.8 us",
         [&](array<creal_T, 2>& y) {
             ZD::wlanHESUConfig c = heSU("CBW20", 1, 1, "BCC", 0.8, 4, 100);
             c.DCM = true;
             ZD::wlanWaveformGenerator(&engine, psduList(1, 100), c, 0, 93, y);
         }},
        {"MCS 1 on the upper 106-tone RU",
         [&](array<creal_T, 2>& y) {
             ZD::wlanHESUConfig c = heSU("CBW20", 1, 1, "BCC", 0.8, 2, 60);
             c.ExtendedRange = true;
             c.Upper106ToneRU = true;
             ZD::wlanWaveformGenerator(&engine, psduList(1, 100), c, 0, 93, y);
         }},
        // The extended-range form carries MCS 0 to 2; BCC codes RUs of at
        // most 242 tones, in HE and EHT alike.
        {"MCS 3, the extended-range form carries MCS 0 to 2",
         [&](array<creal_T, 2>& y) {
             ZD::wlanHESUConfig c = heSU("CBW20", 3, 1, "BCC", 0.8, 2, 60);
             c.ExtendedRange = true;
             ZD::wlanWaveformGenerator(&engine, psduList(1, 100), c, 0, 93, y);
         }},
        {"HE SU: BCC on an RU of 484 tones",
         [&](array<creal_T, 2>& y) {
             ZD::wlanWaveformGenerator(&engine, psduList(1, 100), heSU("CBW40", 3, 1, "BCC", 0.8, 2, 60), 0, 93, y);
         }},
        {"HE MU user 1: BCC on an RU of 484 tones",
         [&](array<creal_T, 2>& y) {
             ZD::wlanWaveformGenerator(&engine, psduList(1, 100), heMU({200}, 1, 0.8, 2, "BCC", 40), 0, 93, y);
         }},
        {"EHT: BCC on an RU of 996 tones",
         [&](array<creal_T, 2>& y) {
             ZD::d_wlanEHTMUConfig c = ehtSU(engine, 80, 3, 1, 0.8, 2, 100);
             c.User[0].ChannelCoding = ZD::wlan::type::ChannelCoding::BCC;
             ZD::wlanWaveformGenerator(&engine, bitVector(100, 0), c, 0, 93, y);
         }},
        {"EHT: BCC on an RU of 484 tones",
         [&](array<creal_T, 2>& y) {
             ZD::d_wlanEHTMUConfig c = ehtSU(engine, 40, 3, 1, 0.8, 2, 100);
             c.User[0].ChannelCoding = ZD::wlan::type::ChannelCoding::BCC;
             ZD::wlanWaveformGenerator(&engine, bitVector(100, 0), c, 0, 93, y);
         }},
        {"BSS color",
         [&](array<creal_T, 2>& y) {
             ZD::wlanHESUConfig c = heSU("CBW20", 0, 1, "BCC", 3.2, 4, 10);
             c.BSSColor = 64.0;
             ZD::wlanWaveformGenerator(&engine, psduList(1, 100), c, 0, 93, y);
         }},
        {"LTF",  // N_LTF beyond the P matrix: 4 streams and 5 extra symbols
         [&](array<creal_T, 2>& y) {
             ZD::wlanWaveformGenerator(&engine, bitVector(100, 0), ehtSU(engine, 80, 3, 4, 0.8, 2, 100, 5), 0, 93, y);
         }},
        {"subchannels",  // a punctured-subchannel list shorter than 80 MHz needs
         [&](array<creal_T, 2>& y) {
             ZD::c_wlanEHTMUConfig c = ehtMU(engine, {64, 26, 64, 64}, 1, 0.8, 2, 300);
             c.PuncturedSubchannels.set_size(1, 2);
             c.PuncturedSubchannels[0] = false;
             c.PuncturedSubchannels[1] = true;
             ZD::wlanWaveformGenerator(&engine, psduList(1, 100), c, 0, 93, y);
         }},
        {"padding",  // a user-defined padding source without bits
         [&](array<creal_T, 2>& y) {
             ZD::wlanHESUConfig c = heSU("CBW20", 0, 1, "BCC", 3.2, 4, 10);
             ZD::config::assign(c.PostFECPaddingSource, "User-defined");
             c.PostFECPaddingBits.set_size(0, 1);
             ZD::wlanWaveformGenerator(&engine, psduList(1, 100), c, 0, 93, y);
         }},
        {"punctured",  // every subchannel punctured: nothing to normalise over
         [&](array<creal_T, 2>& y) {
             ZD::c_wlanEHTMUConfig c = ehtMU(engine, {64, 26, 64, 64}, 1, 0.8, 2, 300);
             for (int i = 0; i < c.PuncturedSubchannels.numel(); ++i) c.PuncturedSubchannels[i] = true;
             ZD::wlanWaveformGenerator(&engine, psduList(1, 100), c, 0, 93, y);
         }},
        {"not an RU size",  // an RU size that places no tone
         [&](array<creal_T, 2>& y) {
             ZD::wlanHEMUConfig c = heMU({192}, 1, 3.2, 4, "BCC", 40);
             c.RU[0].Size = 7.0;
             ZD::wlanWaveformGenerator(&engine, psduList(1, 100), c, 0, 93, y);
         }},
        {"NDP",  // a no-data packet whose EHT-SIG bits do not fill a QPSK symbol
         [&](array<creal_T, 2>& y) {
             ZD::d_wlanEHTMUConfig c = ehtSU(engine, 20, 0, 1, 0.8, 2, 0);
             c.EHTSIGMCS = 1.0;
             ZD::wlanWaveformGenerator(&engine, array<signed char, 1>(), c, 0, 93, y);
         }},
        {"padding",  // an EHT user-defined padding source (2) without bits
         [&](array<creal_T, 2>& y) {
             ZD::d_wlanEHTMUConfig c = ehtSU(engine, 20, 0, 1, 0.8, 2, 10);
             c.User[0].PostFECPaddingSource = 2;
             c.User[0].PostFECPaddingBits.set_size(0);
             ZD::wlanWaveformGenerator(&engine, bitVector(100, 0), c, 0, 93, y);
         }},
        {"transmit antennas",
         [&](array<creal_T, 2>& y) {
             ZD::wlanHESUConfig c = heSU("CBW20", 0, 1, "BCC", 3.2, 4, 10);
             c.NumTransmitAntennas = 0.0;
             ZD::wlanWaveformGenerator(&engine, psduList(1, 100), c, 0, 93, y);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(txtest::refusedOutput(c.reason, c.run).numel(), 0);
    }
}

}  // namespace
