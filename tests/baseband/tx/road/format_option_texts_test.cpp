#include "baseband/tx/road/format_option_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string textOf(const ZD::coder::array<char, 2>& t)
{
    EXPECT_EQ(t.size(0), 1);
    return {t.data(), t.data() + t.numel()};
}

TEST(FormatOptionTexts, CodingTexts)
{
    ZD::coder::array<char, 2> t;
    const std::pair<int, const char*> cases[] = {{0, "BCC"}, {1, "LDPC"}, {255, "LDPC"}};
    for (const auto& [value, text] : cases) {
        CodingSchemeEnum2String(static_cast<CodingSchemeEnum>(value), t);
        EXPECT_EQ(textOf(t), text) << value;
    }
}

TEST(FormatOptionTexts, GuardIntervalTextsAndHeValues)
{
    struct Case {
        int ns;
        const char* text;
        double heValue;
    };
    const Case cases[] = {
        {400, "Short", 0.8}, {800, "Long", 0.8}, {1600, "GI1.6us", 1.6},
        {3200, "GI3.2us", 3.2}, {0, "GI0.0us", 0.0}, {-1, "GI65.5us", 0.0},  // read as 65535 ns
    };
    ZD::coder::array<char, 2> t;
    for (const auto& c : cases) {
        const auto gi = static_cast<GIEnum>(static_cast<std::int16_t>(c.ns));
        GIEnum2String(gi, t);
        EXPECT_EQ(textOf(t), c.text) << c.ns;
        EXPECT_EQ(GIEnum2HEGIValue(gi), c.heValue) << c.ns;
    }
}

}  // namespace
