// EHT-SIG: the content-channel bit layouts written out from the standard's
// tables, the coded symbols of an EHT SU PPDU read back by a plain DFT, the
// subfield codes and the refusals.
#include "baseband/tx/fields_eht/eht_sig.h"
#include "baseband/tx/fields_eht/eht_sig_content_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <stdexcept>
#include <string>
#include <vector>

#include "baseband/config/parameters/sig_coding_eht.h"
#include "tests/baseband/config/config_test_util.h"
#include "tests/baseband/tx/fields/field_test_support.h"

namespace {

using namespace field_test;
using ZD::coder::array;
namespace wi = ZD::wlan::internal;

ZD::d_wlanEHTMUConfig su20()
{
    ZD::d_wlanEHTMUConfig cfg;
    cfg.init(nullptr, 3.2, 4.0, 1.0, 0.0, false);
    cfg.EHTSIGMCS = 0.0;
    cfg.User[0].MCS = 0.0;
    cfg.User[0].STAID = 5.0;
    cfg.User[0].APEPLength = 100.0;
    cfg.User[0].ChannelCoding = ZD::wlan::type::ChannelCoding::BCC;
    return cfg;
}

Bits contentBits(const ZD::EHTMUConfig& cfg, wi::EhtSigCodingInfo& info)
{
    array<ZD::cell_wrap_7, 2> lists;
    wi::ehtSIGCodingInfoLocal(cfg, info, lists);
    array<signed char, 3> bits;
    wi::ehtSIGContentChannelBits(cfg, info, lists, bits);
    return Bits(bits.begin(), bits.end());
}

TEST(EHTSIG, SingleUserTwentyMegahertzLayout)
{
    ZD::d_wlanEHTMUConfig cfg = su20();
    wi::EhtSigCodingInfo info;
    const Bits got = contentBits(cfg, info);
    ASSERT_EQ(got.size(), 52u);
    EXPECT_EQ(info.NumEHTSIGSymbols, 2.0);
    // Common: spatial reuse 0, GI+LTF 3 (4x, 3.2 us), one EHT-LTF (code 0),
    // then LDPC extra segment, padding factor, PE disambiguity (bits 9-12, the
    // data field's), disregard 1111, non-OFDMA users - 1 = 0.
    Bits want = {0, 0, 0, 0, 1, 1, 0, 0, 0};
    want.insert(want.end(), got.begin() + 9, got.begin() + 13);
    append(want, 0b1111, 4);
    append(want, 0, 3);
    // User: STA-ID 5, MCS 0, reserved 1, Nss 0, not beamformed, BCC.
    append(want, 5, 11);
    append(want, 0, 4);
    append(want, 1, 1);
    append(want, 0, 4);
    append(want, 0, 1);
    append(want, 0, 1);
    const Bits crc = crc8(want);
    want.insert(want.end(), crc.begin(), crc.begin() + 4);
    append(want, 0, 6);
    EXPECT_EQ(got, want);

    // The two BPSK symbols: coded, interleaved in 13 columns, every tone as mapped.
    array<creal_T, 2> y;
    ZuvevuriruZedudored engine;
    wi::ehtSIG(&engine, cfg, y);
    ASSERT_EQ(y.size(0), 160);
    ASSERT_EQ(y.size(1), 1);
    const Bits coded = convolve(want);
    const std::vector<int> tones = htDataTones20();
    const double scale = 64.0 / std::sqrt(56.0);
    const double polarity[2] = {-1.0, -1.0};  // p4, p5 of the polarity sequence 1, 1, 1, 1, -1, -1, ...
    for (int sym = 0; sym < 2; ++sym) {
        const Bits block = interleaveBPSK(Bits(coded.begin() + 52 * sym, coded.begin() + 52 * sym + 52), 13);
        const std::vector<cd> x = demodulate(y, 0, 80 * sym + 16, 64);
        for (std::size_t i = 0; i < tones.size(); ++i) {
            const double want = 2.0 * block[i] - 1.0;
            EXPECT_NEAR(std::abs(x[static_cast<std::size_t>(tones[i] + 32)] / scale - want), 0.0, 1e-9)
                << sym << " " << tones[i];
        }
        const double p = polarity[sym];
        EXPECT_NEAR(std::abs(x[32 - 21] / scale - p) + std::abs(x[32 + 21] / scale + p), 0.0, 1e-9);
    }
}

TEST(EHTSIG, SoundingNDPAndMCSRows)
{
    ZD::d_wlanEHTMUConfig cfg = su20();
    cfg.User[0].APEPLength = 0.0;
    wi::EhtSigCodingInfo info;
    const Bits got = contentBits(cfg, info);
    Bits want = {0, 0, 0, 0, 1, 1, 0, 0, 0};
    append(want, 0, 4);  // one stream
    append(want, 0, 1);
    append(want, 0b11, 2);
    const Bits crc = crc8(want);
    want.insert(want.end(), crc.begin(), crc.begin() + 4);
    append(want, 0, 6);
    EXPECT_EQ(got, want);
    ZuvevuriruZedudored engine;
    array<creal_T, 2> y;
    wi::ehtSIG(&engine, cfg, y);
    EXPECT_EQ(y.size(0), 80);
    cfg.EHTSIGMCS = 15.0;
    wi::ehtSIG(&engine, cfg, y);
    EXPECT_EQ(y.size(0), 160);
    cfg.EHTSIGMCS = 1.0;
    EXPECT_THROW(wi::ehtSIG(&engine, cfg, y), std::invalid_argument);

    ZD::d_wlanEHTMUConfig data = su20();
    data.EHTSIGMCS = 15.0;
    data.User[0].APEPLength = 100.0;
    wi::ehtSIG(&engine, data, y);
    EXPECT_EQ(y.size(0), 4 * 80);
    data.EHTSIGMCS = 2.0;
    EXPECT_THROW(wi::ehtSIG(&engine, data, y), std::invalid_argument);
}

TEST(EHTSIG, OFDMAEightyMegahertzContentChannels)
{
    ZuvevuriruZedudored engine;
    ZD::c_wlanEHTMUConfig cfg;
    cfg.b_init(&engine, zdtest::row({64, 64, 64, 64}));  // a 242-tone RU per subchannel, users 0 .. 3
    cfg.EHTSIGMCS = 0.0;
    wi::EhtSigCodingInfo info;
    array<ZD::cell_wrap_7, 2> lists;
    wi::ehtSIGCodingInfoLocal(cfg, info, lists);
    array<signed char, 3> bits;
    wi::ehtSIGContentChannelBits(cfg, info, lists, bits);
    ASSERT_EQ(bits.size(0), 104);  // 4 symbols of 26 bits
    ASSERT_EQ(bits.size(1), 2);
    ASSERT_EQ(bits.size(2), 1);
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        Bits got;
        for (int i = 0; i < 104; ++i) got.push_back(bits.at(i, c, 0));
        // Common block: the subfields up to PE disambiguity (bits 9-12 from the
        // data field), disregard, the allocation subfields of columns c and c + 2.
        Bits want = {0, 0, 0, 0, 1, 1, 0, 0, 0};
        want.insert(want.end(), got.begin() + 9, got.begin() + 13);
        append(want, 0b1111, 4);
        append(want, 64, 9);
        append(want, 64, 9);
        Bits crc = crc8(want);
        want.insert(want.end(), crc.begin(), crc.begin() + 4);
        append(want, 0, 6);
        ASSERT_EQ(want.size(), 45u);
        // One block of users c + 1 and c + 3 (STA-IDs c and c + 2): MCS, reserved 1, one stream, BCC or LDPC.
        Bits users;
        for (int u : {c, c + 2}) {
            append(users, static_cast<unsigned long long>(cfg.User[u].STAID), 11);
            append(users, static_cast<unsigned long long>(cfg.User[u].MCS), 4);
            append(users, 1, 1);
            append(users, 0, 4);
            append(users, 0, 1);
            append(users, cfg.User[u].ChannelCoding == ZD::wlan::type::ChannelCoding::LDPC ? 1 : 0, 1);
        }
        crc = crc8(users);
        users.insert(users.end(), crc.begin(), crc.begin() + 4);
        append(users, 0, 6);
        want.insert(want.end(), users.begin(), users.end());
        want.resize(104, 0);
        EXPECT_EQ(got, want);
    }

