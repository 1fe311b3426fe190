#include "baseband/numeric/option_words.h"
#include "baseband/numeric/text_compare.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

using ZD::coder::array;
namespace ci = ZD::coder::internal;

array<char, 2> text(std::string_view s)
{
    array<char, 2> t;
    t.set_size(1, static_cast<int>(s.size()));
    for (int k = 0; k < t.size(1); ++k) t[k] = s[static_cast<std::size_t>(k)];
    return t;
}

std::string str(const array<char, 2>& t) { return std::string(t.data(), static_cast<std::size_t>(t.size(1))); }

TEST(ExactWords, CaseLengthAndBlanksCount)
{
    struct Case {
        const char* input;
        bool (*member)(const array<char, 2>&);
        bool expected;
    };
    const Case cases[] = {{"CBW20", ci::d_strcmp, true},   {"cbw20", ci::d_strcmp, false}, {"CBW20 ", ci::d_strcmp, false},
                          {"", ci::d_strcmp, false},       {"HE-EXT-SU", ci::p_strcmp, true}, {"HE-SU", ci::s_strcmp, true},
                          {"Success", ci::v_strcmp, true}, {"Succes", ci::v_strcmp, false}, {"Custom", ci::b_strcmp, true},
                          {"EHT-MU", ci::bb_strcmp, true}, {"EHT-SU", ci::bb_strcmp, false}, {"norm-min-sum", ci::jb_strcmp, true}};
    for (const Case& c : cases) EXPECT_EQ(c.member(text(c.input)), c.expected) << c.input;
    EXPECT_TRUE(ci::b_strcmp(text(""), text("")));
    EXPECT_FALSE(ci::b_strcmp(text("a"), text("ab")));
    EXPECT_TRUE(ci::b_strcmp("early"));
    EXPECT_FALSE(ci::b_strcmp("Early"));
    EXPECT_TRUE(ci::b_strcmp("L-SIG", text("L-SIG")));
    EXPECT_FALSE(ci::b_strcmp("L-SIG", text("L-SIGX")));
}

TEST(FirstNCharacters, CountRulesAndFolding)
{
    struct Case {
        const char* input;
        double n;
        bool expected;
    };
    const Case cases[] = {{"cbw2", 4, true},   {"CBW200", 6, false}, {"CBW20", 9, true}, {"CBW", 5, false},
                          {"xyz", 0, true},    {"xyz", -1, true},    {"CBx", 3.9, false}, {"cbW", 3.9, true},
                          {"CBW2", 1e12, false}};
    for (const Case& c : cases) EXPECT_EQ(ci::b_strcmp(text(c.input), c.n), c.expected) << c.input << " " << c.n;
    // Input bytes fold through their low seven bits.
    const char high[2] = {static_cast<char>(0xC8), 'x'};
    EXPECT_TRUE(ci::c_strcmp(high));
    array<char, 2> t = text("x");
    t[0] = static_cast<char>(0xC9);  // low bits 'I'
    EXPECT_TRUE(ci::eb_strcmp(t));
    EXPECT_FALSE(ci::eb_strcmp(text("")));
    EXPECT_TRUE(ci::gb_strcmp(text("LDPC")));
}

TEST(WordLists, OneFlagPerWord)
{
    bool flags[2];
    ci::o_strcmp(text("CBW16"), flags);
    EXPECT_TRUE(flags[0]);
    EXPECT_FALSE(flags[1]);
    ci::o_strcmp(text("CBW160"), flags);
    EXPECT_FALSE(flags[0]);
    EXPECT_TRUE(flags[1]);
    ci::o_strcmp(text("CBW1600"), flags);
    EXPECT_FALSE(flags[0] || flags[1]);

    ZD::cell_276 fields;
    std::memcpy(fields.f1, "L-LTF", 5);
    std::memcpy(fields.f2, "L-SIG", 5);
    std::memcpy(fields.f3, "RL-SIG", 6);
    std::memcpy(fields.f4, "HE-SIG-A", 8);
    std::memcpy(fields.f5, "HE-SIG-B", 8);
    bool five[5];
    ci::kb_strcmp(fields, five);
    EXPECT_FALSE(five[0] || five[1] || five[2] || five[4]);
    EXPECT_TRUE(five[3]);

    ZD::cell_32 widths;
    std::memcpy(widths.f1, "CBW20", 5);
    std::memcpy(widths.f2, "CBW40", 5);
    std::memcpy(widths.f3, "CBW80", 5);
    std::memcpy(widths.f4, "CBW160", 6);
    bool four[4];
    ci::lb_strcmp(widths, text("CBW160"), four);
    EXPECT_FALSE(four[0] || four[1] || four[2]);
    EXPECT_TRUE(four[3]);

    ZD::rtString method;
    method.init();
    EXPECT_EQ(str(method.Value), "ZF");
    method.b_init();
    EXPECT_EQ(str(method.Value), "MMSE");
}

TEST(Completion, ExactPrefixAmbiguousAndNone)
{
    struct Case {
        int (*member)(const array<char, 2>&, array<char, 2>&);
        const char* input;
        int count;
        const char* match;
    };
    const Case cases[] = {
        {ZD::d_get_match, "cbw40", 1, "CBW40"},   {ZD::d_get_match, "CBW", 5, "CBW20"},
        {ZD::d_get_match, "cbw1", 1, "CBW160"},   {ZD::d_get_match, "CBW400", 0, "     "},
        {ZD::c_get_match, "CBW1", 1, "CBW1"},     {ZD::c_get_match, "cbw16", 1, "CBW16"},
        {ZD::c_get_match, "CBW3", 0, "    "},     {ZD::b_get_match, "s", 1, "Short"},
        {ZD::b_get_match, "LONG", 1, "Long"},     {ZD::b_get_match, "x", 0, "    "},
        {ZD::f_get_match, "LAYERED", 1, "layered-bp"}, {ZD::f_get_match, "bp", 1, "bp"},
        {ZD::f_get_match, "o", 1, "offset-min-sum"}, {ZD::e_get_match, "", 7, "CBW5"},
        {ZD::get_match, "CBW8", 1, "CBW80"},
    };
    for (const Case& c : cases) {
        array<char, 2> match = text("stale");
        EXPECT_EQ(c.member(text(c.input), match), c.count) << c.input;
        EXPECT_EQ(str(match), c.match) << c.input;
    }
}

TEST(Completion, FieldNamesAndLabels)
{
    array<char, 2> out = text("unchanged");
    ZD::validatestring("L-sig", out);
    EXPECT_EQ(str(out), "L-SIG");
    out = text("unchanged");
    ZD::validatestring("HE-SI", out);  // two prefix matches
    EXPECT_EQ(str(out), "unchanged");
    ZD::validatestring("HE-LT", out);
    EXPECT_EQ(str(out), "HE-LTF");
    ZD::validatestring("zzzzz", out);
    EXPECT_EQ(str(out), "       ");
    ZD::c_validatestring("he-sig-a", out);
    EXPECT_EQ(str(out), "HE-SIG-A");
    ZD::b_validatestring("rl-sig", out);
    EXPECT_EQ(str(out), "RL-SIG");

    struct Label {
        double x;
        const char* expected;
    };
    for (const Label& l : {Label{0.8, "GI0.8us"}, Label{1.6, "GI1.6us"}, Label{3.2, "GI3.2us"}}) {
        ZD::b_sprintf(l.x, out);
        EXPECT_EQ(str(out), l.expected);
    }
    ZD::b_sprintf(static_cast<std::int16_t>(-20), out);
    EXPECT_EQ(str(out), "CBW-20");
}

}  // namespace
