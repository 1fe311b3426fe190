#include "baseband/rx/data_he_eht/coding_recovery_he_eht.h"

#include "tests/baseband/config/config_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using ZD::coder::array;
using ZD::wlan::internal::b_heRecoverCodingParameters;
using ZD::wlan::internal::EhtRecoveredCoding;
using ZD::wlan::internal::heRecoverCodingParameters;
using ZD::wlan::internal::HeRecoveredCoding;
using ZD::wlan::type::ChannelCoding;

using zdtest::text;

HeRecoveredCoding he(double nsym, double a, double ru, double mcs, const std::string& coding, double stbc,
                     double dcm, double extra)
{
    HeRecoveredCoding c{};
    heRecoverCodingParameters(nsym, a, ru, mcs, 1, text(coding), stbc, dcm, extra, c);
    return c;
}

// The worked cases: RU 242 MCS 7 LDPC with and without the extra symbol
// segment, RU 26 MCS 0 BCC.
TEST(HeCodingRecovery, WorkedCases)
{
    const HeRecoveredCoding withExtra = he(10, 1, 242, 7, "LDPC", 0, 0, 1);
    EXPECT_DOUBLE_EQ(withExtra.CodeRate, 5.0 / 6.0);
    EXPECT_EQ(withExtra.NumBitsPerSubcarrier, 6);
    EXPECT_EQ(withExtra.NumCodedBitsPerSymbol, 1404);
    EXPECT_EQ(withExtra.NumDataBitsPerSymbol, 1170);
    EXPECT_EQ(withExtra.NumCodedBitsPerShortSymbol, 360);
    EXPECT_EQ(withExtra.NumSymbolsInit, 9);
    EXPECT_EQ(withExtra.PreFECPaddingFactorInit, 4);
    EXPECT_EQ(withExtra.NumCodedBitsLastSymbol, 360);
    EXPECT_EQ(withExtra.NumCodedBitsLastSymbolInit, 1404);
    EXPECT_EQ(withExtra.NumDataBitsLastSymbolInit, 1170);
    EXPECT_EQ(withExtra.NumPadBits, 2);  // K = 10514

    const HeRecoveredCoding without = he(10, 1, 242, 7, "LDPC", 0, 0, 0);
    EXPECT_EQ(without.NumSymbolsInit, 10);
    EXPECT_EQ(without.PreFECPaddingFactorInit, 1);
    EXPECT_EQ(without.NumDataBitsLastSymbolInit, 300);
    EXPECT_EQ(without.NumPadBits, 6);  // K = 10814

    const HeRecoveredCoding bcc = he(20, 2, 26, 0, "BCC", 0, 0, 0);
    EXPECT_EQ(bcc.NumCodedBitsPerSymbol, 24);
    EXPECT_EQ(bcc.NumDataBitsPerSymbol, 12);
    EXPECT_EQ(bcc.NumCodedBitsPerShortSymbol, 6);
    EXPECT_EQ(bcc.PreFECPaddingFactorInit, 2);
    EXPECT_EQ(bcc.NumDataBitsLastSymbolInit, 6);
    EXPECT_EQ(bcc.NumCodedBitsLastSymbol, 12);
    EXPECT_EQ(bcc.NumPadBits, 4);  // K = 212
}

TEST(HeCodingRecovery, StbcDcmAndCodingText)
{
    const HeRecoveredCoding stbc = he(10, 1, 242, 7, "LDPC", 1, 0, 1);
    EXPECT_EQ(stbc.STBCFactor, 2);
    EXPECT_EQ(stbc.NumSymbolsInit, 8);
    EXPECT_EQ(he(10, 1, 242, 7, "LDPC", std::nan(""), 0, 1).STBCFactor, 2);  // NaN sets the flag

    EXPECT_EQ(he(10, 4, 106, 0, "BCC", 0, 0, 0).NumCodedBitsPerShortSymbol, 24);
    EXPECT_EQ(he(10, 4, 106, 0, "BCC", 0, 1, 0).NumCodedBitsPerShortSymbol, 12);

    // Only a four-letter "LDPC" in any case is LDPC: the extra segment acts.
    EXPECT_EQ(he(10, 1, 242, 7, "ldpc", 0, 0, 1).NumSymbolsInit, 9);
    EXPECT_EQ(he(10, 1, 242, 7, "LDPCx", 0, 0, 1).NumSymbolsInit, 10);
    EXPECT_EQ(he(10, 1, 242, 7, "BCC", 0, 0, 1).NumSymbolsInit, 10);
}

TEST(EhtCodingRecovery, DupModeShortSymbolAndCodingValues)
{
    EhtRecoveredCoding c{};
    b_heRecoverCodingParameters(10, 2, 996, 14, 1, ChannelCoding::LDPC, true, 0, 1, c);
    EXPECT_EQ(c.NumCodedBitsPerShortSymbol, 60);  // NSD,short 60, BPSK
    EXPECT_EQ(c.NumDataSubcarriers, 245);         // 980 quartered
    EXPECT_TRUE(c.DCM);
    b_heRecoverCodingParameters(10, 1, 242, 7, 1, ChannelCoding::LDPC, false, 1, 0, c);
    EXPECT_EQ(c.NumSymbolsInit, 9);
    EXPECT_EQ(c.NumPadBits, 2);
    EXPECT_THROW(b_heRecoverCodingParameters(10, 1, 242, 7, 1, ChannelCoding::Unresolved, false, 1, 0, c),
                 std::invalid_argument);
}

}  // namespace
