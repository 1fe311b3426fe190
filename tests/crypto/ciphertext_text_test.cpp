#include "crypto/ciphertext_text.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> countingBytes(std::size_t n) {
    std::vector<uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 37 + 11);
    return v;
}

// Every byte is two upper-case digits; a line holds 35 bytes.
TEST(CiphertextText, LineLayout) {
    struct Case {
        std::size_t bytes;
        std::vector<std::size_t> lineLengths;
    };
    const Case cases[] = {{0, {}},         {1, {2}},          {16, {32}},           {35, {70}},
                          {36, {70, 2}},   {70, {70, 70}},    {71, {70, 70, 2}},   {40, {70, 10}}};
    for (const auto& c : cases) {
        const std::string text = bytesToHexLines(countingBytes(c.bytes));
        std::vector<std::size_t> lengths;
        std::size_t start = 0;
        while (start < text.size()) {
            const auto end = text.find('\n', start);
            lengths.push_back((end == std::string::npos ? text.size() : end) - start);
            if (end == std::string::npos) break;
            start = end + 1;
        }
        EXPECT_EQ(lengths, c.lineLengths) << c.bytes << " bytes";
        EXPECT_NE(text.empty() ? 'x' : text.back(), '\n');
    }
}

TEST(CiphertextText, DigitsAreUpperCaseAndZeroPadded) {
    EXPECT_EQ(bytesToHexLines({0x00, 0x0A, 0xAB, 0xF0, 0xFF, 0x5C}), "000AABF0FF5C");
}

TEST(CiphertextText, ReadingIsStrict) {
    using Bytes = std::vector<uint8_t>;
    struct Case {
        const char* text;
        std::optional<Bytes> expected;
    };
    const Case cases[] = {
        {"00ABff", Bytes{0x00, 0xAB, 0xFF}},
        {"aBcD", Bytes{0xAB, 0xCD}},
        {" 0A\n\t1B\r\v\f", Bytes{0x0A, 0x1B}},
        {"0+1|2-3", Bytes{0x01, 0x23}},
        {"A B", Bytes{0xAB}},
        {"", std::nullopt},
        {" \n+|-", std::nullopt},
        {"ABC", std::nullopt},
        {"0G", std::nullopt},
        {"G0", std::nullopt},
        {"0x12", std::nullopt},
        {"12,34", std::nullopt},
        {"12_34", std::nullopt},
        {"AB\xC3\xA9", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(hexLinesToBytes(c.text), c.expected) << '"' << c.text << '"';
}

TEST(CiphertextText, ReadsBackWhatItWrites) {
    for (std::size_t n : {1u, 35u, 36u, 200u}) {
        const auto bytes = countingBytes(n);
        EXPECT_EQ(hexLinesToBytes(bytesToHexLines(bytes)), bytes) << n;
    }
}

}  // namespace
