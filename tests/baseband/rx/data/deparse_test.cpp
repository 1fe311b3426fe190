// Stream and segment deparsing against the transmit parsers' rules written out
// as the standard states them: bit k of spatial stream iss (within one OFDM
// symbol) comes from encoder j = floor(k / s) mod NES, bit
// iss s + NSS s floor(k / (NES s)) + k mod s of that encoder; bits of a symbol
// beyond whole rounds go, s at a time and stream after stream, to the encoders
// in equal shares. The 160 MHz segment parser gives segment l the blocks
// 2 s NES floor(k / (s NES)) + l s NES + k mod (s NES) of a stream's symbol,
// and its leftover bits in groups of s alternately.
#include "baseband/rx/data/segment_deparse.h"
#include "baseband/rx/data/stream_deparse.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "baseband/tx/data/segment_parse.h"
#include "baseband/tx/data/stream_parse.h"
#include "tests/baseband/config/config_test_util.h"

namespace {

using ZD::coder::array;

array<float, 2> matrix(int rows, int columns, float first = 0.0f)
{
    array<float, 2> a;
    a.set_size(rows, columns);
    for (int i = 0; i < a.numel(); ++i) a[i] = first + static_cast<float>(i);
    return a;
}

std::vector<float> column(const array<float, 2>& a, int c)
{
    return std::vector<float>(a.data() + static_cast<long long>(c) * a.size(0),
                              a.data() + static_cast<long long>(c + 1) * a.size(0));
}

// Encoder and bit of bit k of stream iss within one symbol (both 0-based).
struct Source {
    int encoder;
    int bit;
};
Source standardStreamSource(int k, int iss, int nss, int nes, int ncbps, int nbpscs)
{
    const int s = std::max(1, nbpscs / 2);
    const int ncbpss = ncbps / nss;
    const int whole = ncbps / (nes * nss * s);
    const int regular = whole * nes * s;  // bits per stream in whole rounds
    if (k < regular) {
        return {(k / s) % nes, iss * s + nss * s * (k / (nes * s)) + k % s};
    }
    // Leftover group r of stream iss is group g = r nss + iss of the joined
    // sequence, encoder after encoder, each with (ncbpss - regular) / s groups.
    const int groupsPerEncoder = (ncbpss - regular) / s;
    const int r = (k - regular) / s;
    const int g = r * nss + iss;
    return {g / groupsPerEncoder, whole * nss * s + s * (g % groupsPerEncoder) + (k - regular) % s};
}

struct StreamCase {
    int nss, nes, ncbps, nbpscs, nsym;
};

TEST(StreamDeparse, EveryBitBackToItsEncoderByTheStandardRule)
{
    const std::vector<StreamCase> cases = {
        {1, 1, 48, 1, 3},      {2, 1, 208, 2, 2},    {2, 1, 624, 6, 2},    {4, 2, 1728, 4, 2},
        {3, 2, 1296, 6, 1},    {1, 2, 52, 1, 4},     {4, 1, 2496, 6, 1},   {5, 5, 14040, 6, 2},
        {7, 7, 19656, 6, 1},   {8, 6, 7488, 2, 1},   {2, 2, 4, 2, 1},
    };
    for (const StreamCase& c : cases) {
        const int ncbpss = c.ncbps / c.nss;
        const int rows = c.nsym * ncbpss;
        const array<float, 2> x = matrix(rows, c.nss);
        array<float, 2> y;
        ZD::wlanStreamDeparse(x, c.nes, c.ncbps, c.nbpscs, y);
        ASSERT_EQ(y.size(0), rows * c.nss / c.nes);
        ASSERT_EQ(y.size(1), c.nes);
        const int perEncoder = c.ncbps / c.nes;
        for (int n = 0; n < c.nsym; ++n) {
            for (int iss = 0; iss < c.nss; ++iss) {
                for (int k = 0; k < ncbpss; ++k) {
                    const Source src = standardStreamSource(k, iss, c.nss, c.nes, c.ncbps, c.nbpscs);
                    ASSERT_EQ(y.at(n * perEncoder + src.bit, src.encoder), x.at(n * ncbpss + k, iss))
                        << "nss " << c.nss << " nes " << c.nes << " ncbps " << c.ncbps << " symbol " << n
                        << " stream " << iss << " bit " << k;
                }
            }
        }
        // The transmit parser of the same sizes undoes it.
        array<signed char, 2> coded;
        coded.set_size(y.size(0), y.size(1));
        for (int i = 0; i < coded.numel(); ++i) coded[i] = static_cast<signed char>(i % 97);
        array<signed char, 2> parsed;
        ZD::wlanStreamParse(coded, c.nss, c.ncbps, c.nbpscs, parsed);
        array<float, 2> parsedValues;
        parsedValues.set_size(parsed.size(0), parsed.size(1));
        for (int i = 0; i < parsed.numel(); ++i) parsedValues[i] = parsed[i];
        ZD::wlanStreamDeparse(parsedValues, c.nes, c.ncbps, c.nbpscs, y);
        for (int i = 0; i < coded.numel(); ++i) ASSERT_EQ(y[i], coded[i]) << "round trip, nss " << c.nss << " at " << i;
    }
}

TEST(StreamDeparse, SmallLayoutsWrittenOut)
{
    // Streams a0 a1 a2 a3 and c0 c1 c2 c3 as 0 1 2 3 and 10 11 12 13.
    array<float, 2> x;
    x.set_size(4, 2);
    const float values[8] = {0, 1, 2, 3, 10, 11, 12, 13};
    for (int i = 0; i < 8; ++i) x[i] = values[i];
    array<float, 2> y;
    ZD::wlanStreamDeparse(x, 4, 4, y);  // one encoder, s = 2
    EXPECT_EQ(column(y, 0), (std::vector<float>{0, 1, 10, 11, 2, 3, 12, 13}));
    ZD::wlanStreamDeparse(x, 1, 4, 4, y);
    EXPECT_EQ(column(y, 0), (std::vector<float>{0, 1, 10, 11, 2, 3, 12, 13}));
    ZD::wlanStreamDeparse(x, 2, 4, 2, y);  // two encoders, s = 1
    EXPECT_EQ(column(y, 0), (std::vector<float>{0, 10, 2, 12}));
    EXPECT_EQ(column(y, 1), (std::vector<float>{1, 11, 3, 13}));

    array<float, 2> one = matrix(4, 1);
    ZD::wlanStreamDeparse(one, 2, 2, 1, y);  // one stream, two encoders
    EXPECT_EQ(column(y, 0), (std::vector<float>{0, 2}));
    EXPECT_EQ(column(y, 1), (std::vector<float>{1, 3}));
    ZD::wlanStreamDeparse(one, 1, 1, 1, y);
    EXPECT_EQ(column(y, 0), (std::vector<float>{0, 1, 2, 3}));

    array<float, 2> empty;
    empty.set_size(0, 2);
    ZD::wlanStreamDeparse(empty, 3, 12, 2, y);
    EXPECT_EQ(y.size(0), 0);
    EXPECT_EQ(y.size(1), 3);
}

TEST(StreamDeparse, RefusesLayoutsNoParserMakes)
{
    array<float, 2> y;
    // Leftover blocks with fewer encoders than streams.
    EXPECT_THROW(ZD::wlanStreamDeparse(matrix(3, 2), 1, 6, 4, y), std::invalid_argument);
    // Rows that are not whole symbols.
    EXPECT_THROW(ZD::wlanStreamDeparse(matrix(50, 2), 1, 104, 2, y), std::invalid_argument);
    EXPECT_THROW(ZD::wlanStreamDeparse(matrix(52, 2), 0, 104, 2, y), std::invalid_argument);
}

// Position within a stream's symbol of bit k of segment l.
int standardSegmentSource(int k, int l, int nes, int ncbpss, int nbpscs)
{
    const int s = std::max(1, nbpscs / 2);
    const int block = s * nes;
    const int e = (ncbpss / (2 * block)) * block;
    if (k < e) return 2 * block * (k / block) + l * block + k % block;
    const int kk = k - e;
    return 2 * e + 2 * s * (kk / s) + l * s + kk % s;
}

struct SegmentCase {
    int nss, nes, ncbpss, nbpscs, nsym;
};

TEST(SegmentDeparse, EveryBitBackToItsPlaceByTheStandardRule)
{
    const std::vector<SegmentCase> cases = {
        {1, 1, 936, 2, 2},  {2, 1, 1872, 4, 2}, {5, 5, 2808, 6, 2}, {5, 8, 3744, 8, 1},
        {6, 8, 2808, 6, 1}, {7, 7, 2808, 6, 1}, {8, 8, 2808, 6, 1}, {3, 2, 468, 1, 3},
    };
    for (const SegmentCase& c : cases) {
        const int f = c.ncbpss / 2;
        array<float, 3> x;
        x.set_size(c.nsym * f, c.nss, 2);
        for (int i = 0; i < x.numel(); ++i) x[i] = static_cast<float>(i);
        const array<float, 3> input = x;
        auto cbw = zdtest::text("cbw160");
        ZD::wlanSegmentDeparseBits(x, cbw, c.nes, static_cast<double>(c.ncbpss) * c.nss, c.nbpscs);
        EXPECT_EQ(zdtest::str(cbw), "CBW160");
        ASSERT_EQ(x.size(0), c.nsym * c.ncbpss);
        ASSERT_EQ(x.size(1), c.nss);
        ASSERT_EQ(x.size(2), 1);
        for (int i = 0; i < c.nss; ++i) {
            for (int n = 0; n < c.nsym; ++n) {
                for (int l = 0; l < 2; ++l) {
                    for (int k = 0; k < f; ++k) {
                        const int m = standardSegmentSource(k, l, c.nes, c.ncbpss, c.nbpscs);
                        ASSERT_EQ(x.at(n * c.ncbpss + m, i, 0), input.at(n * f + k, i, l))
                            << "nss " << c.nss << " nes " << c.nes << " stream " << i << " symbol " << n
                            << " segment " << l << " bit " << k;
                    }
                }
            }
        }
        // The transmit segment parser of the same sizes undoes it.
        const int s = std::max(1, c.nbpscs / 2);
        std::vector<signed char> bits(static_cast<std::size_t>(c.nsym) * c.ncbpss * c.nss);
        for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<signed char>(i % 113);
        std::vector<signed char> segments(bits.size());
        ZD::wlan::internal::parseSegments(bits, c.nsym, c.ncbpss, c.nss, s * c.nes, s, segments);
        array<float, 3> parsed;
        parsed.set_size(c.nsym * f, c.nss, 2);
        for (int i = 0; i < parsed.numel(); ++i) parsed[i] = segments[static_cast<std::size_t>(i)];
        cbw = zdtest::text("CBW160");
        ZD::wlanSegmentDeparseBits(parsed, cbw, c.nes, static_cast<double>(c.ncbpss) * c.nss, c.nbpscs);
        for (std::size_t i = 0; i < bits.size(); ++i) {
            ASSERT_EQ(parsed[static_cast<int>(i)], bits[i]) << "round trip nss " << c.nss << " at " << i;
        }
    }
}

TEST(SegmentDeparse, SmallLayoutsWrittenOut)
{
    // Segment 1 = p0 .. p(F-1) as 0 .., segment 2 = q0 .. as 100 ...
    auto deparse = [](int nes, int ncbps, int nbpscs) {
        array<float, 3> x;
        const int f = ncbps / 2;
        x.set_size(f, 1, 2);
        for (int k = 0; k < f; ++k) {
            x.at(k, 0, 0) = static_cast<float>(k);
            x.at(k, 0, 1) = static_cast<float>(100 + k);
        }
        auto cbw = zdtest::text("CBW16");
        ZD::wlanSegmentDeparseBits(x, cbw, nes, ncbps, nbpscs);
        return std::vector<float>(x.data(), x.data() + x.numel());
    };
    EXPECT_EQ(deparse(1, 4, 1), (std::vector<float>{0, 100, 1, 101}));
    EXPECT_EQ(deparse(2, 8, 1), (std::vector<float>{0, 1, 100, 101, 2, 3, 102, 103}));
    EXPECT_EQ(deparse(2, 10, 1), (std::vector<float>{0, 1, 100, 101, 2, 3, 102, 103, 4, 104}));

    array<float, 3> x;
    x.set_size(0, 3, 2);
    auto cbw = zdtest::text("CBW160");
    ZD::wlanSegmentDeparseBits(x, cbw, 1, 6, 1);
    EXPECT_EQ(x.size(0), 0);
    EXPECT_EQ(x.size(1), 3);
    EXPECT_EQ(x.size(2), 1);

    // The BPSK stream form (VHT-SIG-B) and the one-encoder matrix form.
    x.set_size(2, 1, 2);
    const float v[4] = {0, 1, 100, 101};
    for (int i = 0; i < 4; ++i) x[i] = v[i];
    array<float, 1> y1;
    ZD::wlan::internal::segmentDeparseBitsCore(x, 4.0, y1);
    EXPECT_EQ(std::vector<float>(y1.data(), y1.data() + y1.numel()), (std::vector<float>{0, 100, 1, 101}));
    array<float, 2> y2;
    ZD::wlan::internal::segmentDeparseBitsCore(x, 4.0, 1.0, y2);
    EXPECT_EQ(std::vector<float>(y2.data(), y2.data() + y2.numel()), (std::vector<float>{0, 100, 1, 101}));
}

TEST(SegmentDeparse, OnlyTheSegmentedBandwidthsJoinSegments)
{
    struct Case {
        const char* text;
        const char* after;
        bool joins;
    };
    const Case cases[] = {{"CBW80", "CBW80", false}, {"CBW20", "CBW20", false}, {"cbw40", "CBW40", false},
                          {"Cbw160", "CBW160", true}, {"cBw16", "CBW16", true},  {"CBW80+80", "    ", false},
                          {"CBW320", "    ", false},  {"CBW", "CBW", false}};
    for (const Case& c : cases) {
        array<float, 3> x;
        x.set_size(4, 1, 2);
        for (int i = 0; i < 8; ++i) x[i] = static_cast<float>(i);
        auto cbw = zdtest::text(c.text);
        ZD::wlanSegmentDeparseBits(x, cbw, 1, 8, 1);
        EXPECT_EQ(zdtest::str(cbw), c.after) << c.text;
        EXPECT_EQ(x.size(2), c.joins ? 1 : 2) << c.text;
        EXPECT_EQ(x.size(0), c.joins ? 8 : 4) << c.text;
        if (!c.joins) {
            EXPECT_EQ(x[5], 5.0f) << c.text;
        }
    }
}

TEST(SegmentDeparse, RefusesLayoutsNoParserMakes)
{
    array<float, 3> x;
    x.set_size(6, 1, 3);
    auto cbw = zdtest::text("CBW160");
    EXPECT_THROW(ZD::wlanSegmentDeparseBits(x, cbw, 1, 12, 1), std::invalid_argument);  // three segments
    x.set_size(5, 1, 2);
    cbw = zdtest::text("CBW160");
    EXPECT_THROW(ZD::wlanSegmentDeparseBits(x, cbw, 1, 12, 1), std::invalid_argument);  // not whole symbols
    x.set_size(3, 1, 2);
    cbw = zdtest::text("CBW160");
    EXPECT_THROW(ZD::wlanSegmentDeparseBits(x, cbw, 1, 3, 1), std::invalid_argument);  // odd bits per symbol
}

}  // namespace
