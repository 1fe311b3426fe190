// VHT-SIG-B of the transmit road recovered per user through the VHT-LTF
// estimate of an identity channel. The bits are read with the standard's
// layout: 20 MHz multi-user LENGTH bits 0-15 (4-octet words) and MCS 16-19,
// 80 MHz single-user LENGTH bits 0-20, then reserved bits and six tail bits.
#include "baseband/rx/signalling/vht_sig_b_recover.h"

#include <gtest/gtest.h>

#include <cmath>

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/equalise/vht_ltf_channel_estimate.h"
#include "baseband/rx/frontend/field_demodulate.h"
#include "baseband/tx/fields/vht_ltf.h"
#include "baseband/tx/fields/vht_sig_b.h"
#include "tests/baseband/config/config_test_util.h"

namespace {

using zdtest::row;
using zdtest::text;

coder::array<creal32_T, 2> single(const coder::array<creal_T, 2>& y)
{
    coder::array<creal32_T, 2> out;
    out.set_size(y.size(0), y.size(1));
    for (int i = 0; i < y.numel(); ++i) out[i] = {static_cast<float>(y[i].re), static_cast<float>(y[i].im)};
    return out;
}

double field(const coder::array<signed char, 1>& bits, int first, int count)
{
    double v = 0.0;
    for (int k = 0; k < count; ++k) v += bits[first + k] * std::ldexp(1.0, k);
    return v;
}

struct Case {
    const char* cbw;
    std::vector<double> streams, mcs, apep;
};

void run(const Case& c)
{
    ZuvevuriruZedudored engine;
    const int users = static_cast<int>(c.streams.size());
    double total = 0.0;
    for (double s : c.streams) total += s;
    ZD::wlanVHTConfig tx;
    tx.init();
    tx.ChannelBandwidth = text(c.cbw);
    tx.NumUsers = users;
    coder::array<double, 2> positions, streams, mcs, apep;
    positions.set_size(1, users), streams.set_size(1, users), mcs.set_size(1, users), apep.set_size(1, users);
    coder::array<ZD::TextCell, 2> codings;
    codings.set_size(1, users);
    for (int u = 0; u < users; ++u) {
        positions[u] = u;
        streams[u] = c.streams[static_cast<std::size_t>(u)];
        mcs[u] = c.mcs[static_cast<std::size_t>(u)];
        apep[u] = c.apep[static_cast<std::size_t>(u)];
        codings[u].f1 = text("BCC");
    }
    tx.UserPositions = positions;
    tx.NumSpaceTimeStreams = streams;
    tx.MCS = mcs;
    tx.APEPLength = apep;
    tx.ChannelCoding = codings;
    tx.NumTransmitAntennas = total;
    tx.GroupID = users > 1 ? 3.0 : 0.0;

    coder::array<creal_T, 2> ltf, sigb;
    ZD::wlanVHTLTF(&engine, tx, ltf);
    ZD::wlanVHTSIGB(&engine, tx, sigb);
    ZD::b_wlanVHTConfig rx;
    rx.d_init();
    rx.ChannelBandwidth = text(c.cbw);
    rx.NumSpaceTimeStreams = streams;
    coder::array<creal32_T, 3> demod, est, pilotEst;
    ZD::wlanVHTLTFDemodulate(&engine, single(ltf), rx, demod);
    ZD::wlanVHTLTFChannelEstimate(demod, rx.ChannelBandwidth, streams, est, pilotEst);
    const coder::array<creal32_T, 3> untouched = est;

    const bool wide = std::string(c.cbw) == "CBW80" || std::string(c.cbw) == "CBW160";
    const bool w40 = std::string(c.cbw) == "CBW40";
    for (int u = 1; u <= users; ++u) {
        coder::array<char, 2> cbw = text(c.cbw);
        coder::array<signed char, 1> bits;
        ZD::wlanVHTSIGBRecover(&engine, single(sigb), est, 1e-3f, cbw, u, streams, bits);
        ASSERT_EQ(bits.numel(), wide ? 29 : (w40 ? 27 : 26)) << c.cbw << " user " << u;
        const double words = std::ceil(c.apep[static_cast<std::size_t>(u - 1)] / 4.0);
        if (users > 1) {
            const int lengthBits = wide ? 19 : (w40 ? 17 : 16);
            EXPECT_EQ(field(bits, 0, lengthBits), words) << c.cbw << " user " << u;
            EXPECT_EQ(field(bits, lengthBits, 4), c.mcs[static_cast<std::size_t>(u - 1)]);
            signed char crc[8];
            double rxMcs = -1.0;
            EXPECT_EQ(helperInterpretSIGB(bits, cbw, false, crc, rxMcs), 4.0 * words);
            EXPECT_EQ(rxMcs, c.mcs[static_cast<std::size_t>(u - 1)]);
        } else {
            const int lengthBits = wide ? 21 : (w40 ? 19 : 17);
            EXPECT_EQ(field(bits, 0, lengthBits), words) << c.cbw;
        }
        for (int i = bits.numel() - 6; i < bits.numel(); ++i) EXPECT_EQ(bits[i], 0) << "tail " << i;
    }
    // The estimate is read only.
    for (int i = 0; i < est.numel(); ++i) ASSERT_EQ(est[i].re, untouched[i].re);
}

TEST(VHTSIGBRecover, MultiUserStreamsIncludingTheFourthAndEighth)
{
    run({"CBW20", {2, 1}, {3, 7}, {100, 1001}});
    run({"CBW20", {2, 2}, {5, 1}, {4000, 8}});    // stream 4 sent with the data tones negated
    run({"CBW40", {1, 3}, {2, 9}, {333, 65}});
    run({"CBW80", {4, 4}, {0, 6}, {1500, 2500}});  // streams 4 and 8
}

TEST(VHTSIGBRecover, SingleUserAtEveryWidth)
{
    run({"CBW20", {1}, {4}, {1234}});
    run({"CBW40", {2}, {4}, {4321}});
    run({"CBW80", {1}, {4}, {1050}});
    run({"CBW160", {3}, {2}, {77777}});
}

TEST(VHTSIGBRecover, NothingToDecodeGivesNoBits)
{
    coder::array<creal32_T, 2> symbols;
    coder::array<float, 1> csi;
    coder::array<double, 1> indices;
    coder::array<signed char, 1> bits;
    bits.set_size(3);
    ZD::wlan::internal::vhtSIGBBitRecover(symbols, 0.0f, csi, text("CBW20"), 1.0, indices, bits);
    EXPECT_EQ(bits.numel(), 0);
    symbols.set_size(52, 1);
    csi.set_size(52);
    indices.set_size(52);
    for (int i = 0; i < 52; ++i) symbols[i] = {1.0f, 0.0f}, csi[i] = 1.0f, indices[i] = i;
    ZD::wlan::internal::vhtSIGBBitRecover(symbols, 0.0f, csi, text("CBW20"), 0.0, indices, bits);
    EXPECT_EQ(bits.numel(), 0);  // no subchannel copies
}

}  // namespace
