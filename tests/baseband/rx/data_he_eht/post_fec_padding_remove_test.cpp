#include "baseband/rx/data_he_eht/post_fec_padding_remove.h"

#include "tests/baseband/config/config_test_util.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

using ZD::coder::array;
using ZD::wlan::internal::heRemovePostFECPadding;
using ZD::wlan::type::ChannelCoding;

using zdtest::text;

// Values 1 .. n, so that each kept value names its 1-based input position.
array<float, 2> ramp(int n)
{
    array<float, 2> x;
    x.set_size(n, 1);
    std::iota(x.begin(), x.end(), 1.0f);
    return x;
}

// Positions first .. last (1-based), appended.
void append(std::vector<float>& v, int first, int last)
{
    for (int k = first; k <= last; ++k) v.push_back(static_cast<float>(k));
}

struct Case {
    const char* name;
    std::string coding;
    double mSTBC, rate, ncbps, ndbps, ncbpsLast;
    int length;
    std::vector<std::pair<int, int>> kept;
};

TEST(PostFecPadding, WorkedCasesKeepTheHeadAndTheLastSymbolsCodedBits)
{
    const std::vector<Case> cases = {
        {"LDPC one symbol tail", "LDPC", 1, 5.0 / 6, 234, 195, 117, 2340, {{1, 2106}, {2107, 2223}}},
        {"LDPC with STBC", "LDPC", 2, 0.5, 100, 50, 40, 1000, {{1, 800}, {801, 840}, {901, 940}}},
        {"BCC block N_DBPS / R", "BCC", 1, 0.5, 51, 25, 51, 510, {{1, 501}}},
        {"bcc any case", "bCc", 1, 0.5, 51, 25, 51, 510, {{1, 501}}},
        {"ldpc text takes N_CBPS", "ldpc", 1, 0.5, 51, 25, 51, 510, {{1, 510}}},
        {"whole last symbol", "LDPC", 1, 0.5, 100, 50, 100, 1000, {{1, 1000}}},
        {"shorter than two blocks", "LDPC", 2, 0.5, 100, 50, 30, 150, {{1, 30}, {76, 105}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        array<float, 1> out;
        heRemovePostFECPadding(ramp(c.length), text(c.coding), c.mSTBC, c.rate, c.ncbps, c.ndbps, c.ncbpsLast, out);
        std::vector<float> expected;
        for (const auto& [first, last] : c.kept) append(expected, first, last);
        EXPECT_EQ(std::vector<float>(out.begin(), out.end()), expected);
    }
}

TEST(PostFecPadding, EnumeratedCodingActsWithoutStbcAndRefusesUnknownValues)
{
    array<float, 1> out;
    heRemovePostFECPadding(ramp(2340), ChannelCoding::LDPC, 5.0 / 6, 234, 195, 117, out);
    EXPECT_EQ(out.numel(), 2223);
    EXPECT_EQ(out[2222], 2223.0f);
    heRemovePostFECPadding(ramp(510), ChannelCoding::BCC, 0.5, 51, 25, 51, out);
    EXPECT_EQ(out.numel(), 501);
    EXPECT_THROW(heRemovePostFECPadding(ramp(10), ChannelCoding::Unresolved, 0.5, 51, 25, 51, out),
                 std::invalid_argument);
    EXPECT_THROW(heRemovePostFECPadding(ramp(10), text("LDPC"), 1, 0.5, 0, 0, 0, out), std::invalid_argument);
}

}  // namespace
