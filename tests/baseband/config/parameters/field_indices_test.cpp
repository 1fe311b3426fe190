/*
 * Lays out waveforms for the non-HT, HT, VHT and HE configurations and checks the 1-based,
 * inclusive sample ranges of their fields. A test fills a configuration, passes it to
 * wlanFieldIndices with reusable output objects, and turns the outputs into plain ranges with
 * rowsOf and pairOf. Some layouts are compared with literal ranges. Others go through
 * expectContiguous, whose last end must match the transmit time computed separately for the same
 * configuration. Later tests cover the receiver's partly known HE configuration, where missing or
 * impossible values must give empty rows.
 */
#include "baseband/config/parameters/field_indices.h"
#include "baseband/config/parameters/field_expansion_he.h"
#include "baseband/config/formats/recovery_config_he.h"
#include "baseband/config/parameters/txtime_he.h"
#include "baseband/config/formats/config_hemu.h"
#include "baseband/config/formats/config_hesu.h"
#include "baseband/config/formats/config_ht.h"
#include "baseband/config/formats/config_nonht.h"
#include "baseband/config/formats/config_vht.h"
#include "../config_test_util.h"
#include "tests/baseband/support/allocation_count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace zdtest;

namespace {

using Ranges = std::vector<std::pair<double, double>>;

// Column 0 holds the first sample of a row and column 1 the last. A field with no rows becomes an
// empty list, so an absent field compares equal to an empty Ranges.
Ranges rowsOf(const ZD::FieldRows& r)
{
    Ranges out;
    for (int i = 0; i < r.size(0); ++i) out.push_back({r.at(i, 0), r.at(i, 1)});
    return out;
}

// A fixed pair becomes a one-row list, which lets fields that occur once be joined with those that
// may have several rows or none.
Ranges pairOf(const ZD::FieldPair& p)
{
    return {{p[0], p[1]}};
}

// Fields in time order must tile the waveform: each starts right after the
// previous one ends. Returns the last end.
double expectContiguous(const std::vector<Ranges>& fields)
{
    // Fields are pooled before the check because a single field need not be one block: with
    // midambles, HE-LTF rows lie between data rows.
    Ranges all;
    for (const Ranges& f : fields) all.insert(all.end(), f.begin(), f.end());
    // Sorting by start puts interleaved pieces in time order, so callers may pass the fields in
    // whatever order suits them.
    std::sort(all.begin(), all.end());
    // Starting from 0 forces the first field to begin at sample 1. An absent field adds no range
    // and leaves no gap.
    double end = 0;
    for (const auto& [s, e] : all) {
        EXPECT_EQ(s, end + 1);
        EXPECT_GE(e, s);
        end = e;
    }
    // This is the total sample count when the tiling holds, and 0 if no field had a row.
    return end;
}

TEST(FieldIndices, NonHTLayout)
{
    ZD::wlanNonHTConfig cfg;
    cfg.init();
    ZD::FieldRows lltf, lsig, data;
    ZD::FieldPair lstf;
    ZD::wlanFieldIndices(cfg, lltf, lsig, data, lstf);
    EXPECT_EQ(pairOf(lstf), (Ranges{{1, 160}}));
    EXPECT_EQ(rowsOf(lltf), (Ranges{{161, 320}}));
    EXPECT_EQ(rowsOf(lsig), (Ranges{{321, 400}}));
    // One symbol is 80 samples at 20 MHz, so 335 symbols after the 400 preamble samples end at 400
    // + 26800 = 27200.
    EXPECT_EQ(rowsOf(data), (Ranges{{401, 400 + 80 * 335}}));
    // The last end is the sample count of the waveform.
    double pad, samples, txTime, psdu;
    cfg.validate(pad, samples, txTime, psdu);
    EXPECT_EQ(rowsOf(data)[0].second, samples);

    // The outputs of the first layout are reused, so the next checks also show that old ranges are
    // replaced. At 80 MHz each duration has four times the samples: 160 becomes 640, and L-SIG
    // starts after two such fields, at 1281.
    coder::array<char, 2> t = text("CBW80");
    cfg.set_ChannelBandwidth(t);
    ZD::wlanFieldIndices(cfg, lltf, lsig, data, lstf);
    EXPECT_EQ(pairOf(lstf), (Ranges{{1, 640}}));
    EXPECT_EQ(rowsOf(lsig), (Ranges{{1281, 1600}}));
    // DSSS has no OFDM data symbols: no data row rather than a reversed one.
    ZD::config::assign(cfg.Modulation, "DSSS");
    // The data output still holds the OFDM row from the previous call, so the size of 0 also
    // proves that stale rows are dropped.
    ZD::wlanFieldIndices(cfg, lltf, lsig, data, lstf);
    EXPECT_EQ(data.size(0), 0);
    EXPECT_EQ(ZD::wlanSampleRate(cfg), 11e6);
}

// The cases fill this by position, so the order of the members must stay in step with the rows of
// the table.
struct HTCase {
    const char* bandwidth;
    const char* guard;
    double sts;
    double antennas;
    double ext;
    double mcs;
    double psdu;
};

TEST(FieldIndices, HTChainsEndAtTheTxTime)
{
    // The MCS has to agree with the stream count, eight indices to a stream: 12 goes with 2
    // streams, 20 with 3 and 31 with 4. Where extension streams are present there are enough
    // antennas for both, as in 2 + 1 on 3. The last row has a PSDU length of 0 and so no data
    // field.
    const HTCase cases[] = {{"CBW20", "Long", 1, 1, 0, 0, 1024},  {"CBW20", "Short", 1, 1, 0, 0, 1024},
                            {"CBW40", "Long", 2, 3, 1, 12, 500},  {"CBW40", "Short", 4, 4, 0, 31, 4000},
                            {"CBW20", "Long", 3, 4, 1, 20, 77},   {"CBW40", "Long", 1, 4, 0, 7, 0}};
    for (const HTCase& c : cases) {
        // Each case runs twice, once through the transmit configuration and once through the
        // receive one. Both must give the same kind of layout through their common base.
        for (int form = 0; form < 2; ++form) {
            ZD::wlanHTConfig tx;
            tx.init();
            tx.set_ChannelBandwidth(text(c.bandwidth));
            tx.set_GuardInterval(text(c.guard));
            tx.set_NumSpaceTimeStreams(c.sts);
            tx.set_NumTransmitAntennas(c.antennas);
            tx.set_NumExtensionStreams(c.ext);
            tx.set_MCS(c.mcs);
            tx.set_PSDULength(c.psdu);
            ZD::b_wlanHTConfig rx;
            rx.init();
            rx.b_init(tx.ChannelBandwidth.data(), c.antennas, -75, c.sts, c.ext, text("Direct"), 1, c.mcs,
                      text(c.guard), text("BCC"), c.psdu, false, true, true);
            // The cast gives both branches the common base type, since the two derived classes
            // have no conversion to each other. The reference binds to the chosen object itself,
            // so the virtual or base behaviour is not lost to a copy.
            const ZD::HTConfig& cfg = form == 0 ? static_cast<const ZD::HTConfig&>(tx) : rx;
            ZD::FieldRows lltf, lsig, sig, stf, ltf, data;
            ZD::FieldPair lstf;
            ZD::wlanFieldIndices(cfg, lltf, lsig, sig, stf, ltf, data, lstf);
            const double end = expectContiguous({pairOf(lstf), rowsOf(lltf), rowsOf(lsig), rowsOf(sig), rowsOf(stf),
                                                 rowsOf(ltf), rowsOf(data)});
            double pad, samples, txTime, psdu;
            cfg.validateMCSLengthTxTime(pad, samples, txTime, psdu);
            // Long GI: samples = TXTIME x rate; short GI ends before the rounded TXTIME.
            const double rate = ZD::wlanSampleRate(cfg) * 1e-6;
            // Short guard symbols last 3.6 us while TXTIME is rounded up to a multiple of 4 us.
            // With MCS 0 at 20 MHz, 1024 octets need ceil(8214 / 26) = 316 symbols or 1137.6 us,
            // rounded to 1140 us, which puts the last sample 48 short of TXTIME x rate.
            if (std::string(c.guard) == "Long") {
                EXPECT_EQ(end, txTime * rate) << c.bandwidth << " " << c.mcs;
            } else {
                EXPECT_LE(end, txTime * rate);
                // The rounding adds less than one 4 us step, so a larger gap would mean that a
                // symbol was lost.
                EXPECT_GT(end, (txTime - 4) * rate);
            }
            // Unlike TXTIME, the sample count has no rounding in it, so this equality holds for
            // both guard intervals.
            EXPECT_EQ(end, samples) << c.bandwidth << " " << c.mcs;
            if (c.psdu == 0) {
                EXPECT_EQ(data.size(0), 0);
            }
        }
    }
}

TEST(FieldIndices, HTExampleAt40MHz)
{
    // At 40 MHz the non-HT preamble takes 20 us or 800 samples, so HT-SIG starts at 801. The data
    // field is 10 symbols of 160 samples, 1441 to 3040.
    ZD::wlanHTConfig cfg;
    cfg.init();
    cfg.set_ChannelBandwidth(text("CBW40"));
    cfg.set_NumTransmitAntennas(4);
    // MCS 0 at 40 MHz: 54 data bits a symbol; 10 symbols for 64 octets.
    cfg.set_PSDULength(64);
    ZD::FieldRows lltf, lsig, sig, stf, ltf, data;
    ZD::FieldPair lstf;
    ZD::wlanFieldIndices(cfg, lltf, lsig, sig, stf, ltf, data, lstf);
    EXPECT_EQ(rowsOf(sig), (Ranges{{801, 1120}}));
    EXPECT_EQ(rowsOf(stf), (Ranges{{1121, 1280}}));
    EXPECT_EQ(rowsOf(ltf), (Ranges{{1281, 1440}}));
    EXPECT_EQ(rowsOf(data), (Ranges{{1441, 3040}}));
    // Only the symbol length changes: 3.6 us is 144 samples, and 10 of them end at 1440 + 1440 =
    // 2880.
    cfg.set_GuardInterval(text("Short"));
    ZD::wlanFieldIndices(cfg, lltf, lsig, sig, stf, ltf, data, lstf);
    EXPECT_EQ(rowsOf(data), (Ranges{{1441, 2880}}));
    // Streams outside the HT-LTF table give no rows at all.
    cfg.set_NumSpaceTimeStreams(9);
    // Both outputs held rows from the previous layout, so the zero sizes show that they are
    // cleared when the stream count is refused.
    ZD::wlanFieldIndices(cfg, lltf, lsig, sig, stf, ltf, data, lstf);
    EXPECT_EQ(ltf.size(0), 0);
    EXPECT_EQ(data.size(0), 0);
}

TEST(FieldIndices, VHTChainsEndAtTheTxTime)
{
    struct Case {
        const char* bandwidth;
        double mcs;
        double sts;
        const char* coding;
        double apep;
    };
    // The cases use the long guard interval, so TXTIME needs no rounding allowance and the last
    // sample can be compared for equality. The final row has no payload, and its chain must still
    // end at the transmit time.
    const Case cases[] = {{"CBW80", 0, 1, "LDPC", 1024}, {"CBW20", 0, 1, "BCC", 100}, {"CBW40", 7, 2, "BCC", 3000},
                          {"CBW160", 4, 3, "LDPC", 200}, {"CBW20", 0, 1, "BCC", 0}};
    for (const Case& c : cases) {
        ZD::b_wlanVHTConfig rx;
        rx.c_init(text(c.bandwidth), c.sts, 63, false, c.mcs, text(c.coding), text("Long"), c.apep);
        ZD::FieldRows lltf, lsig, siga, stf, ltf, sigb, data;
        ZD::FieldPair lstf;
        ZD::wlanFieldIndices(rx, lltf, lsig, siga, stf, ltf, sigb, data, lstf);
        const double end = expectContiguous({pairOf(lstf), rowsOf(lltf), rowsOf(lsig), rowsOf(siga), rowsOf(stf),
                                             rowsOf(ltf), rowsOf(sigb), rowsOf(data)});
        coder::array<double, 2> pad, psdu;
        double txTime, extra;
        // The transmit time comes from the configuration's own calculation, which makes it a
        // second opinion on the length found by the layout.
        rx.privInfo(pad, psdu, txTime, extra);
        EXPECT_EQ(end, txTime * ZD::wlanSampleRate(rx) * 1e-6) << c.bandwidth << " " << c.mcs;
    }
    // Two users with 2 and 1 streams at 80 MHz: four VHT-LTFs.
    ZD::b_wlanVHTConfig mu;
    // Three streams in total need four VHT-LTFs, as there is no count of three. At 80 MHz that is
    // 4 x 320 = 1280 samples after the first 2560, giving 2561 to 3840.
    mu.b_init(text("CBW80"), 2, row({0}), row({0, 1}), row({2, 1}), 1, false, texts({"BCC"}), text("Long"));
    ZD::FieldRows lltf, lsig, siga, stf, ltf, sigb, data;
    ZD::FieldPair lstf;
    ZD::wlanFieldIndices(mu, lltf, lsig, siga, stf, ltf, sigb, data, lstf);
    EXPECT_EQ(rowsOf(ltf), (Ranges{{2561, 3840}}));
    EXPECT_EQ(rowsOf(sigb), (Ranges{{3841, 4160}}));
    EXPECT_EQ(rowsOf(data)[0].first, 4161);

    ZD::c_wlanVHTConfig t;
    t.d_init();
    ZD::wlanFieldIndices(t, lltf, lsig, siga, stf, ltf, sigb, data, lstf);
    // ceil((8 * 1024 + 22) / 117) = 71 symbols of 320 samples after 10 symbols.
    EXPECT_EQ(rowsOf(data), (Ranges{{3201, 3200 + 71 * 320}}));
}

// Flattens the HE SU layout into one list. Entries are grouped by field rather than by time, so
// callers that need time order rely on the sort in expectContiguous.
Ranges heSUIndices(const ZD::wlanHESUConfig& cfg)
{
    ZD::FieldPair lstf, lltf, lsig, rlsig, siga, stf;
    ZD::FieldRows ltf, data, pe;
    ZD::wlanFieldIndices(cfg, lstf, lltf, lsig, rlsig, siga, stf, ltf, data, pe);
    Ranges all;
    for (const Ranges& r : {pairOf(lstf), pairOf(lltf), pairOf(lsig), pairOf(rlsig), pairOf(siga), pairOf(stf),
                            rowsOf(ltf), rowsOf(data), rowsOf(pe)}) {
        all.insert(all.end(), r.begin(), r.end());
    }
    return all;
}

TEST(FieldIndices, HESUChainsEndAtTheTxTime)
{
    struct Case {
        const char* bandwidth;
        double gi;
        double ltfType;
        double apep;
        bool highDoppler;
        double padding;
        bool extendedRange;
    };
    // Between them the rows cover the extended range format, midambles, packet padding, an empty
    // payload and wide channels. The first two differ only in the extended range flag, which
    // lengthens HE-SIG-A.
    const Case cases[] = {{"CBW20", 3.2, 4, 100, false, 0, false}, {"CBW20", 3.2, 4, 100, false, 0, true},
                          {"CBW40", 0.8, 1, 2000, true, 16, false}, {"CBW80", 1.6, 2, 700, false, 8, false},
                          {"CBW20", 3.2, 4, 0, false, 0, false},   {"CBW160", 0.8, 2, 5000, true, 16, false}};
    for (const Case& c : cases) {
        ZD::wlanHESUConfig cfg;
        cfg.init();
        cfg.b_init(text(c.bandwidth), c.gi, text("LDPC"), c.ltfType, 1, row({0}), row({1}), c.extendedRange,
                   c.highDoppler, 10, text("Direct"), false);
        // Payload length and padding are not arguments of b_init, so they are set on the object
        // before the layout and the transmit time are computed.
        cfg.APEPLength = c.apep;
        cfg.NominalPacketPadding = c.padding;
        const Ranges all = heSUIndices(cfg);
        const double end = expectContiguous({all});
        double txTime, nsym, a;
        bool extra;
        ZD::wlan::internal::hePLMETxTimePrimative(cfg, txTime, nsym, a, extra);
        // This transmit time is in nanoseconds, so it is multiplied by samples per microsecond and
        // divided by 1000. For instance 180000 ns at 20 MHz is 180000 x 20 / 1000 = 3600 samples.
        EXPECT_EQ(end, txTime * (ZD::wlanSampleRate(cfg) / 1e6) / 1000) << c.bandwidth << " " << c.apep;
    }
}

TEST(FieldIndices, HESUExampleWithMidambles)
{
    ZD::wlanHESUConfig cfg;
    cfg.init();
    ZD::FieldPair lstf, lltf, lsig, rlsig, siga, stf;
    ZD::FieldRows ltf, data, pe;
    ZD::wlanFieldIndices(cfg, lstf, lltf, lsig, rlsig, siga, stf, ltf, data, pe);
    EXPECT_EQ(pairOf(rlsig), (Ranges{{401, 480}}));
    EXPECT_EQ(pairOf(siga), (Ranges{{481, 640}}));
    EXPECT_EQ(pairOf(stf), (Ranges{{641, 720}}));
    // With a 4x HE-LTF and a 3.2 us guard interval, a symbol lasts 12.8 + 3.2 = 16 us. That is 320
    // samples, the length of a data symbol here as well.
    EXPECT_EQ(rowsOf(ltf), (Ranges{{721, 1040}}));
    EXPECT_EQ(rowsOf(data), (Ranges{{1041, 1040 + 8 * 320}}));

    // 25 data symbols, midamble every 10: two midambles, pieces of 10, 10 and 5.
    cfg.HighDoppler = true;
    cfg.APEPLength = 350;  // (8 * 350 + 16) / 117 -> 25 symbols
    double txTime, nsym, a;
    bool extra;
    ZD::wlan::internal::hePLMETxTimePrimative(cfg, txTime, nsym, a, extra);
    // The ranges below hold only for 25 symbols, so a different count stops the test here instead
    // of producing misleading range failures.
    ASSERT_EQ(nsym, 25.0);
    ZD::wlanFieldIndices(cfg, lstf, lltf, lsig, rlsig, siga, stf, ltf, data, pe);
    EXPECT_EQ(rowsOf(data), (Ranges{{1041, 4240}, {4561, 7760}, {8081, 9680}}));
    // The first row is the HE-LTF of the preamble and the other two are midambles. Each midamble
    // starts right after a data piece: 4240 is followed by 4241 to 4560, and data resumes at 4561.
    EXPECT_EQ(rowsOf(ltf), (Ranges{{721, 1040}, {4241, 4560}, {7761, 8080}}));
}

// A long high-Doppler PPDU: 999 data symbols with a midamble every 10 give
// 100 data pieces, more than the layout keeps on its stack. The pieces of 10
// symbols (3200 samples) and the last of 9 alternate with the HE-LTF symbols
// (320 samples each) and tile the field.
TEST(FieldIndices, HESUManyMidamblesTileTheField)
{
    ZD::wlanHESUConfig cfg;
    cfg.init();
    cfg.HighDoppler = true;
    cfg.APEPLength = 14600;  // (8 * 14600 + 16) / 117 -> 999 symbols
    double txTime, nsym, a;
    bool extra;
    ZD::wlan::internal::hePLMETxTimePrimative(cfg, txTime, nsym, a, extra);
    ASSERT_EQ(nsym, 999.0);
    ZD::FieldPair lstf, lltf, lsig, rlsig, siga, stf;
    ZD::FieldRows ltf, data, pe;
    ZD::wlanFieldIndices(cfg, lstf, lltf, lsig, rlsig, siga, stf, ltf, data, pe);
    const Ranges d = rowsOf(data), l = rowsOf(ltf);
    // The sizes are asserted because the loop uses one index for both lists. The 100 HE-LTF rows
    // are the one in the preamble plus 99 midambles, one between each two neighbouring data
    // pieces.
    ASSERT_EQ(d.size(), 100u);
    ASSERT_EQ(l.size(), 100u);
    for (std::size_t i = 0; i < d.size(); ++i) {
        EXPECT_EQ(l[i].second - l[i].first + 1, 320.0) << i;
        EXPECT_EQ(d[i].second - d[i].first + 1, i + 1 < d.size() ? 3200.0 : 2880.0) << i;
    }
    EXPECT_EQ(l[0], (std::pair<double, double>{721, 1040}));
    expectContiguous({pairOf(lstf), pairOf(lltf), pairOf(lsig), pairOf(rlsig), pairOf(siga), pairOf(stf), l, d,
                      rowsOf(pe)});
}

// The receiver lays out a high-Doppler PPDU with midambles in the rows it
// holds: once they have held the layout, laying it out again takes nothing
// from the heap.
TEST(HERecoveryConfig, WarmMidambleLayoutTakesNothingFromTheHeap)
{
    ZD::wlanHERecoveryConfig rx;
    rx.init(text("CBW20"), 1500);
    // The constructor-like init takes just a bandwidth and an L-SIG length. What a receiver would
    // learn from later signalling is filled in by hand, and the layout needs it to place data and
    // midambles.
    rx.GuardInterval = 3.2;
    rx.HELTFType = 4;
    rx.NumHELTFSymbols = 1;
    rx.PEDisambiguity = 0;
    rx.LDPCExtraSymbol = 0;
    rx.PreFECPaddingFactor = 4;
    rx.HighDoppler = 1;
    rx.MidamblePeriodicity = 10;
    ZD::FieldPair lstf, lltf, lsig, rlsig, siga;
    ZD::FieldRows sigb, stf, ltf, data, pe;
    // This first call lets the output rows grow to their full size and is deliberately left
    // outside the measured section.
    ZD::wlanFieldIndices(rx, lstf, lltf, lsig, rlsig, siga, sigb, stf, ltf, data, pe);
    // More than two pieces proves that midambles are really present; without them the heap check
    // would exercise only the simple layout.
    ASSERT_GT(data.size(0), 2);
    ASSERT_EQ(ltf.size(0), data.size(0));
    // The copy is made before the measurement because building it allocates.
    const Ranges before = rowsOf(data);
    EXPECT_EQ(zdtest::allocationsOf(
                  [&] { ZD::wlanFieldIndices(rx, lstf, lltf, lsig, rlsig, siga, sigb, stf, ltf, data, pe); }),
              0);
    EXPECT_EQ(rowsOf(data), before);
}

TEST(FieldIndices, HEMUTemplateChain)
{
    ZD::b_wlanHEMUConfig t;
    t.init();
    ZD::FieldPair lstf, lltf, lsig, rlsig, siga, sigb, stf;
    ZD::FieldRows ltf, data, pe;
    ZD::wlanFieldIndices(t, lstf, lltf, lsig, rlsig, siga, sigb, stf, ltf, data, pe);
    const double end = expectContiguous({pairOf(lstf), pairOf(lltf), pairOf(lsig), pairOf(rlsig), pairOf(siga),
                                         pairOf(sigb), pairOf(stf), rowsOf(ltf), rowsOf(data), rowsOf(pe)});
    coder::array<double, 2> psdu;
    double txTime;
    t.validateConfig(psdu, txTime);
    // Here the transmit time is in microseconds, unlike the nanoseconds of hePLMETxTimePrimative,
    // so 20 samples per microsecond is the whole conversion.
    EXPECT_EQ(end, txTime * 20);
    // HE-SIG-B takes the place directly after HE-SIG-A, which ends at 640, and pushes HE-STF back.
    EXPECT_EQ(sigb[0], 641u);
}

// The L-SIG LENGTH of an HE SU PPDU is 3 ceil((TXTIME - 20) / 4) - 3 - 2.
TEST(HERecoveryConfig, LSIGLengthGivesTheSymbolCountBack)
{
    struct Case {
        double apep;
        double gi;
        double ltfType;
    };
    for (const Case& c : {Case{100, 3.2, 4}, Case{1500, 0.8, 2}, Case{40, 1.6, 1}, Case{4000, 3.2, 4}}) {
        ZD::wlanHESUConfig tx;
        tx.init();
        tx.APEPLength = c.apep;
        tx.GuardInterval = c.gi;
        tx.HELTFType = c.ltfType;
        double txTime, nsym, a;
        bool extra;
        ZD::wlan::internal::hePLMETxTimePrimative(tx, txTime, nsym, a, extra);
        // The division by 1000 turns nanoseconds into microseconds. A PPDU of 180 us gives 3 x 40
        // - 3 - 2 = 115. The receiver has to recover the symbol count from this length and the
        // guard and HE-LTF settings.
        const double length = 3 * std::ceil((txTime / 1000 - 20) / 4) - 3 - 2;
        ZD::wlanHERecoveryConfig rx;
        rx.init(text("CBW20"), length);
        rx.GuardInterval = c.gi;
        rx.HELTFType = c.ltfType;
        rx.NumHELTFSymbols = 1;
        rx.PEDisambiguity = 0;
        rx.HighDoppler = 0;
        double rxTime, pe;
        EXPECT_EQ(rx.validateConfig(rxTime, pe), nsym) << c.apep;
        // Without packet extension the gap to the 4 us grid is under one PE step.
        EXPECT_NEAR(rxTime, txTime / 1000, 1e-9) << c.apep;
    }
}

TEST(HERecoveryConfig, FieldIndicesFollowWhatIsKnown)
{
    ZD::wlanHERecoveryConfig rx;
    rx.init();
    coder::array<char, 2> unknown = text("Unknown");
    rx.set_PacketFormat(unknown);
    ZD::FieldPair lstf, lltf, lsig, rlsig, siga;
    ZD::FieldRows sigb, stf, ltf, data, pe;
    ZD::wlanFieldIndices(rx, lstf, lltf, lsig, rlsig, siga, sigb, stf, ltf, data, pe);
    // With the format unknown, the 20 MHz window spans 320 samples or 16 us, long enough for the
    // repeated HE-SIG-A of an extended range PPDU. That format exists only at 20 MHz, so at 40 MHz
    // the same 320 samples are the usual 8 us.
    EXPECT_EQ(pairOf(siga), (Ranges{{481, 800}}));
    for (const ZD::FieldRows* r : {&sigb, &stf, &ltf, &data, &pe}) EXPECT_EQ(r->size(0), 0);
    coder::array<char, 2> cbw = text("CBW40");
    rx.set_ChannelBandwidth(cbw);
    ZD::wlanFieldIndices(rx, lstf, lltf, lsig, rlsig, siga, sigb, stf, ltf, data, pe);
    EXPECT_EQ(pairOf(siga), (Ranges{{961, 1280}}));

    // A complete HE SU picture: HE-STF right after HE-SIG-A.
    rx.init(text("CBW20"), 115);
    rx.GuardInterval = 3.2;
    rx.HELTFType = 4;
    rx.NumHELTFSymbols = 1;
    rx.PEDisambiguity = 0;
    rx.LDPCExtraSymbol = 1;
    rx.PreFECPaddingFactor = 1;
    rx.HighDoppler = 0;
    ZD::wlanFieldIndices(rx, lstf, lltf, lsig, rlsig, siga, sigb, stf, ltf, data, pe);
    EXPECT_EQ(sigb.size(0), 0);
    EXPECT_EQ(rowsOf(stf), (Ranges{{641, 720}}));
    EXPECT_EQ(rowsOf(data), (Ranges{{1041, 1040 + 8 * 320}}));

    // Doppler signalled with no usable midamble period: no rows rather than an
    // unbounded list of midambles.
    rx.HighDoppler = 1;
    rx.MidamblePeriodicity = 0;
    ZD::wlanFieldIndices(rx, lstf, lltf, lsig, rlsig, siga, sigb, stf, ltf, data, pe);
    EXPECT_EQ(data.size(0), 0);
    EXPECT_EQ(ltf.size(0), 0);
    // Doppler is switched off again so that the empty rows in the next step can come only from the
    // negative symbol count.
    rx.HighDoppler = 0;

    // A corrupt L-SIG length that leaves no room for the preamble: a negative
    // symbol count yields no window at all instead of a wrapped one.
    rx.LSIGLength = 1;
    double txTime, peTime;
    ASSERT_LT(rx.validateConfig(txTime, peTime), 0.0);
    ZD::wlanFieldIndices(rx, lstf, lltf, lsig, rlsig, siga, sigb, stf, ltf, data, pe);
    for (const ZD::FieldRows* r : {&sigb, &stf, &ltf, &data, &pe}) EXPECT_EQ(r->size(0), 0);
}

TEST(HEFieldExpansion, RowsWithSharedOffsetsAndLengths)
{
    ZD::wlanHESUConfig cfg;
    cfg.init();
    coder::array<double, 2> rows;
    // The start is base + offset + 1 = 101 and the end is 100 + 6 x 80 = 580.
    ZD::wlan::internal::binary_expand_op_88(rows, 100, row({0}), row({0}), 0, 0, 6, cfg, 80);
    EXPECT_EQ(values(rows), (std::vector<double>{101, 580}));
    // Two pieces of a 14-symbol field: the first ends at 800, or 10 symbols of 80, and the second
    // holds the 4 left over, ending at 960 + 320 = 1280. The values are read column by column, so
    // both starts come before both ends.
    ZD::wlan::internal::binary_expand_op_88(rows, 0, row({0, 960}), row({0, 960}), 800, 1, 14, cfg, 80);
    EXPECT_EQ(values(rows), (std::vector<double>{1, 961, 800, 1280}));
}

}  // namespace
