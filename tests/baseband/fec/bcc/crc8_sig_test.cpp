#include "baseband/fec/bcc/crc8_sig.h"

#include "../fec_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using fec_test::column;

// The standard's definition: the ones' complement of the remainder of
// (x^8 M(x) + x^k (x^7 + ... + 1)) / (x^8 + x^2 + x + 1) for k message bits,
// the first bit the highest power; output c7 first.
std::vector<signed char> crcByDivision(const std::vector<signed char>& bits)
{
    const std::size_t k = bits.size();
    std::vector<int> poly(k + 8, 0);
    for (std::size_t i = 0; i < k; ++i) poly[i] = bits[i];
    for (std::size_t i = 0; i < 8; ++i) poly[i] ^= 1;
    const int g[9] = {1, 0, 0, 0, 0, 0, 1, 1, 1};
    for (std::size_t i = 0; i < k; ++i) {
        if (poly[i]) {
            for (int j = 0; j < 9; ++j) poly[i + static_cast<std::size_t>(j)] ^= g[j];
        }
    }
    std::vector<signed char> crc;
    for (std::size_t i = k; i < k + 8; ++i) crc.push_back(static_cast<signed char>(poly[i] ^ 1));
    return crc;
}

std::vector<signed char> bitsOf(const std::string& s)
{
    std::vector<signed char> out;
    for (char c : s) out.push_back(static_cast<signed char>(c - '0'));
    return out;
}

std::vector<signed char> crcOfVector(const std::vector<signed char>& bits)
{
    signed char crc[8];
    ZD::wlan::internal::wlanCRCGenerate(column(bits), crc);
    return std::vector<signed char>(crc, crc + 8);
}

TEST(SigCrc8, KnownMessages)
{
    struct Case {
        const char* name;
        std::vector<signed char> bits;
        const char* crc;
    };
    std::vector<signed char> abc;
    for (char c : std::string("abc")) {
        for (int b = 7; b >= 0; --b) abc.push_back(static_cast<signed char>((c >> b) & 1));
    }
    const Case cases[] = {
        {"no bits", {}, "00000000"},
        {"one 0", {0}, "00000110"},
        {"one 1", {1}, "00000001"},
        {"34 zeros", std::vector<signed char>(34, 0), "10110010"},
        {"42 zeros", std::vector<signed char>(42, 0), "00011011"},
        {"44 zeros", std::vector<signed char>(44, 0), "01100110"},
        {"22 zeros", std::vector<signed char>(22, 0), "10110100"},
        {"abc", abc, "10001011"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(crcOfVector(c.bits), bitsOf(c.crc)) << c.name;
        EXPECT_EQ(crcByDivision(c.bits), bitsOf(c.crc)) << c.name;
    }
}

TEST(SigCrc8, EveryFormAgreesWithTheDivision)
{
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        for (int length : {22, 42, 44, 57}) {
            const std::vector<signed char> bits = fec_test::randomBits(length, seed * 100 + static_cast<std::uint32_t>(length));
            const std::vector<signed char> expected = crcByDivision(bits);
            EXPECT_EQ(crcOfVector(bits), expected);

            std::vector<double> asDouble(bits.begin(), bits.end());
            signed char crc[8];
            ZD::wlan::internal::wlanCRCGenerate(column(asDouble), crc);
            EXPECT_EQ(std::vector<signed char>(crc, crc + 8), expected);

            coder::array<signed char, 2> row;
            coder::array<signed char, 2> col;
            row.set_size(1, length);
            col.set_size(length, 1);
            for (int i = 0; i < length; ++i) row[i] = col[i] = bits[static_cast<std::size_t>(i)];
            ZD::wlan::internal::wlanCRCGenerate(row, crc);
            EXPECT_EQ(std::vector<signed char>(crc, crc + 8), expected);
            ZD::wlan::internal::wlanCRCGenerate(col, crc);
            EXPECT_EQ(std::vector<signed char>(crc, crc + 8), expected);

            if (length == 42) ZD::wlan::internal::wlanCRCGenerate(bits.data(), crc);
            if (length == 44) ZD::wlan::internal::b_wlanCRCGenerate(bits.data(), crc);
            if (length == 22) ZD::wlan::internal::c_wlanCRCGenerate(bits.data(), crc);
            if (length != 57) {
                EXPECT_EQ(std::vector<signed char>(crc, crc + 8), expected) << length;
            }
        }
    }
    coder::array<signed char, 2> empty;
    empty.set_size(0, 5);
    signed char crc[8];
    ZD::wlan::internal::wlanCRCGenerate(empty, crc);
    EXPECT_EQ(std::vector<signed char>(crc, crc + 8), bitsOf("00000000"));
}

TEST(SigCrc8, DetectFindsEverySingleFlip)
{
    std::vector<signed char> field = fec_test::randomBits(48, 77);
    const std::vector<signed char> crc = crcByDivision(std::vector<signed char>(field.begin(), field.begin() + 34));
    std::copy(crc.begin(), crc.end(), field.begin() + 34);
    signed char covered[34];
    EXPECT_FALSE(ZD::wlan::internal::wlanCRCDetect(field.data(), covered));
    EXPECT_EQ(std::vector<signed char>(covered, covered + 34), std::vector<signed char>(field.begin(), field.begin() + 34));
    for (int i = 0; i < 42; ++i) {
        std::vector<signed char> flipped = field;
        flipped[static_cast<std::size_t>(i)] ^= 1;
        EXPECT_TRUE(ZD::wlan::internal::wlanCRCDetect(flipped.data(), covered)) << "bit " << i;
    }
    // The six tail bits are not covered.
    for (int i = 42; i < 48; ++i) {
        std::vector<signed char> flipped = field;
        flipped[static_cast<std::size_t>(i)] ^= 1;
        EXPECT_FALSE(ZD::wlan::internal::wlanCRCDetect(flipped.data(), covered)) << "bit " << i;
    }
}

}  // namespace
