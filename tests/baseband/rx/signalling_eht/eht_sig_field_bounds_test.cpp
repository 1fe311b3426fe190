// EHT signalling from the air steers array sizes: random U-SIG contents with a
// valid check, random EHT-SIG common and user fields whose common blocks pass
// their check (so random allocations, user counts and symbol counts reach the
// interpretation), and random user fields against the interpreted allocation.
// Nothing may read or write outside its arrays; every user that comes out
// lies on an RU of the allocation. Seeded.
#include "baseband/rx/signalling_eht/eht_sig_recover.h"
#include "baseband/rx/signalling_eht/eht_sig_user_interpretation.h"

#include <gtest/gtest.h>

#include <random>

#include "baseband/config/formats/config_text.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/signalling_eht/eht_sig_content_channels.h"
#include "tests/baseband/rx/signalling_he/sig_reference_coding.h"

namespace {

using sig_ref::Bits;
using ZD::coder::array;

// 52 U-SIG bits with a random content, the check bits made valid.
array<signed char, 2> randomUSIG(std::mt19937& rng)
{
    Bits b(52, 0);
    for (int i = 0; i < 42; ++i) b[static_cast<std::size_t>(i)] = static_cast<signed char>(rng() & 1u);
    // Version 0 and the validate bits set, so that many contents are accepted.
    sig_ref::put(b, 0, 3, 0);
    b[25] = 1;
    b[28] = 1;
    sig_ref::closeBlock(b, 0, 42);
    array<signed char, 2> a;
    a.set_size(52, 1);
    for (int i = 0; i < 52; ++i) a[i] = b[static_cast<std::size_t>(i)];
    return a;
}

TEST(EHTSIGFieldBounds, RandomFieldsThatPassTheirChecksStayInBounds)
{
    std::mt19937 rng(20);
    ZuvevuriruZedudored engine;
    int interpreted = 0, withUsers = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        SCOPED_TRACE(trial);
        ZD::wlanEHTRecoveryConfig cfg;
        cfg.init(ZD::config::makeText("CBW20"));
        array<bool, 2> usigFailed;
        usigFailed.set_size(1, 1);
        usigFailed[0] = false;
        if (cfg.interpretUSIGBits(randomUSIG(rng), usigFailed)) continue;
        cfg.EHTSIGMCS = 0.0;  // BPSK content channels below
        cfg.NumEHTSIGSymbols = 1.0 + static_cast<double>(rng() % 12);
        const ZD::wlan::internal::EhtSigLayout layout = ZD::wlan::internal::ehtSIGLayout(cfg, 0);
        const int symbols = static_cast<int>(cfg.NumEHTSIGSymbols);
        const int length = 26 * symbols;
        const int rows = 52 * layout.channels * layout.subblocks;
        array<creal32_T, 3> tones;
        tones.set_size(rows, symbols, 1);
        for (int s = 0; s < layout.subblocks; ++s) {
            for (int c = 0; c < layout.channels; ++c) {
                Bits w(static_cast<std::size_t>(length));
                for (signed char& v : w) v = static_cast<signed char>(rng() & 1u);
                if (layout.type == ZD::wlan::type::EHTPPDUType::OFDMA) {
                    // Small allocation indices are the defined ones most of the time.
                    for (int f = 0; f < 8; ++f) {
                        const int first = f < 2 ? 17 + 9 * f : 45 + 9 * (f - 2);
                        if (first + 9 <= length) sig_ref::put(w, first, 9, rng() % 4 ? rng() % 72 : rng() % 512);
                    }
                    sig_ref::closeBlock(w, 0, static_cast<std::size_t>(layout.firstBlockBits()));
                    sig_ref::closeBlock(w, static_cast<std::size_t>(layout.firstBlockBits() + 10),
                                        static_cast<std::size_t>(9 * layout.n2));
                } else {
                    sig_ref::closeBlock(w, 0, layout.type == ZD::wlan::type::EHTPPDUType::NDP ? 16 : 42);
                }
                const std::vector<creal32_T> t = sig_ref::bpskContentChannel(w);
                for (int sym = 0; sym < symbols; ++sym) {
                    for (int k = 0; k < 52; ++k) {
                        tones[s * 52 * layout.channels + 52 * c + k + rows * sym] =
                            t[static_cast<std::size_t>(52 * sym + k)];
                    }
                }
            }
        }
        array<signed char, 3> common;
        array<signed char, 2> userBits;
        array<bool, 3> flags;
        array<ZD::wlanEHTRecoveryConfig, 2> users;
        ZD::wlanEHTRecoveryConfig work = cfg;
        wlanEHTSIGBitRecover_mod(&engine, tones, 0.1f, work, common, userBits, flags, users);
        ASSERT_EQ(userBits.size(0), 22);
        if (work.NumUsersPerContentChannel.numel() > 0 && work.NumUsersPerContentChannel[0] != -1.0) ++interpreted;

        // Random user fields against the interpreted allocation, all passing.
        const int n = static_cast<int>(rng() % 24);
        array<signed char, 2> randomUsers;
        randomUsers.set_size(22, n);
        for (signed char& v : randomUsers) v = static_cast<signed char>(rng() & 1u);
        array<bool, 2> clear;
        clear.set_size(1, n);
        for (bool& f : clear) f = false;
        ZD::wlanEHTRecoveryConfig copy = work;
        ZD::wlan::internal::b_interpretEHTSIGUserBits(&engine, randomUsers, clear, copy, users);
        ASSERT_TRUE(users.numel() == 0 || users.numel() == n);
        if (users.numel() > 0) ++withUsers;
        for (int u = 0; u < users.numel(); ++u) {
            ASSERT_GE(users[u].RUSize.numel(), 1);
            ASSERT_GE(users[u].NumSpaceTimeStreams, 1.0);
            ASSERT_LE(users[u].SpaceTimeStreamStartIndex + users[u].NumSpaceTimeStreams - 1.0,
                      users[u].RUTotalSpaceTimeStreams);
            ASSERT_LE(users[u].RUTotalSpaceTimeStreams, 8.0);
        }
    }
    // The trials reach the interpretations, not only the checks.
    EXPECT_GT(interpreted, 100);
    EXPECT_GT(withUsers, 20);
}

}  // namespace
