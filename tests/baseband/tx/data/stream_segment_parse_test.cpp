#include "baseband/tx/data/segment_parse.h"
#include "baseband/tx/data/stream_parse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using ZD::coder::array;

// Where every input bit of a bit-moving routine ends up: the routine runs once
// per bit plane of the input index, and the planes of each output position
// spell the index of the bit it took (-1: no bit).
std::vector<int> sourceIndices(int inputBits, int outputBits,
                               const std::function<void(const std::vector<signed char>&,
                                                        std::vector<signed char>&)>& run)
{
    std::vector<int> source(outputBits, 0);
    std::vector<signed char> in(inputBits), out(outputBits);
    for (int plane = 0; (1 << plane) < inputBits + 1; ++plane) {
        for (int i = 0; i < inputBits; ++i) in[i] = static_cast<signed char>(((i + 1) >> plane) & 1);
        run(in, out);
        for (int o = 0; o < outputBits; ++o) source[o] |= out[o] << plane;
    }
    for (int& s : source) s -= 1;
    return source;
}

std::vector<int> streamParseSources(int rows, int nes, int nss, int ncbps, int nbpscs)
{
    return sourceIndices(rows * nes, rows * nes, [&](const std::vector<signed char>& in, std::vector<signed char>& out) {
        array<signed char, 2> coded, parsed;
        coded.set_size(rows, nes);
        for (int i = 0; i < rows * nes; ++i) coded[i] = in[i];
        ZD::wlanStreamParse(coded, nss, ncbps, nbpscs, parsed);
        ASSERT_EQ(parsed.numel(), rows * nes);
        out.assign(parsed.begin(), parsed.end());
    });
}

void expectEveryBitOnce(const std::vector<int>& source)
{
    std::vector<int> seen(source.size(), 0);
    for (int s : source) {
        ASSERT_GE(s, 0);
        ++seen[s];
    }
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], 1) << i;
}

TEST(StreamParseTest, BlocksOfSBitsGoToTheStreamsInTurn)
{
    // One encoder, two streams, QPSK (s = 1) and 64-QAM (s = 3).
    std::vector<int> src = streamParseSources(208, 1, 2, 208, 2);
    for (int k = 0; k < 104; ++k) {
        EXPECT_EQ(src[k], 2 * k);
        EXPECT_EQ(src[104 + k], 2 * k + 1);
    }
    src = streamParseSources(624, 1, 2, 624, 6);
    const int stream0[] = {0, 1, 2, 6, 7, 8, 12};
    const int stream1[] = {3, 4, 5, 9, 10, 11, 15};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(src[k], stream0[k]);
        EXPECT_EQ(src[312 + k], stream1[k]);
    }
    // Two encoders, two streams, s = 1: (row 0, enc 0), (row 0, enc 1), (row 2, enc 0), ...
    src = streamParseSources(104, 2, 2, 104, 2);
    const int rows = 104;
    EXPECT_EQ(src[0], 0);
    EXPECT_EQ(src[1], rows + 0);
    EXPECT_EQ(src[2], 2);
    EXPECT_EQ(src[3], rows + 2);
    EXPECT_EQ(src[104], 1);
    EXPECT_EQ(src[105], rows + 1);
    expectEveryBitOnce(src);
}

// Every constellation's group width s = max(1, NBPSCS / 2), one to three
// encoders and two to four streams, whole blocks: output bit k of stream i is
// bit b = k mod s of group i of block q = k / (s NES) of encoder
// e = (k / s) mod NES, each block holding s NSS bits of every encoder.
TEST(StreamParseTest, EveryGroupWidthDealsWholeBlocks)
{
    for (const int nbpscs : {1, 2, 4, 6, 8, 10, 12}) {
        const int s = std::max(1, nbpscs / 2);
        for (int nes = 1; nes <= 3; ++nes) {
            for (int nss = 2; nss <= 4; ++nss) {
                const int blocks = 5;
                const int rows = blocks * s * nss;
                const std::vector<int> src = streamParseSources(rows, nes, nss, rows * nes, nbpscs);
                const int outRows = rows * nes / nss;
                for (int i = 0; i < nss; ++i) {
                    for (int k = 0; k < outRows; ++k) {
                        const int q = k / (s * nes);
                        const int e = (k / s) % nes;
                        const int expected = e * rows + s * nss * q + s * i + k % s;
                        ASSERT_EQ(src[static_cast<std::size_t>(i * outRows + k)], expected)
                            << "s " << s << ", " << nes << " encoders, " << nss << " streams, stream " << i << " bit " << k;
                    }
                }
            }
        }
    }
}

