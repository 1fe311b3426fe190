// HE SU and EHT SU PPDUs from the transmit road through a channel to the
// receive road, as one table of seeded cases: the receiver must give back the
// MPDU with a passing FCS, the format, MCS, streams and guard interval, and a
// finite CSI over the RU's tones. The outside anchors are written out here:
// the RU tone counts (242 = 234 data + 8 pilots, 484 = 468 + 16, 996 = 980 +
// 16, 2 x 996 = 1960 + 32), the HE-LTF and EHT-LTF symbol lengths (3.2, 6.4
// and 12.8 us plus GI for 1x, 2x and 4x), the preambles (L-STF, L-LTF, L-SIG
// 20 us, RL-SIG 4, HE-SIG-A 8 or 16 for extended range, or U-SIG 8 and whole
// 4 us EHT-SIG symbols, then HE-STF/EHT-STF 4), the data symbols of 12.8 us
// plus GI, N_MA = max(0, ceil((N_SYM - 1) / M) - 1) midambles of N_LTF
// training symbols for midamble periodicity M, and the L-SIG rule LENGTH =
// ceil((TXTIME - 20) / 4) * 3 - 3 - m (m = 2 for HE SU, 1 for extended range,
// 0 for EHT). STBC, DCM and the upper 106-tone RU (106 = 102 data + 4 pilot
// tones) of extended range are options the wrapper's transmit parameters do
// not carry: those PPDUs come from the HE waveform generator, their PSDU an
// A-MPDU built here with the standard's delimiter (EOF, reserved, 14 length
// bits with bits 12-13 first, CRC-8 x^8 + x^2 + x + 1 preset to ones,
// complemented and sent c7 first, signature 0x4E), N_SYM a multiple of 2
// with STBC and DCM halving the bits per tone. A punctured EHT SU PPDU (the
// U-SIG punctured-channel value of 80 MHz: 1 to 4 for the 20 MHz subchannel
// 1 to 4 left empty) comes from the EHT waveform generator likewise; its RU
// is 484 + 242 tones (468 + 234 data).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "baseband/config/formats/config_eht.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/config/ru/allocation_info_eht.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/tx/waveform/waveform_generator_eht.h"
#include "baseband/tx/waveform/waveform_generator_he.h"
#include "receive_test_support.h"
#include "tests/baseband/config/config_test_util.h"