    // Content channel 1 on subchannels 1 and 3, 2 on 2 and 4 (rotations 1, -1, -1, -1).
    array<creal_T, 2> y;
    wi::ehtSIG(&engine, cfg, y);
    ASSERT_EQ(y.size(0), 4 * 320);
    // Symbol 2 carries user bits, which differ between the content channels.
    const std::vector<cd> x = demodulate(y, 0, 2 * 320 + 64, 256);
    auto tone = [&](int sub, int k) { return x[static_cast<std::size_t>(64 * sub + 32 + k)]; };
    double differ = 0.0;
    for (int k = 1; k <= 26; ++k) {
        EXPECT_NEAR(std::abs(tone(2, k) + tone(0, k)), 0.0, 1e-9) << k;
        EXPECT_NEAR(std::abs(tone(3, k) - tone(1, k)), 0.0, 1e-9) << k;
        differ += std::abs(tone(1, k) + tone(0, k));
    }
    EXPECT_GT(differ, 1.0);
}

TEST(EHTSIG, MultiUserMIMOBlocks)
{
    // A 242-tone RU with four users, sent as a non-OFDMA PPDU.
    ZuvevuriruZedudored engine;
    ZD::c_wlanEHTMUConfig cfg;
    cfg.b_init(&engine, zdtest::row({67}));
    ASSERT_EQ(cfg.User.numel(), 4);
    cfg.IsOFDMA = false;
    cfg.EHTSIGMCS = 0.0;
    for (int u = 0; u < 4; ++u) {
        cfg.User[u].STAID = 10.0 + u;
        cfg.User[u].MCS = u;
        cfg.User[u].NumSpaceTimeStreams = 1.0;
        cfg.User[u].ChannelCoding = ZD::wlan::type::ChannelCoding::BCC;
    }
    cfg.User[3].ChannelCoding = ZD::wlan::type::ChannelCoding::LDPC;
    wi::EhtSigCodingInfo info;
    const Bits got = contentBits(cfg, info);
    ASSERT_EQ(info.CompressionMode, 2.0);
    ASSERT_EQ(got.size(), 156u);  // 52 + 54 + 32 = 138 bits in 6 symbols of 26
    // MU-MIMO user field: STA-ID, MCS, coding, spatial configuration (0: four single-stream users).
    auto user = [&](int u) {
        Bits b;
        append(b, static_cast<unsigned long long>(10 + u), 11);
        append(b, static_cast<unsigned long long>(u), 4);
        append(b, u == 3 ? 1 : 0, 1);
        append(b, 0, 6);
        return b;
    };
    auto close = [](Bits b) {
        const Bits crc = crc8(b);
        b.insert(b.end(), crc.begin(), crc.begin() + 4);
        append(b, 0, 6);
        return b;
    };
    Bits first(got.begin(), got.begin() + 20);  // the common bits, as in the single-user layout
    EXPECT_EQ(Bits(first.begin() + 13, first.end()), (Bits{1, 1, 1, 1, 1, 1, 0}));  // disregard, 4 users - 1
    Bits u1 = user(0);
    first.insert(first.end(), u1.begin(), u1.end());
    Bits want = close(first);
    Bits pair = user(1);
    const Bits u3 = user(2);
    pair.insert(pair.end(), u3.begin(), u3.end());
    const Bits block2 = close(pair);
    const Bits block3 = close(user(3));
    want.insert(want.end(), block2.begin(), block2.end());
    want.insert(want.end(), block3.begin(), block3.end());
    want.resize(156, 0);
    EXPECT_EQ(got, want);
}