TEST(StreamParseTest, LeftoverGroupsOfSevenAndFiveEncodersAt160MHz)
{
    // Nss = Nes = 7, 64-QAM, 2808 bits per stream and symbol, two symbols.
    const int ncbpss = 2808, nsym = 2;
    std::vector<int> src = streamParseSources(nsym * ncbpss, 7, 7, 7 * ncbpss, 6);
    expectEveryBitOnce(src);
    const int rows = nsym * ncbpss;
    for (int n = 0; n < nsym; ++n) {
        // Encoder e's leftover bit j of symbol n, in stream 0's last 15 positions.
        auto leftover = [&](int e, int j) { return e * rows + n * ncbpss + 2793 + j; };
        const int expected[15] = {leftover(0, 0),  leftover(0, 1),  leftover(0, 2), leftover(1, 6),
                                  leftover(1, 7),  leftover(1, 8),  leftover(2, 12), leftover(2, 13),
                                  leftover(2, 14), leftover(4, 3),  leftover(4, 4),  leftover(4, 5),
                                  leftover(5, 9),  leftover(5, 10), leftover(5, 11)};
        for (int k = 0; k < 15; ++k) EXPECT_EQ(src[n * ncbpss + 2793 + k], expected[k]) << n << " " << k;
    }
    src = streamParseSources(ncbpss, 5, 5, 5 * ncbpss, 6);
    expectEveryBitOnce(src);
    for (int i = 0; i < 5; ++i) {
        for (int b = 0; b < 3; ++b) EXPECT_EQ(src[i * ncbpss + 2805 + b], i * ncbpss + 2805 + b);
    }
}

TEST(StreamParseTest, SingleStreamAndEmptyInputs)
{
    array<signed char, 1> v;
    v.set_size(6);
    for (int i = 0; i < 6; ++i) v[i] = static_cast<signed char>(i % 2);
    array<signed char, 2> parsed;
    ZD::wlanStreamParse(v, 1, 6, 1, parsed);
    ASSERT_EQ(parsed.size(1), 1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(parsed[i], v[i]);
    v.set_size(0);
    ZD::wlanStreamParse(v, 3, 156, 1, parsed);
    EXPECT_EQ(parsed.size(0), 0);
    EXPECT_EQ(parsed.size(1), 3);
}

TEST(SegmentParseTest, BlocksAlternateBetweenTheTwoSegments)
{
    // 16-QAM (s = 2), one stream, two symbols of 16 bits: 2 bits to each segment in turn.
    const std::vector<int> src = sourceIndices(32, 32, [](const std::vector<signed char>& in, std::vector<signed char>& out) {
        array<signed char, 2> bits;
        bits.set_size(32, 1);
        for (int i = 0; i < 32; ++i) bits[i] = in[i];
        array<signed char, 3> seg;
        ZD::wlan::internal::segmentParseBitsCore(bits, 16, 4, seg);
        ASSERT_EQ(seg.size(0), 16);
        ASSERT_EQ(seg.size(2), 2);
        out.assign(seg.begin(), seg.end());
    });
    const int segment1[16] = {0, 1, 4, 5, 8, 9, 12, 13, 16, 17, 20, 21, 24, 25, 28, 29};
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(src[k], segment1[k]);
        EXPECT_EQ(src[16 + k], segment1[k] + 2);
    }

    // The bit-vector form: even bits to segment 1, odd to 2; an odd group drops its last bit.
    const std::vector<int> odd = sourceIndices(10, 8, [](const std::vector<signed char>& in, std::vector<signed char>& out) {
        array<signed char, 1> bits;
        bits.set_size(10);
        for (int i = 0; i < 10; ++i) bits[i] = in[i];
        array<signed char, 3> seg;
        ZD::wlan::internal::segmentParseBitsCore(bits, 5, seg);
        ASSERT_EQ(seg.size(0), 4);
        out.assign(seg.begin(), seg.end());
    });
    EXPECT_EQ(odd, (std::vector<int>{0, 2, 5, 7, 1, 3, 6, 8}));

    array<signed char, 2> none;
    none.set_size(0, 3);
    array<signed char, 3> seg;
    ZD::wlan::internal::segmentParseBitsCore(none, 936, 2, seg);
    EXPECT_EQ(seg.size(0), 0);
    EXPECT_EQ(seg.size(1), 3);
    EXPECT_EQ(seg.size(2), 2);
}

