// L-SIG recovery of the standard's worked example (SIGNAL bits, coded and
// interleaved: tables G.7 and G.9) mapped in BPSK onto a unit channel.
#include "baseband/rx/signalling/l_sig_recover.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/baseband/fec/fec_test_support.h"

namespace {

trackingRecoveryConfig options(const char decision[5])
{
    trackingRecoveryConfig o{};
    for (int i = 0; i < 4; ++i) o.DemapperDecision[static_cast<std::size_t>(i)] = decision[i];
    return o;
}

// Interleaved bits in subcarrier order, bit 1 -> +1, bit 0 -> -1.
coder::array<creal32_T, 1> bpsk(const std::vector<signed char>& bits, int guard = 0)
{
    coder::array<creal32_T, 1> s;
    s.set_size(static_cast<int>(bits.size()) + 2 * guard);
    for (int i = 0; i < s.numel(); ++i) s[i] = {7.0f, -3.0f};  // garbage at the edges
    for (std::size_t i = 0; i < bits.size(); ++i) s[guard + static_cast<int>(i)] = {bits[i] ? 1.0f : -1.0f, 0.0f};
    return s;
}

TEST(LSIGRecover, StandardExampleInHardAndSoftMode)
{
    const std::vector<signed char> signal = fec_test::readBitTable("G7.txt");
    const std::vector<signed char> interleaved = fec_test::readBitTable("G9.txt");
    ASSERT_EQ(signal.size(), 24u);
    ASSERT_EQ(interleaved.size(), 48u);
    for (const char* mode : {"hard", "soft", "Hard"}) {
        for (int guard : {0, 2}) {
            coder::array<signed char, 1> bits;
            coder::array<bool, 1> failed;
            double length = -1.0;
            const double rate = wlanLSIGBitRecover_mod(bpsk(interleaved, guard), 0.1f, options(mode), bits, failed, length);
            ASSERT_EQ(bits.numel(), 24) << mode;
            for (int i = 0; i < 24; ++i) EXPECT_EQ(bits[i], signal[static_cast<std::size_t>(i)]) << mode << " bit " << i;
            EXPECT_EQ(rate, 5.0) << mode;  // 36 Mbit/s
            EXPECT_EQ(length, 100.0) << mode;
            ASSERT_EQ(failed.numel(), 1);
            EXPECT_FALSE(failed[0]) << mode;
        }
    }
}

TEST(LSIGRecover, RateTableAndChecks)
{
    // RATE 1 1 0 1 (6 Mbit/s), LENGTH 1, parity even over bits 0-16.
    coder::array<signed char, 1> bits;
    bits.set_size(24);
    for (signed char& b : bits) b = 0;
    bits[0] = 1, bits[1] = 1, bits[3] = 1, bits[5] = 1, bits[17] = 0;
    double length = 0.0;
    EXPECT_EQ(ZD::wlan::internal::interpretLSIG(bits, length), 0.0);
    EXPECT_EQ(length, 1.0);
    const struct {
        signed char r1, r2, r3;
        double index;
    } table[] = {{1, 1, 0, 0}, {1, 1, 1, 1}, {0, 1, 0, 2}, {0, 1, 1, 3}, {1, 0, 0, 4}, {1, 0, 1, 5}, {0, 0, 0, 6}, {0, 0, 1, 7}};
    for (const auto& row : table) {
        bits[0] = row.r1, bits[1] = row.r2, bits[2] = row.r3;
        EXPECT_EQ(ZD::wlan::internal::interpretLSIG(bits, length), row.index);
    }
    // All-zero symbols decode to all-zero bits: 48 Mbit/s pattern, R4 0 fails.
    coder::array<creal32_T, 1> zeros;
    zeros.set_size(48);
    for (creal32_T& v : zeros) v = {-1.0f, 0.0f};
    coder::array<bool, 1> failed;
    EXPECT_EQ(wlanLSIGBitRecover_mod(zeros, 0.1f, options("soft"), bits, failed, length), 6.0);
    EXPECT_EQ(length, 0.0);
    EXPECT_TRUE(failed[0]);
    // Empty input: empty outputs, rate 0.
    coder::array<creal32_T, 1> none;
    EXPECT_EQ(wlanLSIGBitRecover_mod(none, 0.1f, options("soft"), bits, failed, length), 0.0);
    EXPECT_EQ(bits.numel(), 0);
    EXPECT_EQ(failed.numel(), 0);
}

}  // namespace