TEST(EHTSIG, SubfieldCodes)
{
    EXPECT_EQ(wi::ehtSIGGuardLTFCode(0.8, 2.0), 0);
    EXPECT_EQ(wi::ehtSIGGuardLTFCode(1.6, 2.0), 1);
    EXPECT_EQ(wi::ehtSIGGuardLTFCode(0.8, 4.0), 2);
    EXPECT_EQ(wi::ehtSIGGuardLTFCode(3.2, 4.0), 3);
    for (auto [gi, ltf] : {std::pair{0.8, 1.0}, {3.2, 2.0}, {1.6, 4.0}}) {
        EXPECT_THROW(wi::ehtSIGGuardLTFCode(gi, ltf), std::invalid_argument) << gi << " " << ltf;
    }
    EXPECT_EQ(wi::ehtSIGLTFSymbolsCode(wi::ehtLTFSymbolsForStreams(3.0)), 2);
    EXPECT_THROW(wi::ehtSIGLTFSymbolsCode(wi::ehtLTFSymbolsForStreams(2.0) + 1.0), std::invalid_argument);
    EXPECT_THROW(wi::ehtSIGLTFSymbolsCode(10.0), std::invalid_argument);
    EXPECT_THROW(wi::ehtLTFSymbolsForStreams(9.0), std::invalid_argument);

    struct Case {
        std::vector<double> streams;
        int value;
    };
    const Case cases[] = {{{2, 2}, 4}, {{4, 4}, 9}, {{3, 3, 2}, 13}, {{2, 2, 2, 2}, 20},
                          {{1, 1, 1, 1, 1, 1, 1, 1}, 0}, {{2}, 1}};
    for (const Case& c : cases) {
        array<double, 1> s;
        s.set_size(static_cast<int>(c.streams.size()));
        for (std::size_t i = 0; i < c.streams.size(); ++i) s[static_cast<int>(i)] = c.streams[i];
        double bits[6];
        wi::ehtSpatialConfigurationBits(s, bits);
        int v = 0;
        for (int i = 0; i < 6; ++i) v += static_cast<int>(bits[i]) << i;
        EXPECT_EQ(v, c.value);
    }

    double spatial[6] = {0, 0, 0, 0, 0, 0};
    array<double, 1> field;
    EXPECT_THROW(wi::buildEHTSIGUserField(2048.0, 0.0, spatial, 0, 0, 0, field), std::invalid_argument);
    EXPECT_THROW(wi::buildEHTSIGUserField(1.0, 16.0, spatial, 0, 0, 0, field), std::invalid_argument);
}

}  // namespace