TEST(SegmentParseTest, ResiduesFollowTheMainBitsOfTheirSymbol)
{
    // A block unit of 15 (s = 3 over five encoders) leaves 18 residue bits of
    // 2808; they alternate in groups of 3 and come back as 9 per symbol.
    const int ncbpss = 2808, nsym = 2;
    const std::vector<int> src = sourceIndices(nsym * ncbpss, nsym * ncbpss,
                                               [&](const std::vector<signed char>& in, std::vector<signed char>& out) {
        out.assign(in.size(), 0);
        ZD::wlan::internal::parseSegments(in, nsym, ncbpss, 1, 15, 3, out);
    });
    expectEveryBitOnce(src);
    const int half = ncbpss / 2;
    for (int n = 0; n < nsym; ++n) {
        for (int k = 0; k < 15; ++k) EXPECT_EQ(src[n * half + k], n * ncbpss + k);
        for (int k = 0; k < 15; ++k) EXPECT_EQ(src[nsym * half + n * half + k], n * ncbpss + 15 + k);
        const int base = n * ncbpss + 2790;
        const int residue1[9] = {0, 1, 2, 6, 7, 8, 12, 13, 14};
        for (int k = 0; k < 9; ++k) {
            EXPECT_EQ(src[n * half + 1395 + k], base + residue1[k]);
            EXPECT_EQ(src[nsym * half + n * half + 1395 + k], base + residue1[k] + 3);
        }
    }
}

TEST(SegmentParseTest, DeparseJoinsSegmentOneFirst)
{
    array<creal_T, 4> points;
    points.set_size(3, 2, 1, 2);
    for (int i = 0; i < points.numel(); ++i) points[i] = creal_T{static_cast<double>(i), 0.0};
    array<creal_T, 3> joined;
    ZD::wlan::internal::segmentDeparseSymbolsCore(points, joined);
    ASSERT_EQ(joined.size(0), 6);
    const double expected[12] = {0, 1, 2, 6, 7, 8, 3, 4, 5, 9, 10, 11};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(joined[i].re, expected[i]) << i;

    array<creal_T, 4> one;
    one.set_size(2, 1, 1, 2);
    for (int i = 0; i < 4; ++i) one[i] = creal_T{static_cast<double>(i), 1.0};
    array<char, 2> cbw;
    cbw.set_size(1, 6);
    for (int i = 0; i < 6; ++i) cbw[i] = "cbw160"[i];
    array<creal_T, 4> out;
    ZD::wlanSegmentDeparseSymbols(one, cbw, out);
    EXPECT_EQ(std::string(cbw.data(), 6), "CBW160");
    ASSERT_EQ(out.size(0), 4);
    EXPECT_EQ(out.size(3), 1);
    cbw.set_size(1, 5);
    for (int i = 0; i < 5; ++i) cbw[i] = "CBW80"[i];
    ZD::wlanSegmentDeparseSymbols(one, cbw, out);
    EXPECT_EQ(out.size(0), 2);
    EXPECT_EQ(out.size(3), 2);
    cbw.set_size(1, 6);
    for (int i = 0; i < 6; ++i) cbw[i] = "CBW160"[i];
    one.set_size(0, 1, 1, 2);
    ZD::wlanSegmentDeparseSymbols(one, cbw, out);
    EXPECT_EQ(out.size(0), 468);
    EXPECT_EQ(out.size(1), 0);
}

}  // namespace
