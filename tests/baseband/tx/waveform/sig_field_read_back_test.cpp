// HE-SIG-B of HE MU PPDUs and EHT-SIG of EHT SU and MU PPDUs read back from
// the whole waveform by the reader of sig_field_reader.h, which knows only
// the standard's layouts: every common and user block passes its CRC-4, the
// common field carries the allocation codes of its content channel, and the
// user fields carry the STA-ID, MCS, DCM and coding of the users the
// standard assigns to that content channel (HE: channel 1 the users of
// allocation codes 1, 3, ..., channel 2 those of codes 2, 4, ...; compressed,
// the first half of the users on channel 1).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/tx/waveform/waveform_generator_eht.h"
#include "baseband/tx/waveform/waveform_generator_he.h"
#include "tests/baseband/tx/data_he_eht/he_eht_data_test_support.h"
#include "tests/baseband/tx/waveform/sig_field_reader.h"

namespace {

using ZD::coder::array;
using sig_reader::Bits;
using sig_reader::blockChecks;
using sig_reader::field;

// What is compared for one user, as raw field values. The dcm member stays 0 where the user field
// has no such bit, on both the read and the expected side, so that whole vectors can be compared,
// order included.
struct UserField {
    unsigned staId, mcs, dcm, ldpc;
    bool operator==(const UserField&) const = default;
};

// Makes a mismatch readable in the failure message, for example {103 1 1 1} for STA-ID 103, MCS 1,
// DCM on and LDPC.
std::string describe(const std::vector<UserField>& users)
{
    std::string s;
    for (const UserField& u : users) {
        s += "{" + std::to_string(u.staId) + " " + std::to_string(u.mcs) + " " + std::to_string(u.dcm) + " " +
             std::to_string(u.ldpc) + "}";
    }
    return s;
}

// User blocks from `first`: pairs of `width`-bit fields, a last one alone;
// false when a block fails its CRC or tail.
bool userBlocks(const Bits& bits, std::size_t first, int count, int width, std::vector<std::size_t>& starts)
{
    // Three 21-bit users from bit 0 give a block of 42 bits with starts 0 and 21, then, after 10
    // bits of CRC and tail, a single-user block with start 52.
    for (int u = 0; u < count; u += 2) {
        const std::size_t length = static_cast<std::size_t>(width) * (u + 1 < count ? 2 : 1);
        // On failure, starts keeps just the blocks before the bad one, so callers must stop before
        // indexing it by user.
        if (!blockChecks(bits, first, length)) return false;
        starts.push_back(first);
        if (u + 1 < count) starts.push_back(first + static_cast<std::size_t>(width));
        first += length + 10;
    }
    return true;
}

array<double, 2> rowOf(const std::vector<double>& v)
{
    array<double, 2> r;
    r.set_size(1, static_cast<int>(v.size()));
    for (std::size_t i = 0; i < v.size(); ++i) r[static_cast<int>(i)] = v[i];
    return r;
}

int subchannelsOf(double mhz) { return static_cast<int>(mhz / 20.0); }

// ---- HE MU ----

struct HECase {
    const char* name;
    std::vector<double> codes;
    double mhz;
    double sigbMCS;
    bool sigbDCM;
    bool compressed;
    // The outer size is also the number of content channels: one at 20 MHz, two above. Indices
    // count from zero over the configuration's users.
    std::vector<std::vector<int>> usersOf;  // config user indices of each content channel
    double antennas = 1;                    // the most users of an RU
};

TEST(SigFieldReadBack, HESIGBOfHEMUPPDUs)
{
    const HECase cases[] = {
        {"20 MHz one 242-tone RU", {192}, 20, 0, false, false, {{0}}},
        {"20 MHz 52 52 26 52 52", {15}, 20, 0, false, false, {{0, 1, 2, 3, 4}}},
        {"20 MHz compressed full-band MU-MIMO", {194}, 20, 0, false, true, {{0, 1, 2}}, 3},
        {"40 MHz 242 + two 106, QPSK", {192, 96}, 40, 1, false, false, {{0}, {1, 2}}},
        {"40 MHz compressed MU-MIMO", {201}, 40, 0, false, true, {{0}, {1}}, 2},
        {"80 MHz four 242, BPSK with DCM", {192, 192, 192, 192}, 80, 0, true, false, {{0, 2}, {1, 3}}},
        {"160 MHz eight 242, QPSK with DCM", {192, 192, 192, 192, 192, 192, 192, 192}, 160, 1, true, false,
         {{0, 2, 4, 6}, {1, 3, 5, 7}}},
        {"160 MHz eight 242, QPSK", {192, 192, 192, 192, 192, 192, 192, 192}, 160, 1, false, false,
         {{0, 2, 4, 6}, {1, 3, 5, 7}}},
    };
    for (const HECase& c : cases) {
        SCOPED_TRACE(c.name);
        ZuvevuriruZedudored engine;
        ZD::wlanHEMUConfig cfg;
        // The antenna count has to cover the users sharing an RU, as each of them is given one
        // space-time stream below.
        cfg.init(rowOf(c.codes), 0.8, c.antennas, 2, c.sigbMCS);
        cfg.SIGBDCM = c.sigbDCM;
        cfg.SIGBCompression = c.compressed;
        array<ZD::cell_wrap_10, 1> psdus;
        psdus.set_size(cfg.User.numel());
        for (int u = 0; u < cfg.User.numel(); ++u) {
            // STA-IDs differ between users, so a field placed in the wrong position or content
            // channel cannot pass for the right one.
            cfg.User[u].STAID = 100.0 + 3.0 * u;
            cfg.User[u].MCS = u % 8;
            // RUNumber counts from 1, the RU array from 0.
            const ZD::wlanHEMURU& ru = cfg.RU[static_cast<int>(cfg.User[u].RUNumber) - 1];
            // DCM on MCS 0, 1, 3 and 4 of a user alone in its RU.
            cfg.User[u].DCM = u % 2 == 1 && u % 8 <= 4 && ru.UserNumbers.numel() == 1;
            cfg.User[u].NumSpaceTimeStreams = 1;
            cfg.User[u].APEPLength = 40.0 + u;
            // BCC codes RUs of at most 242 tones.
            cfg.User[u].set_ChannelCoding(zdtest::text(u % 3 == 1 || ru.Size > 242 ? "LDPC" : "BCC"));
        }
        array<double, 2> lengths;
        // Asked for only after the loop, since the PSDU lengths follow from each user's MCS, DCM,
        // APEP length and coding.
        cfg.getPSDULength(lengths);
        for (int u = 0; u < cfg.User.numel(); ++u) psdus[u].f1 = hedata::psduBits(lengths[u], u);
        array<creal_T, 2> y;
        ZD::wlanWaveformGenerator(&engine, psdus, cfg, 0.0, 93.0, y);

        const int n20 = subchannelsOf(c.mhz);
        // Allocation subfields per content channel: 1 at 20 and 40 MHz, 2 at 80 MHz, 4 at 160 MHz.
        const int nsub = n20 <= 2 ? 1 : n20 / 2;
        // Each subfield takes 8 bits, and from 80 MHz on one more bit tells of the centre 26-tone
        // RU: 17 bits at 80 MHz, 33 at 160 MHz. A compressed field has no common block at all.
        const std::size_t common = c.compressed ? 0 : 8 * nsub + (n20 >= 4 ? 1 : 0);
        const int nbpscs = c.sigbMCS == 0 ? 1 : 2;
        // 52 tones at rate 1/2 carry 26 data bits per bit of a point, halved by DCM: 13 for BPSK
        // with DCM, 52 for plain QPSK.
        const int ndbps = 26 * nbpscs / (c.sigbDCM ? 2 : 1);
        int longest = 0;
        for (const std::vector<int>& users : c.usersOf) {
            const int n = static_cast<int>(users.size());
            // Common block, 21 bits per user, and 10 bits of CRC and tail per block of up to two
            // users. Five users at 20 MHz need 18 + 105 + 30 = 153 bits, hence 6 symbols of 26.
            longest = std::max(longest, static_cast<int>(common > 0 ? common + 10 : 0) + 21 * n + 10 * ((n + 1) / 2));
        }
        const int symbols = (longest + ndbps - 1) / ndbps;
        std::vector<int> channelOf;
        // With two content channels the 20 MHz subchannels alternate between them, starting with
        // channel 1; with one, they all repeat it.
        for (int j = 0; j < n20; ++j) channelOf.push_back(c.usersOf.size() == 1 ? 0 : j % 2);
        const sig_reader::Field f = sig_reader::read(y, n20, symbols, nbpscs, c.sigbDCM, channelOf);
        EXPECT_TRUE(f.copiesAgree);
        ASSERT_EQ(f.channels.size(), c.usersOf.size());
        for (std::size_t ch = 0; ch < c.usersOf.size(); ++ch) {
            SCOPED_TRACE("content channel " + std::to_string(ch + 1));
            const Bits& b = f.channels[ch];
            if (common > 0) {
                // Fatal on failure, because the allocation codes and user fields behind a broken
                // block would only produce misleading mismatches.
                ASSERT_TRUE(blockChecks(b, 0, common));
                for (int i = 0; i < nsub; ++i) {
                    // A channel takes every second code: at 80 MHz channel 1 holds codes[0] and
                    // codes[2], channel 2 holds codes[1] and codes[3].
                    EXPECT_EQ(field(b, 8 * static_cast<std::size_t>(i), 8),
                              static_cast<unsigned>(c.codes[ch + 2 * static_cast<std::size_t>(i)]));
                }
                if (n20 >= 4) {
                    // The centre 26-tone bit follows the last subfield and is 0, as none of these
                    // allocations uses that RU.
                    EXPECT_EQ(b[8 * static_cast<std::size_t>(nsub)], 0);
                }
            }
            std::vector<std::size_t> starts;
            const std::vector<int>& users = c.usersOf[ch];
            ASSERT_TRUE(userBlocks(b, common > 0 ? common + 10 : 0, static_cast<int>(users.size()), 21, starts));
            std::vector<UserField> got, want;
            for (std::size_t i = 0; i < users.size(); ++i) {
                const ZD::wlanHEMUUser& u = cfg.User[users[i]];
                const bool mimo = cfg.RU[static_cast<int>(u.RUNumber) - 1].UserNumbers.numel() > 1;
                const std::size_t s = starts[i];
                // Non-MU-MIMO: STA-ID, NSTS - 1, beamformed, MCS, DCM, coding;
                // MU-MIMO: STA-ID, spatial configuration, MCS, reserved, coding.
                if (!mimo) {
                    // Every user was given one space-time stream, so NSTS - 1 reads 0. For MU-MIMO
                    // these bits belong to the spatial configuration and are not compared.
                    EXPECT_EQ(field(b, s + 11, 3), 0u);
                }
                // Bit 19 is reserved for MU-MIMO, so it is not read as DCM there; the expected
                // side is 0 too, since DCM is set only for a user alone in its RU.
                got.push_back(
                    {field(b, s, 11), field(b, s + 15, 4), mimo ? 0u : field(b, s + 19, 1), field(b, s + 20, 1)});
                want.push_back({static_cast<unsigned>(u.STAID), static_cast<unsigned>(u.MCS), u.DCM ? 1u : 0u,
                                ZD::config::equals(u.ChannelCoding, "LDPC") ? 1u : 0u});
            }
            EXPECT_EQ(got, want) << describe(got) << " against " << describe(want);
        }
    }
}

// ---- EHT ----

struct EHTCase {
    const char* name;
    bool ofdma;
    std::vector<double> codes;  // OFDMA only
    double mhz;
    double sigMCS;              // 0 BPSK, 1 QPSK, 15 BPSK with DCM
    // For SU the inner list is a single user and the outer size is 1 at any bandwidth, which makes
    // all subchannels be read as copies of one content channel.
    std::vector<std::vector<int>> usersOf;
};

TEST(SigFieldReadBack, EHTSIGOfEHTSUAndMUPPDUs)
{
    const EHTCase cases[] = {
        {"SU 20 MHz", false, {}, 20, 0, {{0}}},
        {"SU 80 MHz, QPSK", false, {}, 80, 1, {{0}}},
        {"SU 160 MHz, BPSK with DCM", false, {}, 160, 15, {{0}}},
        {"MU 20 MHz nine 26-tone RUs", true, {0}, 20, 0, {{0, 1, 2, 3, 4, 5, 6, 7, 8}}},
        {"MU 40 MHz 242 + 242, DCM", true, {64, 64}, 40, 15, {{0}, {1}}},
        {"MU 40 MHz 26 x 9 + 242, QPSK", true, {0, 64}, 40, 1, {{0, 1, 2, 3, 4, 5, 6, 7, 8}, {9}}},
    };
    for (const EHTCase& c : cases) {
        SCOPED_TRACE(c.name);
        ZuvevuriruZedudored engine;
        array<creal_T, 2> y;
        std::vector<UserField> sent;
        if (c.ofdma) {
            ZD::c_wlanEHTMUConfig cfg;
            cfg.init(&engine, rowOf(c.codes), 0.8, 2, 1, 0, false, c.sigMCS);
            array<ZD::cell_wrap_10, 1> psdus;
            psdus.set_size(cfg.User.numel());
            for (int u = 0; u < cfg.User.numel(); ++u) {
                cfg.User[u].STAID = 200.0 + 5.0 * u;
                // The ten users of the largest case run through MCS 0 to 9.
                cfg.User[u].MCS = u % 10;
                cfg.User[u].NumSpaceTimeStreams = 1;
                cfg.User[u].APEPLength = 30.0 + u;
                cfg.User[u].ChannelCoding =
                    u % 2 == 0 ? ZD::wlan::type::ChannelCoding::LDPC : ZD::wlan::type::ChannelCoding::BCC;
                // Kept in configuration order, so usersOf can index it later. DCM is 0 because the
                // EHT user field has no bit for it.
                sent.push_back({static_cast<unsigned>(cfg.User[u].STAID), static_cast<unsigned>(cfg.User[u].MCS), 0,
                                u % 2 == 0 ? 1u : 0u});
            }
            array<double, 2> lengths;
            cfg.psduLength(lengths);
            for (int u = 0; u < cfg.User.numel(); ++u) psdus[u].f1 = hedata::psduBits(lengths[u], u);
            ZD::wlanWaveformGenerator(&engine, psdus, cfg, 0.0, 93.0, y);
        } else {
            ZD::d_wlanEHTMUConfig cfg = hedata::ehtSU(engine, static_cast<int>(c.mhz), 4, 50);
            cfg.EHTSIGMCS = c.sigMCS;
            cfg.User[0].STAID = 77;
            array<double, 2> lengths;
            cfg.psduLength(lengths);
            ZD::wlanWaveformGenerator(&engine, hedata::psduBits(lengths[0], 0), cfg, 0.0, 93.0, y);
            // The expected user matches the setup above: STA-ID 77, the MCS 4 handed to ehtSU, and
            // LDPC coding.
            sent.push_back({77, 4, 0, 1});
        }

        const int n20 = subchannelsOf(c.mhz);
        const int nbpscs = c.sigMCS == 1 ? 2 : 1;
        // SIG MCS 15 is BPSK sent twice, so nbpscs stays 1 and a symbol carries 13 data bits.
        const bool dcm = c.sigMCS == 15;
        const int ndbps = 26 * nbpscs / (dcm ? 2 : 1);
        // SU: 20 common bits and the 22-bit user field in one block. MU at 20
        // and 40 MHz: 17 common bits and one 9-bit allocation subfield.
        const std::size_t common = c.ofdma ? 17 + 9 : 20 + 22;
        int longest = 0;
        for (const std::vector<int>& users : c.usersOf) {
            // The SU user field is already counted in the common block, so no user blocks are
            // added: 42 + 10 = 52 bits, which is 2 symbols with BPSK, 1 with QPSK and 4 with BPSK
            // and DCM.
            const int n = c.ofdma ? static_cast<int>(users.size()) : 0;
            longest = std::max(longest, static_cast<int>(common) + 10 + 22 * n + 10 * ((n + 1) / 2));
        }
        // The longest channel sets the symbol count for both. In the 26 x 9 + 242 case channel 1
        // needs 26 + 10 + 198 + 50 = 284 bits, or 6 QPSK symbols, though channel 2 needs only 68
        // bits.
        const int symbols = (longest + ndbps - 1) / ndbps;
        std::vector<int> channelOf;
        for (int j = 0; j < n20; ++j) channelOf.push_back(c.usersOf.size() == 1 ? 0 : j % 2);
        const sig_reader::Field f = sig_reader::read(y, n20, symbols, nbpscs, dcm, channelOf);
        EXPECT_TRUE(f.copiesAgree);
        ASSERT_EQ(f.channels.size(), c.usersOf.size());
        for (std::size_t ch = 0; ch < c.usersOf.size(); ++ch) {
            SCOPED_TRACE("content channel " + std::to_string(ch + 1));
            const Bits& b = f.channels[ch];
            ASSERT_TRUE(blockChecks(b, 0, common));
            // Spatial reuse, GI+LTF size (2x LTF and 0.8 us: 0; 4x LTF and
            // 3.2 us: 3), one EHT-LTF (0).
            EXPECT_EQ(field(b, 4, 2), c.ofdma ? 0u : 3u);
            EXPECT_EQ(field(b, 6, 3), 0u);
            std::vector<std::size_t> starts;
            if (c.ofdma) {
                EXPECT_EQ(field(b, 17, 9), static_cast<unsigned>(c.codes[ch]));
                // The 22-bit user fields begin at bit 36, behind the 26 common bits and their CRC
                // and tail.
                ASSERT_TRUE(userBlocks(b, common + 10, static_cast<int>(c.usersOf[ch].size()), 22, starts));
            } else {
                // The SU user field sits inside the common block from bit 20, so the CRC check
                // above has covered it already.
                starts.push_back(20);
            }
            // Non-MU-MIMO: STA-ID, MCS, reserved, NSS - 1, beamformed, coding.
            std::vector<UserField> got, want;
            for (std::size_t i = 0; i < starts.size(); ++i) {
                const std::size_t s = starts[i];
                // Bits 16 to 19 hold NSS - 1, which is 0 for a single stream; bit 15 before them
                // is reserved and not compared.
                EXPECT_EQ(field(b, s + 16, 4), 0u);
                got.push_back({field(b, s, 11), field(b, s + 11, 4), 0, field(b, s + 21, 1)});
                want.push_back(sent[static_cast<std::size_t>(c.usersOf[ch][i])]);
            }
            EXPECT_EQ(got, want) << describe(got) << " against " << describe(want);
        }
    }
}

}  // namespace
