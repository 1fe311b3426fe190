#include "baseband/config/formats/channel_bandwidth.h"
#include "baseband/config/formats/config_base.h"
#include "../config_test_util.h"

#include <gtest/gtest.h>

using namespace zdtest;

namespace {

struct CompletionCase {
    void (*complete)(const coder::array<char, 2>&, coder::array<char, 2>&);
    const char* input;
    const char* before;
    const char* expected;
};

class TextCompletion : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(TextCompletion, CompletesAgainstItsWordList)
{
    const CompletionCase& c = GetParam();
    coder::array<char, 2> out = text(c.before);
    c.complete(text(c.input), out);
    EXPECT_EQ(str(out), c.expected) << "input '" << c.input << "'";
}

using ZD::ConfigBase;
using ZD::wlan::internal::b_validateParam;
using ZD::wlan::internal::validateParam;

INSTANTIATE_TEST_SUITE_P(
    WordLists, TextCompletion,
    ::testing::Values(CompletionCase{ConfigBase::b_validateEnumProperties, "ldpc", "x", "LDPC"},
                      CompletionCase{ConfigBase::b_validateEnumProperties, "b", "x", "BCC"},
                      CompletionCase{ConfigBase::b_validateEnumProperties, "", "x", "   "},
                      CompletionCase{ConfigBase::b_validateEnumProperties, "BCCX", "x", "   "},
                      CompletionCase{ConfigBase::validateEnumProperties, "h", "x", "Hadamard"},
                      CompletionCase{ConfigBase::validateEnumProperties, "FOURIER", "x", "Fourier"},
                      CompletionCase{ConfigBase::validateEnumProperties, "custom", "x", "Custom"},
                      CompletionCase{ConfigBase::validateEnumProperties, "x", "Direct", "      "},
                      CompletionCase{ConfigBase::c_validateEnumProperties, "MT", "x", "mt19937ar with seed"},
                      CompletionCase{ConfigBase::c_validateEnumProperties, "g", "x", "Global stream"},
                      CompletionCase{ConfigBase::c_validateEnumProperties, "user", "x", "User-defined"},
                      CompletionCase{ConfigBase::d_validateEnumProperties, "s", "x", "Short"},
                      CompletionCase{validateParam, "cbw3", "x", "CBW320"},
                      CompletionCase{validateParam, "CBW1", "keep", "keep"},
                      CompletionCase{validateParam, "CBW16", "x", "CBW160"},
                      CompletionCase{validateParam, "CBW5", "x", "CBW5"},
                      CompletionCase{validateParam, "", "x", "    "},
                      CompletionCase{b_validateParam, "CBW8", "x", "CBW80"},
                      CompletionCase{b_validateParam, "CBW", "keep", "keep"},
                      CompletionCase{b_validateParam, "CBW5", "x", "     "}));

TEST(TextCompletion, CompletesTheOutputEvenWhenItIsTheInput)
{
    coder::array<char, 2> t = text("had");
    ConfigBase::validateEnumProperties(t, t);
    EXPECT_EQ(str(t), "Hadamard");
}

TEST(ChannelBandwidth, WidthsAndFFTLengthsCompareTheWholeText)
{
    struct Case {
        const char* text;
        double mhz;
        double nfft;
        double subchannels;
    };
    const Case cases[] = {
        {"CBW20", 20, 64, 1},   {"CBW40", 40, 128, 2},  {"CBW80", 80, 256, 4},   {"CBW160", 160, 512, 8},
        {"CBW320", 320, 1024, 16}, {"cbw20", 320, 64, 1}, {"", 320, 64, 1},      {"CBW80+80", 320, 64, 1},
        {"CBW10", 10, 64, 1},   {"CBW5", 5, 64, 1},     {"CBW1", 1, 64, 1},      {"     ", 320, 64, 1},
    };
    for (const Case& c : cases) {
        double ratio = -1;
        EXPECT_EQ(ZD::wlan::internal::cbwStr2Num(text(c.text)), c.mhz) << c.text;
        EXPECT_EQ(ZD::wlan::internal::cbw2nfft(text(c.text), ratio), c.nfft) << c.text;
        EXPECT_EQ(ratio, c.subchannels) << c.text;
    }
    double ratio = 0;
    EXPECT_EQ(ZD::wlan::internal::cbwStr2Num("CBW40"), 40.0);
    EXPECT_EQ(ZD::wlan::internal::cbw2nfft("CBW80", ratio), 256.0);
    EXPECT_EQ(ratio, 4.0);
    EXPECT_EQ(ZD::wlan::internal::cbw2nfft("CBW16", ratio), 64.0);
    EXPECT_EQ(ratio, 1.0);
}

}  // namespace
