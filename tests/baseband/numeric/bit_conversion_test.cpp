#include "baseband/numeric/bit_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using ZD::coder::array;
namespace util = ZD::comm::internal::utilities;

array<double, 1> column(const std::vector<double>& v)
{
    array<double, 1> a;
    a.set_size(static_cast<int>(v.size()));
    for (int k = 0; k < a.numel(); ++k) a[k] = v[static_cast<std::size_t>(k)];
    return a;
}

// The LSB-first value of bits, computed from the definition.
double lsb_value(const std::vector<int>& bits)
{
    double v = 0;
    for (std::size_t k = 0; k < bits.size(); ++k) v += bits[k] * std::ldexp(1.0, static_cast<int>(k));
    return v;
}

TEST(BitOrder, MsbFirstAgainstLsbFirst)
{
    const signed char b129[8] = {1, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(ZD::b_bi2de(b129), 129);
    const signed char first_only[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    const signed char last_only[8] = {0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(h_bi2deOptimized(first_only), 1.0);
    EXPECT_EQ(h_bi2deOptimized(last_only), 128.0);
    EXPECT_EQ(ZD::b_bi2de(first_only), 128);
    const signed char seven[7] = {1, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ZD::bi2de(seven), 64);
    const signed char ones[7] = {1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(ZD::bit2int(ones), 127);
    EXPECT_EQ(bi2deOptimized(ones), 127.0);

    const array<double, 1> twelve = column({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 9});
    EXPECT_EQ(ZD::bi2de(twelve), 2048.0 + 2.0 + 1.0);  // the 13th element is not read
}

TEST(BitOrder, FixedLengthMembersReadExactlyTheirLength)
{
    // Bits with a pattern and a poisoned element right after the field.
    struct Case {
        int length;
        double (*member)(const array<double, 1>&);
    };
    const Case cases[] = {{9, util::bi2deRightMSB},    {12, util::g_bi2deRightMSB}, {14, util::e_bi2deRightMSB},
                          {16, util::f_bi2deRightMSB}, {17, util::b_bi2deRightMSB}, {19, util::c_bi2deRightMSB},
                          {21, util::d_bi2deRightMSB}, {8, util::h_bi2deRightMSB}};
    for (const Case& c : cases) {
        std::vector<int> bits;
        for (int k = 0; k < c.length; ++k) bits.push_back((k * 7 + 3) % 3 == 0 ? 1 : 0);
        std::vector<double> v(bits.begin(), bits.end());
        v.push_back(1e9);
        EXPECT_EQ(c.member(column(v)), lsb_value(bits)) << "length " << c.length;
    }
    const signed char sig_b[21] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(f_bi2deOptimized(sig_b), 1.0 + 4.0 + 1048576.0);
    const signed char negative[2] = {-1, 1};  // the sign of an int8 value is kept
    EXPECT_EQ(c_bi2deOptimized(negative), 1.0);
}

TEST(BitOrder, BytesRoundTripThroughBits)
{
    array<double, 1> values;
    values.set_size(256);
    for (int k = 0; k < 256; ++k) values[k] = k;
    array<double, 2> bits;
    de2biOptimized(values, bits);
    ASSERT_EQ(bits.size(0), 256);
    ASSERT_EQ(bits.size(1), 8);
    array<double, 1> back;
    util::bi2deRightMSB(bits, back);
    for (int k = 0; k < 256; ++k) ASSERT_EQ(back[k], k);

    array<unsigned char, 2> bytes;
    bytes.set_size(256, 8);
    for (int k = 0; k < bits.numel(); ++k) bytes[k] = static_cast<unsigned char>(bits[k]);
    bi2deOptimized(bytes, back);
    for (int k = 0; k < 256; ++k) ASSERT_EQ(back[k], k);

    array<double, 2> empty;
    empty.set_size(0, 8);
    util::bi2deRightMSB(empty, back);
    EXPECT_EQ(back.numel(), 0);
    array<double, 2> row;
    row.set_size(1, 0);
    EXPECT_EQ(util::bi2deRightMSB(row), 0.0);
}

TEST(IntegerToBits, VectorAndWidthForms)
{
    array<double, 2> y;
    util::de2biBase2RightMSB(column({5, 256, 300, std::numeric_limits<double>::quiet_NaN()}), y);
    const double expected[3][8] = {{1, 0, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 0, 1, 0, 0}};
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 8; ++k) EXPECT_EQ(y.at(r, k), expected[r][k]) << r << ", " << k;
    }
    for (int k = 0; k < 8; ++k) EXPECT_TRUE(std::isnan(y.at(3, k)));

    util::de2biBase2RightMSB(6.0, 4.0, y);
    ASSERT_EQ(y.size(1), 4);
    EXPECT_EQ(std::vector<double>(y.begin(), y.end()), (std::vector<double>{0, 1, 1, 0}));
    util::de2biBase2RightMSB(6.0, 0.0, y);
    EXPECT_EQ(y.size(1), 0);
    util::de2biBase2RightMSB(6.0, std::numeric_limits<double>::quiet_NaN(), y);
    ASSERT_EQ(y.numel(), 1);
    EXPECT_TRUE(std::isnan(y[0]));
}

TEST(IntegerToBits, GroupsOfEightAndDelimiterOctets)
{
    std::vector<double> v(17, 0.0);
    v[0] = 1;
    v[15] = 1;
    v[16] = 1;  // the 17th element is ignored
    array<double, 1> y;
    ZD::bit2int(column(v), y);
    ASSERT_EQ(y.numel(), 2);
    EXPECT_EQ(y[0], 1.0);
    EXPECT_EQ(y[1], 128.0);
    ZD::bit2int(column(std::vector<double>(7, 1.0)), y);
    EXPECT_EQ(y.numel(), 0);

    // 24 bits read as 3 x 8: value j collects element (j, k) with weight 2^k.
    std::vector<double> bits(24, 0.0);
    bits[0] = 1;       // (0, 0)
    bits[1 + 3 * 7] = 1;  // (1, 7)
    bits[2 + 3 * 1] = 1;  // (2, 1)
    double out[3];
    util::bi2deRightMSB(column(bits), out);
    EXPECT_EQ(out[0], 1.0);
    EXPECT_EQ(out[1], 128.0);
    EXPECT_EQ(out[2], 2.0);
}

}  // namespace