namespace {

using rx_api_test::cf;
using rx_api_test::withFCS;
constexpr double kNoiseFree = std::numeric_limits<double>::infinity();

// Data bits per data tone of one stream, MCS 0..13; MCS 14 (EHT DUP) is
// BPSK rate 1/2 with dual-carrier modulation on one half of the channel,
// copied onto the other half: an eighth of a bit per data tone.
constexpr double kBitsPerTone[15] = {0.5, 1, 1.5, 2, 3, 4, 4.5, 5, 6, 20.0 / 3, 7.5, 25.0 / 3, 9, 10, 0.125};


struct SUCase {
    const char* name;
    std::uint8_t format;  // 3 HE SU, 5 EHT SU
    std::uint8_t mcs, numSTS, txAntennas, rxAntennas, coding;
    std::uint16_t cbw, gi;  // MHz, ns
    std::uint8_t ltfType;   // 1x, 2x, 4x
    bool extendedRange;
    std::uint8_t midamble;    // HE high Doppler midamble periodicity; 0 without
    std::uint8_t extraLTFs;   // EHT-LTF symbols beyond the streams' count
    bool dup;                 // EHT DUP
    int octets;
    double snrDb, cfoHz, dopplerHz;
    int ltfSymbols;  // N_HE-LTF or N_EHT-LTF
    // HE SU options only the waveform generator takes.
    bool stbc = false;
    bool dcm = false;
    bool upper106 = false;
    // EHT SU: the U-SIG punctured-channel value (80 MHz); 0 without.
    int punctured = 0;
};

// The RU of the case: the whole channel, or the upper 106 tones of extended
// range; an 80 MHz DUP PPDU is carried on 484 + 484 tones (468 + 468 data).
int ruTones(const SUCase& c)
{
    if (c.upper106) return 106;
    if (c.punctured != 0) return 484 + 242;
    return c.cbw == 20 ? 242 : c.cbw == 40 ? 484 : c.cbw == 80 ? (c.dup ? 968 : 996) : 2 * 996;
}
int dataTones(const SUCase& c)
{
    if (c.upper106) return 102;
    if (c.punctured != 0) return 468 + 234;
    return c.cbw == 20 ? 234 : c.cbw == 40 ? 468 : c.cbw == 80 ? (c.dup ? 936 : 980) : 1960;
}

// The delimiter CRC-8 of the first 16 bits of a delimiter (b0 first), as
// the octet it is sent in.
std::uint8_t delimiterCRC(std::uint16_t header)
{
    std::uint8_t reg = 0xFF;
    for (int i = 0; i < 16; ++i) {
        const bool feedback = ((reg >> 7) & 1) != ((header >> i) & 1);
        reg = static_cast<std::uint8_t>(reg << 1);
        if (feedback) reg ^= 0x07;
    }
    reg = static_cast<std::uint8_t>(~reg);
    std::uint8_t sent = 0;
    for (int i = 0; i < 8; ++i) sent |= static_cast<std::uint8_t>(((reg >> (7 - i)) & 1) << i);
    return sent;
}

// An A-MPDU delimiter announcing `length` octets.
std::vector<std::uint8_t> delimiter(int length, bool eof)
{
    const std::uint16_t header =
        static_cast<std::uint16_t>((eof ? 1 : 0) | ((length >> 12) & 3) << 2 | (length & 0xFFF) << 4);
    return {static_cast<std::uint8_t>(header), static_cast<std::uint8_t>(header >> 8), delimiterCRC(header), 0x4E};
}

// One MPDU in an A-MPDU padded to `length` octets with EOF padding
// delimiters and zero octets, as bits (b0 of every octet first).
ZD::coder::array<signed char, 1> psduBits(const std::vector<std::uint8_t>& ampdu, std::size_t length)
{
    std::vector<std::uint8_t> psdu = ampdu;
    while (psdu.size() + 4 <= length) {
        const std::vector<std::uint8_t> pad = delimiter(0, true);
        psdu.insert(psdu.end(), pad.begin(), pad.end());
    }
    psdu.resize(length, 0);
    ZD::coder::array<signed char, 1> bits;
    bits.set_size(static_cast<int>(8 * length));
    for (std::size_t i = 0; i < 8 * length; ++i) bits[static_cast<int>(i)] = (psdu[i / 8] >> (i % 8)) & 1;
    return bits;
}

// The MPDU with its FCS behind an EOF delimiter, padded to 4 octets.
std::vector<std::uint8_t> singleMPDUAggregate(const std::vector<std::uint8_t>& mpdu)
{
    const std::vector<std::uint8_t> sealed = withFCS(mpdu);
    std::vector<std::uint8_t> ampdu = delimiter(static_cast<int>(sealed.size()), true);
    ampdu.insert(ampdu.end(), sealed.begin(), sealed.end());
    while (ampdu.size() % 4 != 0) ampdu.push_back(0);
    return ampdu;
}

// A generated waveform as the transmit antennas one after the other, peak 1.
std::vector<cf> normalised(const ZD::coder::array<creal_T, 2>& y)
{
    double peak = 0;
    for (int i = 0; i < y.numel(); ++i) peak = std::max(peak, std::hypot(y[i].re, y[i].im));
    std::vector<cf> wave(static_cast<std::size_t>(y.numel()));
    for (int i = 0; i < y.numel(); ++i) {
        wave[static_cast<std::size_t>(i)] = cf(static_cast<float>(y[i].re / peak), static_cast<float>(y[i].im / peak));
    }
    return wave;
}

// The HE SU PPDU of a case with the generator's options.
std::vector<cf> generatedHESU(const SUCase& c, const std::vector<std::uint8_t>& mpdu, std::uint8_t seed)
{
    using zdtest::row;
    using zdtest::text;
    ZD::wlanHESUConfig cfg;
    cfg.b_init(text(c.cbw == 20 ? "CBW20" : c.cbw == 40 ? "CBW40" : c.cbw == 80 ? "CBW80" : "CBW160"),
               c.gi / 1000.0, text(c.coding == 0 ? "BCC" : "LDPC"), c.ltfType, c.txAntennas, row({double(c.mcs)}),
               row({double(c.numSTS)}), c.extendedRange, false, 10, text("Direct"), false);
    cfg.STBC = c.stbc;
    cfg.DCM = c.dcm;
    cfg.Upper106ToneRU = c.upper106;
    const std::vector<std::uint8_t> ampdu = singleMPDUAggregate(mpdu);
    cfg.APEPLength = static_cast<double>(ampdu.size());
    ZD::coder::array<ZD::cell_wrap_10, 1> bits;
    bits.set_size(1);
    bits[0].f1 = psduBits(ampdu, static_cast<std::size_t>(cfg.getPSDULength()));
    ZuvevuriruZedudored engine;
    ZD::coder::array<creal_T, 2> y;
    ZD::wlanWaveformGenerator(&engine, bits, cfg, 0.0, seed, y);
    return normalised(y);
}

// The single-user EHT configuration with its RU rebuilt for a punctured
// channel.
struct PuncturedEHTSU : ZD::d_wlanEHTMUConfig {
    void puncture(ZuvevuriruZedudored& engine, int value)
    {
        ZD::EhtAllocationSummary info;
        ZD::wlan::internal::b_ehtAllocationInfo(&engine, ChannelBandwidth, 1.0, value, false, info);
        buildObjects(info);
        AllocationInfo = info;
        PuncturedSubchannels = info.PuncturedSubchannels;
        PuncturedChannelInfo = value;
    }
};

// The punctured 80 MHz EHT SU PPDU of a case.
std::vector<cf> generatedEHTSU(const SUCase& c, const std::vector<std::uint8_t>& mpdu, std::uint8_t seed)
{
    ZuvevuriruZedudored engine;
    PuncturedEHTSU cfg;
    cfg.c_init(&engine, c.gi / 1000.0, c.ltfType, c.txAntennas, c.extraLTFs, false);
    cfg.puncture(engine, c.punctured);
    const std::vector<std::uint8_t> ampdu = singleMPDUAggregate(mpdu);
    cfg.User[0].set_STAID();
    cfg.User[0].set_APEPLength(static_cast<double>(ampdu.size()));
    cfg.User[0].set_MCS(c.mcs);
    cfg.User[0].set_NumSpaceTimeStreams(c.numSTS);
    cfg.User[0].set_ChannelCoding();
    cfg.RU[0].c_set_SpatialMapping();
    ZD::coder::array<double, 2> lengths;
    cfg.psduLength(lengths);
    ZD::coder::array<creal_T, 2> y;
    ZD::wlanWaveformGenerator(&engine, psduBits(ampdu, static_cast<std::size_t>(lengths[0])), cfg, 0.0, seed, y);
    return normalised(y);
}

// No CSI tone of a punctured case lies in its empty 20 MHz subchannel k,
// the subcarriers -512 + 256 (k - 1) to -512 + 256 k - 1 of 80 MHz.
bool csiAvoidsPuncturedSubchannel(const SUCase& c, const std::vector<std::vector<std::int16_t>>& indices)
{
    if (c.punctured == 0) return true;
    if (indices.size() != 1) return false;
    const int low = -512 + 256 * (c.punctured - 1);
    for (const std::int16_t k : indices[0]) {
        if (k >= low && k < low + 256) return false;
    }
    return true;
}

// The PPDU's TXTIME (us) is one the standard allows for the case.
bool timingFits(const SUCase& c, double txTime)
{
    const double gi = c.gi / 1000.0;
    const double symbol = 12.8 + gi;
    const double ltf = 3.2 * c.ltfType + gi;
    const double bits = 16 + 8 * (c.octets + 8) + (c.coding == 0 ? 6 : 0);
    const double mSTBC = c.stbc ? 2 : 1;
    const double streams = c.numSTS / mSTBC;
    const double perSymbol = dataTones(c) * kBitsPerTone[c.mcs] * streams / (c.dcm ? 2 : 1);
    const double fewest = mSTBC * std::ceil(bits / (mSTBC * perSymbol));
    for (double nsym = fewest; nsym <= fewest + (c.coding == 0 ? 0 : mSTBC); nsym += mSTBC) {
        const double midambles = c.midamble == 0 ? 0 : std::max(0.0, std::ceil((nsym - 1) / c.midamble) - 1);
        const double training = (1 + midambles) * c.ltfSymbols * ltf;
        if (c.format == 3) {
            const double t = 20 + 4 + (c.extendedRange ? 16 : 8) + 4 + training + nsym * symbol;
            if (std::abs(t - txTime) < 1e-6) return true;
        } else {
            const double sig = (txTime - 20 - 4 - 8 - 4 - training - nsym * symbol) / 4;
            if (std::abs(sig - std::round(sig)) < 1e-6 && sig >= 1 && sig <= 16) return true;
        }
    }
    return false;
}

// Whether one seeded run of the case comes back whole.
bool loopsBack(const SUCase& c, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    BasebandWrapper wrapper;
    auto p = rx_api_test::loopParams(c.format, c.mcs, c.numSTS, c.txAntennas, c.coding, c.cbw, c.gi, seed);
    p.heLTFType = c.ltfType;
    p.ehtLTFType = c.ltfType;
    p.txHEExtendedRange = c.extendedRange ? 1 : 0;
    p.heHighDoppler = c.midamble != 0 ? 1 : 0;
    p.heMidamblePeriodicity = c.midamble != 0 ? c.midamble : 10;
    p.numESS = c.extraLTFs;
    p.ehtAllocationFlag = c.dup ? 1 : 0;
    const std::vector<std::uint8_t> mpdu = tx_test::mpdu(c.octets, static_cast<std::uint8_t>(seed));
    const std::vector<cf> wave = c.punctured != 0                  ? generatedEHTSU(c, mpdu, p.scramblerSeed)
                                 : c.stbc || c.dcm || c.upper106 ? generatedHESU(c, mpdu, p.scramblerSeed)
                                                                 : rx_api_test::transmitted(wrapper, p, mpdu);
    if (wave.empty()) return false;
    const double txTime = static_cast<double>(wave.size() / c.txAntennas) / c.cbw;
    EXPECT_TRUE(timingFits(c, txTime)) << "TXTIME " << txTime;
    // The L-SIG LENGTH of this TXTIME, and the receiver's inverse covering it.
    const double m = c.format == 5 ? 0 : c.extendedRange ? 1 : 2;
    const double length = std::ceil((txTime - 20) / 4) * 3 - 3 - m;
    EXPECT_EQ(std::fmod(length + m, 3.0), 0.0);
    const double rxTime = (length + 3 + m) / 3 * 4 + 20;
    EXPECT_GE(rxTime, txTime);
    EXPECT_LT(rxTime, txTime + 4);

    rx_api_test::ChannelSpec spec;
    spec.txAntennas = c.txAntennas;
    spec.rxAntennas = c.rxAntennas;
    spec.cbw = c.cbw;
    spec.snrDb = c.snrDb;
    spec.cfoHz = c.cfoHz;
    spec.delay = static_cast<int>(seed % 40);
    spec.dopplerHz = c.dopplerHz;
    spec.echoGain = c.dopplerHz != 0 ? 0.4 : 0;
    const std::vector<cf> x = rx_api_test::channel(spec, wave, rng);
    const auto results = wrapper.basebandSignal2Frame(x.data(), static_cast<std::uint32_t>(x.size() / c.rxAntennas),
                                                      c.rxAntennas, rx_api_test::rxParams(c.cbw, 0));
    int decoded = 0;
    bool whole = false;
    for (const auto& r : results) {
        if (!r->decodingFinished) continue;
        ++decoded;
        bool finite = r->csi.size() == 1 && !r->csi[0].empty();
        for (const auto& v : finite ? r->csi[0] : std::vector<cf>{}) {
            finite = finite && std::isfinite(v.real()) && std::isfinite(v.imag());
        }
        whole = r->packetFormat == c.format && r->cbw == c.cbw && r->mcs == std::vector<std::uint8_t>{c.mcs} &&
                r->numSTS == std::vector<std::uint8_t>{c.numSTS} && r->mpdus.size() == 1 &&
                r->mpdus[0] == std::vector<std::vector<std::uint8_t>>{withFCS(mpdu)} &&
                r->mpduFailed[0] == std::vector<bool>{false} && rx_api_test::fcsMatches(r->mpdus[0][0]) &&
                r->scramblerInitialState == std::vector<std::int16_t>{p.scramblerSeed} &&
                (r->rxSummary[29] | r->rxSummary[30] << 8) == c.gi && r->csiDims.size() == 1 &&
                r->csiDims[0][0] == ruTones(c) && finite &&
                std::abs(static_cast<double>(r->ppduLength) / c.cbw - txTime) < 4 &&
                csiAvoidsPuncturedSubchannel(c, r->csiSubcarrierIndices);
        EXPECT_TRUE(whole) << "seed " << seed << ": " << *r << " MCS " << (r->mcs.empty() ? -1 : r->mcs[0])
                           << " streams " << (r->numSTS.empty() ? -1 : r->numSTS[0]) << " CSI tones "
                           << (r->csiDims.empty() ? -1 : r->csiDims[0][0]) << " length " << r->ppduLength;
    }
    return decoded == 1 && whole;
}

TEST(ReceiveLoopbackSU, HEAndEHTSUPPDUsComeBackThroughAChannel)
{
    // name, format, mcs, streams, tx, rx, coding, cbw, gi, LTF type, extended
    // range, midamble, extra LTFs, DUP, octets, SNR, CFO, Doppler, N_LTF
    const std::vector<SUCase> cases = {
        // HE SU: 40 and 160 MHz, two streams.
        {"HE40 MCS7 LDPC", 3, 7, 1, 1, 1, 1, 40, 800, 4, false, 0, 0, false, 600, kNoiseFree, 0, 0, 1},
        {"HE40 MCS5 LDPC 24dB +100k", 3, 5, 1, 1, 1, 1, 40, 800, 4, false, 0, 0, false, 600, 24, 100e3, 0, 1},
        {"HE160 MCS4 LDPC", 3, 4, 1, 1, 1, 1, 160, 800, 4, false, 0, 0, false, 1500, kNoiseFree, 0, 0, 1},
        {"HE160 MCS2 LDPC 18dB -100k", 3, 2, 1, 1, 1, 1, 160, 800, 4, false, 0, 0, false, 1000, 18, -100e3, 0, 1},
        {"HE20 MCS4 BCC 2x2", 3, 4, 2, 2, 2, 0, 20, 800, 4, false, 0, 0, false, 400, kNoiseFree, 0, 0, 2},
        {"HE40 MCS3 LDPC 2x2 22dB 60k", 3, 3, 2, 2, 2, 1, 40, 800, 4, false, 0, 0, false, 400, 22, 60e3, 0, 2},
        // Guard intervals with their HE-LTF types.
        {"HE20 MCS3 0.8us 1x", 3, 3, 1, 1, 1, 0, 20, 800, 1, false, 0, 0, false, 300, kNoiseFree, 0, 0, 1},
        {"HE20 MCS3 1.6us 2x", 3, 3, 1, 1, 1, 0, 20, 1600, 2, false, 0, 0, false, 300, kNoiseFree, 0, 0, 1},
        {"HE20 MCS3 3.2us 4x", 3, 3, 1, 1, 1, 0, 20, 3200, 4, false, 0, 0, false, 300, kNoiseFree, 0, 0, 1},
        {"HE20 MCS7 LDPC 1.6us 2x 25dB -80k", 3, 7, 1, 1, 1, 1, 20, 1600, 2, false, 0, 0, false, 600, 25, -80e3, 0, 1},
        // Midambles under a moving echo.
        {"HE20 MCS0 midamble 10", 3, 0, 1, 1, 1, 0, 20, 800, 4, false, 10, 0, false, 600, kNoiseFree, 0, 300, 1},
        {"HE20 MCS2 midamble 20", 3, 2, 1, 1, 1, 1, 20, 800, 2, false, 20, 0, false, 1200, kNoiseFree, 0, 300, 1},
        {"HE20 MCS4 LDPC midamble 10 22dB", 3, 4, 1, 1, 1, 1, 20, 1600, 2, false, 10, 0, false, 900, 22, 50e3, 300, 1},
        // Extended range on the whole 242-tone RU.
        {"HE ER MCS0 BCC", 3, 0, 1, 1, 1, 0, 20, 800, 4, true, 0, 0, false, 200, kNoiseFree, 0, 0, 1},
        {"HE ER MCS2 LDPC 16dB -100k", 3, 2, 1, 1, 1, 1, 20, 800, 4, true, 0, 0, false, 200, 16, -100e3, 0, 1},
        // The generator's options: STBC (N_SS = N_STS / 2), DCM, the upper
        // 106-tone RU of extended range (MCS 0 only). Neither STBC nor DCM
        // goes with 4x HE-LTF and 0.8 us GI, whose signalling sets both bits.
        {"HE20 MCS3 BCC STBC 2x1", 3, 3, 2, 2, 1, 0, 20, 800, 2, false, 0, 0, false, 300, kNoiseFree, 0, 0, 2, true},
        {"HE40 MCS4 LDPC STBC 2x2 22dB", 3, 4, 2, 2, 2, 1, 40, 1600, 2, false, 0, 0, false, 500, 22, 30e3, 0, 2, true},
        {"HE20 MCS1 BCC DCM", 3, 1, 1, 1, 1, 0, 20, 3200, 4, false, 0, 0, false, 200, kNoiseFree, 0, 0, 1, false, true},
        {"HE20 MCS4 LDPC DCM 18dB", 3, 4, 1, 1, 1, 1, 20, 800, 2, false, 0, 0, false, 300, 18, -60e3, 0, 1, false,
         true},
        {"HE ER 106 MCS0 BCC", 3, 0, 1, 1, 1, 0, 20, 800, 4, true, 0, 0, false, 100, kNoiseFree, 0, 0, 1, false, false,
         true},
        {"HE ER 106 MCS0 LDPC DCM 14dB", 3, 0, 1, 1, 1, 1, 20, 1600, 2, true, 0, 0, false, 100, 14, 50e3, 0, 1, false,
         true, true},
        // EHT SU: 40 and 160 MHz, 2x and 4x EHT-LTF, two streams, extra
        // EHT-LTF symbols, DUP.
        {"EHT40 MCS9 LDPC 4x", 5, 9, 1, 1, 1, 1, 40, 800, 4, false, 0, 0, false, 800, kNoiseFree, 0, 0, 1},
        {"EHT40 MCS7 LDPC 2x 1.6us", 5, 7, 1, 1, 1, 1, 40, 1600, 2, false, 0, 0, false, 800, kNoiseFree, 0, 0, 1},
        {"EHT40 MCS9 LDPC 30dB +100k", 5, 9, 1, 1, 1, 1, 40, 800, 4, false, 0, 0, false, 600, 30, 100e3, 0, 1},
        {"EHT160 MCS11 LDPC", 5, 11, 1, 1, 1, 1, 160, 800, 4, false, 0, 0, false, 2000, kNoiseFree, 0, 0, 1},
        {"EHT160 MCS3 LDPC 2x 20dB -100k", 5, 3, 1, 1, 1, 1, 160, 800, 2, false, 0, 0, false, 1000, 20, -100e3, 0, 1},
        {"EHT20 MCS4 LDPC 2x2", 5, 4, 2, 2, 2, 1, 20, 800, 4, false, 0, 0, false, 500, kNoiseFree, 0, 0, 2},
        {"EHT20 MCS3 BCC 2x2 22dB 40k", 5, 3, 2, 2, 2, 0, 20, 800, 4, false, 0, 0, false, 300, 22, 40e3, 0, 2},
        {"EHT20 MCS2 LDPC 1 extra LTF", 5, 2, 1, 1, 1, 1, 20, 800, 4, false, 0, 1, false, 300, kNoiseFree, 0, 0, 2},
        {"EHT80 MCS14 DUP", 5, 14, 1, 1, 1, 1, 80, 800, 4, false, 0, 0, true, 200, kNoiseFree, 0, 0, 1},
        {"EHT160 MCS14 DUP 16dB 70k", 5, 14, 1, 1, 1, 1, 160, 800, 4, false, 0, 0, true, 200, 16, 70e3, 0, 1},
        // Punctured 80 MHz from the generator.
        {"EHT80 MCS7 punctured 1", 5, 7, 1, 1, 1, 1, 80, 800, 4, false, 0, 0, false, 700, kNoiseFree, 0, 0, 1, false,
         false, false, 1},
        {"EHT80 MCS4 punctured 3 22dB", 5, 4, 1, 1, 1, 1, 80, 800, 2, false, 0, 0, false, 700, 22, -90e3, 0, 1, false,
         false, false, 3},
    };
    for (const SUCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int seeds = std::isinf(c.snrDb) ? 1 : 3;
        int good = 0;
        for (int s = 0; s < seeds; ++s) good += loopsBack(c, 200 + static_cast<std::uint32_t>(s)) ? 1 : 0;
        EXPECT_EQ(good, seeds) << c.name;
    }
}

}  // namespace
