// HE-SIG-B from the air steers array sizes: random HE-SIG-A MU contents with
// a valid check, random HE-SIG-B content channels whose common blocks pass
// their check (random allocation codes and centre bits reach the
// interpretation) and whose user blocks pass theirs, and the status texts of
// the common field when content channels fail. Seeded.
#include "baseband/rx/signalling_he/he_sig_b_common.h"
#include "baseband/rx/signalling_he/he_sig_b_user.h"

#include <gtest/gtest.h>

#include <random>

#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/formats/config_text.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "tests/baseband/rx/signalling_he/he_mu_recovery_config.h"
#include "tests/baseband/rx/signalling_he/sig_reference_coding.h"

namespace {

using sig_ref::Bits;
using ZD::coder::array;
using he_sig_test::muRecovery;

struct Field {
    array<creal32_T, 3> tones;  // equalised, 52 per content channel
    array<float, 2> csi;
};

// Content channels of `length` bits each at SIG-B MCS 0.
Field encode(const std::vector<Bits>& channels)
{
    Field f;
    // Half-rate BPSK on 52 tones carries 26 information bits a symbol. The first channel sets the
    // size for the rest, so the list must not be empty and its channels need the same length.
    const int symbols = static_cast<int>(channels[0].size()) / 26;
    const int rows = 52 * static_cast<int>(channels.size());
    f.tones.set_size(rows, symbols, 1);
    f.csi.set_size(rows, 1);
    for (float& v : f.csi) v = 1.0f;
    for (std::size_t c = 0; c < channels.size(); ++c) {
        // The tones array is column-major: channel 1, tone 3, symbol 2 of a two-channel field goes
        // to 52 + 3 + 104 x 2 = 263 and comes from t[107].
        const std::vector<creal32_T> t = sig_ref::bpskContentChannel(channels[c]);
        for (int s = 0; s < symbols; ++s) {
            for (int k = 0; k < 52; ++k)
                f.tones[52 * static_cast<int>(c) + k + rows * s] = t[static_cast<std::size_t>(52 * s + k)];
        }
    }
    return f;
}


// 40 MHz: code 96 in content channel 1, code 15 in content channel 2, their users.
std::vector<Bits> fortyMegahertz(int symbols)
{
    std::vector<Bits> cc(2, Bits(static_cast<std::size_t>(26 * symbols), 0));
    sig_ref::put(cc[0], 0, 8, 96);
    sig_ref::put(cc[1], 0, 8, 15);
    for (Bits& b : cc) sig_ref::closeBlock(b, 0, 8);
    return cc;
}

TEST(HESIGBCommonStatus, FailedContentChannelsGiveTheirStatus)
{
    ZuvevuriruZedudored engine;
    struct Case {
        bool corrupt1, corrupt2;
        double symbols;
        const char* status;
    };
    // The same lost channel must report a failed check at 5 symbols but an unknown user count at
    // 16.
    const Case cases[] = {{false, false, 5, "Success"},
                          {false, true, 5, "ContentChannel2CRCFail"},
                          {true, false, 5, "ContentChannel1CRCFail"},
                          {false, true, 16, "UnknownNumUsersContentChannel2"},
                          {true, false, 16, "UnknownNumUsersContentChannel1"},
                          {true, true, 5, "AllContentChannelCRCFail"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The tones span 8 symbols in every case while the configuration says 5 or 16, so a
        // difference in status comes from the configured count. The flips follow closeBlock, so
        // the check bits no longer match the allocation code.
        std::vector<Bits> cc = fortyMegahertz(8);
        if (c.corrupt1) cc[0][3] ^= 1;
        if (c.corrupt2) cc[1][5] ^= 1;
        const Field f = encode(cc);
        ZD::wlanHERecoveryConfig cfg = muRecovery("CBW40", c.symbols);
        array<signed char, 2> bits;
        array<char, 2> status;
        ZD::wlanHESIGBCommonBitRecover(&engine, f.tones, 0.1f, f.csi, cfg, bits, status);
        EXPECT_TRUE(ZD::config::equals(status, c.status)) << std::string(status.begin(), status.end());
        if (c.corrupt1 && c.corrupt2) {
            // The configuration keeps what it held before.
            EXPECT_EQ(cfg.AllocationIndex.numel(), muRecovery("CBW40", c.symbols).AllocationIndex.numel());
            continue;
        }
        ASSERT_EQ(cfg.AllocationIndex.numel(), 2);
        // A lost channel's code reads -1, and the code of the other channel is kept.
        EXPECT_EQ(cfg.AllocationIndex[0], c.corrupt1 ? -1.0 : 96.0);
        EXPECT_EQ(cfg.AllocationIndex[1], c.corrupt2 ? -1.0 : 15.0);
    }
    // No symbol rows.
    array<creal32_T, 3> none;
    none.set_size(0, 2, 1);
    array<float, 2> csi;
    ZD::wlanHERecoveryConfig cfg = muRecovery("CBW20", 5);
    array<signed char, 2> bits;
    array<char, 2> status;
    ZD::wlanHESIGBCommonBitRecover(&engine, none, 0.1f, csi, cfg, bits, status);
    EXPECT_TRUE(ZD::config::equals(status, "AllContentChannelCRCFail"));
    EXPECT_EQ(bits.numel(), 0);
}

TEST(HESIGBFieldBounds, RandomFieldsThatPassTheirChecksStayInBounds)
{
    std::mt19937 rng(21);
    ZuvevuriruZedudored engine;
    constexpr const char* kWidths[4] = {"CBW20", "CBW40", "CBW80", "CBW160"};
    // Common field bits per channel, in the order of kWidths: 8 per allocation code, one centre
    // bit from 80 MHz on, and 10 for check and tail. That gives 8 + 10 = 18, 2 x 8 + 1 + 10 = 27
    // and 4 x 8 + 1 + 10 = 43.
    constexpr int kCommon[4] = {18, 18, 27, 43};
    int decoded = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        SCOPED_TRACE(trial);
        const int w = static_cast<int>(rng() % 4);
        const int symbols = 1 + static_cast<int>(rng() % 16);
        ZD::wlanHERecoveryConfig cfg = muRecovery(kWidths[w], symbols);
        const bool compressed = rng() % 4 == 0;
        const int channels = w == 0 ? 1 : 2;
        std::vector<Bits> cc(static_cast<std::size_t>(channels), Bits(static_cast<std::size_t>(26 * symbols), 0));
        for (Bits& b : cc) {
            for (signed char& v : b) v = static_cast<signed char>(rng() & 1u);
            const int common = compressed ? 0 : kCommon[w];
            if (!compressed) sig_ref::closeBlock(b, 0, static_cast<std::size_t>(common - 10));
            // A two-user block is 2 x 21 + 10 = 52 bits, and only whole blocks are closed. At 80
            // MHz with 4 symbols, 104 bits hold one, from bit 27 to 78, as the next would need
            // 131.
            for (std::size_t first = static_cast<std::size_t>(common); first + 52 <= b.size(); first += 52) {
                sig_ref::closeBlock(b, first, 42);
            }
            // About half the channels also get a one-user block, 21 bits and their check, at one
            // of the first four block positions, as when the user count is odd.
            if (rng() % 2) {
                const std::size_t odd = static_cast<std::size_t>(common) + 52 * (rng() % 4);
                sig_ref::closeBlock(b, odd, 21);
            }
        }
        const Field f = encode(cc);
        array<signed char, 2> commonBits;
        array<char, 2> status;
        if (compressed) {
            // HE-SIG-A's count of MU-MIMO users, possibly beyond what the field carries.
            cfg.SIGBCompression = 1.0;
            const double users = 1 + rng() % 8;
            cfg.AllocationIndex.set_size(1, 1);
            // Full-band codes run in groups of eight per width: 6 users at 80 MHz give 191 + 16 +
            // 6 = 213. Content channel 1 takes the larger half, so 5 users split into 3 and 2.
            cfg.AllocationIndex[0] = 191.0 + 8.0 * w + users;
            const double first = channels == 1 ? users : std::ceil(users / 2.0);
            cfg.NumUsersPerContentChannel.set_size(1, channels);
            cfg.NumUsersPerContentChannel[0] = first;
            if (channels == 2) cfg.NumUsersPerContentChannel[1] = users - first;
        } else {
            ZD::wlanHESIGBCommonBitRecover(&engine, f.tones, 0.1f, f.csi, cfg, commonBits, status);
            // About half of the fields without full success go on, so user decoding also meets
            // allocations the common field did not settle.
            if (!ZD::config::equals(status, "Success") && rng() % 2) continue;
        }
        array<signed char, 2> userBits;
        array<bool, 2> failed;
        array<ZD::wlanHERecoveryConfig, 2> users;
        ZD::wlanHESIGBUserBitRecover(&engine, f.tones, 0.1f, f.csi, cfg, userBits, failed, users);
        ASSERT_EQ(userBits.size(0), 21);
        // Users may be refused as a whole, but a list that is given has one entry per check flag,
        // which makes the shared index m valid below.
        ASSERT_TRUE(users.numel() == 0 || users.numel() == failed.numel());
        for (int m = 0; m < users.numel(); ++m) {
            if (failed[m]) continue;
            ++decoded;
            ASSERT_GT(users[m].RUSize, 0.0);
            ASSERT_GE(users[m].NumSpaceTimeStreams, 1.0);
        }
    }
    // Guards against a run in which nearly every user fails and the assertions above go untried.
    EXPECT_GT(decoded, 100);
}

}  // namespace
