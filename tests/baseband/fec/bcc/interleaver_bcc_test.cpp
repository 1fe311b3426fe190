#include "baseband/fec/bcc/interleaver_bcc.h"
#include "baseband/fec/bcc/interleaver_bcc_deinterleave.h"
#include "baseband/fec/bcc/interleaver_geometry.h"
#include "baseband/fec/bcc/interleaver_index_formulas.h"

#include "../fec_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using fec_test::column;
using fec_test::values;

coder::array<char, 2> text(const char* s)
{
    coder::array<char, 2> t;
    const int n = static_cast<int>(std::strlen(s));
    t.set_size(1, n);
    for (int i = 0; i < n; ++i) t[i] = s[i];
    return t;
}

int floorMod(long long a, long long b) { return static_cast<int>(((a % b) + b) % b); }

// The three permutations as the standard writes them, for one block of N bits
// of spatial stream iss (1-based) out of nss streams: returns the output
// position of input position k.
int standardPosition(int k, int n, int ncol, int bpscs, int nrot, int iss, int nss)
{
    const int nrow = n / ncol;
    const int s = std::max(bpscs / 2, 1);
    const int i = nrow * (k % ncol) + k / ncol;
    const int j = s * (i / s) + floorMod(static_cast<long long>(i) + n - (static_cast<long long>(ncol) * i) / n, s);
    int rotation = 0;
    if (nss >= 2 && nss <= 4) rotation = (2 * (iss - 1)) % 3 + 3 * ((iss - 1) / 3);
    if (nss >= 5) {
        const int table[8] = {0, 5, 2, 7, 3, 6, 1, 4};
        rotation = table[iss - 1];
    }
    return floorMod(static_cast<long long>(j) - static_cast<long long>(rotation) * nrot * bpscs, n);
}

TEST(InterleaverGeometry, BitsPerSubcarrierColumnsRowsAndRotation)
{
    struct Case {
        const char* bandwidth;
        double codedBits;
        double streams;
        double bits, columns, rows, rotation;
    };
    const Case cases[] = {
        {"CBW20", 312, 1, 6, 13, 24, 11},   {"CBW20", 312, 5, 6, 13, 24, 6},   {"CBW40", 648, 4, 6, 18, 36, 29},
        {"CBW40", 648, 8, 6, 18, 36, 13},   {"CBW80", 936, 4, 4, 26, 36, 58},  {"CBW80", 936, 5, 4, 26, 36, 28},
        {"CBW160", 1404, 4, 6, 26, 54, 58}, {"CBW160", 1404, 5, 6, 26, 54, 28}, {"CBW8", 936, 1, 4, 26, 36, 58},
        {"CBW16", 1404, 1, 6, 26, 54, 58},  {"CBW1", 24, 1, 1, 8, 3, 2},        {"CBW1", 24, 6, 1, 8, 3, 2},
        {"CBW2", 52, 1, 1, 13, 4, 11},      {"CBW4", 216, 1, 2, 18, 12, 29},    {"cbw20", 468, 1, 2, 26, 18, 58},
        {"CBW320", 468, 1, 2, 26, 18, 58},
    };
    for (const Case& c : cases) {
        const coder::array<char, 2> bw = text(c.bandwidth);
        const double bits = ZD::wlan::internal::validateInterleaveInputs(c.codedBits, bw);
        EXPECT_EQ(bits, c.bits) << c.bandwidth;
        double rows = 0;
        double rotation = 0;
        EXPECT_EQ(ZD::wlan::internal::interleaveParameters(bits, bw, c.streams, rows, rotation), c.columns)
            << c.bandwidth;
        EXPECT_EQ(rows, c.rows) << c.bandwidth;
        EXPECT_EQ(rotation, c.rotation) << c.bandwidth << " " << c.streams;
    }
}

TEST(InterleaverGeometry, FiveCharacterFormsKnowOnlyTheWideBandwidths)
{
    struct Case {
        const char* bandwidth;
        double codedBits, bits, columns, rows;
    };
    const Case cases[] = {
        {"CBW20", 208, 4, 13, 16}, {"CBW40", 432, 4, 18, 24}, {"CBW80", 936, 4, 26, 36},
        {"CBW2 ", 208, 208.0 / 234.0, 26, 9 * 208.0 / 234.0},  // narrow texts take the last rows
    };
    for (const Case& c : cases) {
        const double bits = ZD::wlan::internal::validateInterleaveInputs(c.codedBits, c.bandwidth);
        EXPECT_EQ(bits, c.bits) << c.bandwidth;
        double rows = 0;
        double rotation = 0;
        EXPECT_EQ(ZD::wlan::internal::interleaveParameters(bits, c.bandwidth, 1, rows, rotation), c.columns);
        EXPECT_EQ(rows, c.rows) << c.bandwidth;
    }
}

// Interleaves a block whose bits are their own positions and returns where each went.
std::vector<int> destinations(double b, int n, double c, double r, double q, int streams, int stream)
{
    coder::array<signed char, 2> in;
    in.set_size(n, streams);
    coder::array<signed char, 2> out;
    std::vector<int> dest(static_cast<std::size_t>(n), -1);
    // Positions do not fit int8: move one marked bit at a time.
    for (int k = 0; k < n; ++k) {
        for (int i = 0; i < in.numel(); ++i) in[i] = 0;
        in.at(k, stream - 1) = 1;
        ZD::wlan::internal::bccInterleaveCore(in, b, n, c, r, q, out);
        for (int p = 0; p < n; ++p) {
            if (out.at(p, stream - 1) == 1) dest[static_cast<std::size_t>(k)] = p;
        }
    }
    return dest;
}

TEST(BccInterleaver, PositionsFollowTheStandardPermutations)
{
    struct Case {
        const char* name;
        int b, n, columns, rows, rotation, streams, stream;
        std::vector<std::pair<int, int>> spots;  // input position -> output position
    };
    const Case cases[] = {
        {"20 MHz BPSK", 1, 52, 13, 4, 11, 1, 1, {{1, 4}, {13, 1}}},
        {"20 MHz 16-QAM", 4, 208, 13, 16, 11, 1, 1, {{0, 0}, {1, 17}, {2, 32}, {3, 49}, {4, 64}, {5, 81}}},
        {"20 MHz 16-QAM stream 2 of 2", 4, 208, 13, 16, 11, 2, 2, {{1, 137}}},
        {"20 MHz 64-QAM", 6, 312, 13, 24, 11, 1, 1, {{0, 0}, {1, 26}, {2, 49}, {3, 72}, {4, 98}, {5, 121}, {13, 1}, {14, 24}}},
        {"80 MHz 16-QAM stream 2 of 4", 4, 936, 26, 36, 58, 4, 2, {{0, 472}}},
        {"80 MHz 16-QAM stream 2 of 5", 4, 936, 26, 36, 28, 5, 2, {{0, 376}}},
        {"40 MHz 64-QAM stream 3 of 3", 6, 648, 18, 36, 29, 3, 3, {}},
        {"80 MHz 256-QAM stream 7 of 8", 8, 1872, 26, 72, 28, 8, 7, {}},
    };
    for (const Case& c : cases) {
        const std::vector<int> dest = destinations(c.b, c.n, c.columns, c.rows, c.rotation, c.streams, c.stream);
        for (int k = 0; k < c.n; ++k) {
            ASSERT_EQ(dest[static_cast<std::size_t>(k)],
                      standardPosition(k, c.n, c.columns, c.b, c.rotation, c.stream, c.streams))
                << c.name << ", input " << k;
        }
        for (const auto& [k, p] : c.spots) EXPECT_EQ(dest[static_cast<std::size_t>(k)], p) << c.name;
    }
}

TEST(BccInterleaver, SymbolsAndSegmentsAreInterleavedAlike)
{
    // Two symbols of 20 MHz 16-QAM over two segments: every block permuted the same way
    // and kept inside its own rows.
    const int n = 208;
    coder::array<signed char, 3> in;
    in.set_size(2 * n, 1, 2);
    const std::vector<signed char> bits = fec_test::randomBits(in.numel(), 4);
    for (int i = 0; i < in.numel(); ++i) in[i] = bits[static_cast<std::size_t>(i)];
    coder::array<signed char, 3> out;
    ZD::wlan::internal::bccInterleaveCore(in, 4, n, 13, 16, 11, out);
    ASSERT_EQ(out.size(0), 2 * n);
    ASSERT_EQ(out.size(2), 2);
    for (int block = 0; block < 4; ++block) {
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(out[block * n + standardPosition(k, n, 13, 4, 11, 1, 1)], in[block * n + k]);
        }
    }
}

// One position cache across calls whose geometry or stream count changes
// from call to call: every call places each bit where the standard puts it.
TEST(BccInterleaver, PositionCacheFollowsEachCallsGeometry)
{
    struct Call {
        int n, columns, bpscs, rotation, streams;
    };
    const Call calls[] = {{208, 13, 4, 11, 1}, {208, 13, 4, 11, 2}, {52, 13, 1, 11, 2},
                          {208, 13, 4, 11, 2}, {416, 26, 4, 29, 3}, {208, 13, 4, 11, 1}};
    ZD::wlan::internal::InterleaverPositionCache cache;
    int seed = 20;
    for (const Call& c : calls) {
        coder::array<signed char, 2> in;
        in.set_size(2 * c.n, c.streams);
        const std::vector<signed char> bits = fec_test::randomBits(in.numel(), seed++);
        for (int i = 0; i < in.numel(); ++i) in[i] = bits[static_cast<std::size_t>(i)];
        coder::array<signed char, 2> out;
        ZD::wlan::internal::bccInterleaveCore(cache, in, c.bpscs, c.n, c.columns, c.n / c.columns, c.rotation, out);
        for (int m = 0; m < c.streams; ++m) {
            for (int block = 0; block < 2; ++block) {
                const int base = m * 2 * c.n + block * c.n;
                for (int k = 0; k < c.n; ++k) {
                    ASSERT_EQ(out[base + standardPosition(k, c.n, c.columns, c.bpscs, c.rotation, m + 1, c.streams)],
                              in[base + k])
                        << c.n << " bits, " << c.streams << " streams, stream " << m + 1 << " position " << k;
                }
            }
        }
    }
}

TEST(BccInterleaver, DeinterleavingUndoesInterleavingForEveryGeometry)
{
    const char* bandwidths[] = {"CBW1", "CBW2", "CBW4", "CBW8", "CBW16", "CBW20", "CBW40", "CBW80", "CBW160"};
    const int dataSubcarriers[] = {24, 52, 108, 234, 234, 52, 108, 234, 234};
    for (int bwIndex = 0; bwIndex < 9; ++bwIndex) {
        const coder::array<char, 2> bw = text(bandwidths[bwIndex]);
        const bool twoSegments = std::string(bandwidths[bwIndex]).find("16") != std::string::npos;
        for (int b : {1, 2, 4, 6, 8, 10}) {
            const int n = dataSubcarriers[bwIndex] * b;
            const double bits = ZD::wlan::internal::validateInterleaveInputs(n, bw);
            ASSERT_EQ(bits, b) << bandwidths[bwIndex];
            for (int streams = 1; streams <= 8; ++streams) {
                double rows = 0;
                double rotation = 0;
                const double columns = ZD::wlan::internal::interleaveParameters(bits, bw, streams, rows, rotation);
                const int segments = twoSegments ? 2 : 1;
                coder::array<signed char, 3> in;
                in.set_size(3 * n, streams, segments);
                std::vector<float> soft(static_cast<std::size_t>(in.numel()));
                for (int i = 0; i < in.numel(); ++i) {
                    in[i] = static_cast<signed char>(i % 127);
                    soft[static_cast<std::size_t>(i)] = static_cast<float>(i);
                }
                coder::array<signed char, 3> out;
                ZD::wlan::internal::bccInterleaveCore(in, bits, n, columns, rows, rotation, out);
                // The received values are the positions, placed where the standard's
                // permutations send them; the int8 output is checked on the way.
                coder::array<float, 3> received;
                received.set_size(3 * n, streams, segments);
                const int blockCount = 3 * streams * segments;
                for (int blk = 0; blk < blockCount; ++blk) {
                    for (int k = 0; k < n; ++k) {
                        const int column = blk / 3;
                        const int stream = column % streams + 1;
                        const int p = standardPosition(k, n, static_cast<int>(columns), b, static_cast<int>(rotation),
                                                       stream, streams);
                        received[blk * n + p] = soft[static_cast<std::size_t>(blk * n + k)];
                        ASSERT_EQ(out[blk * n + p], in[blk * n + k]) << bandwidths[bwIndex] << " B " << b;
                    }
                }
                coder::array<float, 3> restored;
                ZD::wlanBCCDeinterleave(received, n, bw, restored);
                ASSERT_EQ(values(restored), soft) << bandwidths[bwIndex] << " B " << b << " streams " << streams;
            }
        }
    }
}

TEST(BccInterleaver, HtFormRoundTripsWithFiveCharacterBandwidths)
{
    for (const char* bandwidth : {"CBW20", "CBW40"}) {
        for (int b : {1, 2, 4, 6}) {
            const int n = (bandwidth[3] == '2' ? 52 : 108) * b;
            for (int streams = 1; streams <= 4; ++streams) {
                const double bits = ZD::wlan::internal::validateInterleaveInputs(n, bandwidth);
                double rows = 0;
                double rotation = 0;
                const double columns = ZD::wlan::internal::interleaveParameters(bits, bandwidth, streams, rows, rotation);
                coder::array<float, 2> received;
                received.set_size(2 * n, streams);
                std::vector<float> expected(static_cast<std::size_t>(received.numel()));
                for (int col = 0; col < streams; ++col) {
                    for (int t = 0; t < 2; ++t) {
                        for (int k = 0; k < n; ++k) {
                            const int base = col * 2 * n + t * n;
                            const float v = static_cast<float>(base + k);
                            expected[static_cast<std::size_t>(base + k)] = v;
                            received[base + standardPosition(k, n, static_cast<int>(columns), b,
                                                             static_cast<int>(rotation), col + 1, streams)] = v;
                        }
                    }
                }
                coder::array<float, 2> restored;
                ZD::wlanBCCDeinterleave(received, n, bandwidth, restored);
                EXPECT_EQ(values(restored), expected) << bandwidth << " B " << b << " streams " << streams;
            }
        }
    }
}

TEST(BccInterleaver, SigBFormUsesOneStreamGeometry)
{
    // 160 MHz VHT-SIG-B: two segments of 234 BPSK bits, interleaved alike, no rotation.
    const coder::array<char, 2> bw = text("CBW160");
    coder::array<signed char, 3> in;
    in.set_size(234, 1, 2);
    const std::vector<signed char> bits = fec_test::randomBits(468, 12);
    for (int i = 0; i < 468; ++i) in[i] = bits[static_cast<std::size_t>(i)];
    coder::array<signed char, 3> out;
    ZD::wlanBCCInterleave(in, 234, bw, out);
    ASSERT_EQ(out.size(0), 234);
    ASSERT_EQ(out.size(1), 1);
    ASSERT_EQ(out.size(2), 2);
    for (int seg = 0; seg < 2; ++seg) {
        for (int k = 0; k < 234; ++k) {
            EXPECT_EQ(out[seg * 234 + standardPosition(k, 234, 26, 1, 58, 1, 1)], in[seg * 234 + k]);
        }
    }
    coder::array<signed char, 3> empty;
    empty.set_size(0, 1, 2);
    ZD::wlanBCCInterleave(empty, 234, bw, out);
    EXPECT_EQ(out.size(0), 0);
    EXPECT_EQ(out.size(2), 2);
}

TEST(BccDeinterleaver, SignalFieldForms)
{
    std::vector<float> ramp(96);
    for (int i = 0; i < 96; ++i) ramp[static_cast<std::size_t>(i)] = static_cast<float>(i);
    coder::array<float, 1> out;
    ZD::wlanBCCDeinterleave(column(std::vector<float>(ramp.begin(), ramp.begin() + 48)), out);
    ASSERT_EQ(out.numel(), 48);
    // Received bit n was coded bit 16 (n mod 3) + floor(n / 3).
    for (int n = 0; n < 48; ++n) EXPECT_EQ(out[16 * (n % 3) + n / 3], static_cast<float>(n));
    EXPECT_EQ(out[1], 3.0f);
    EXPECT_EQ(out[16], 1.0f);
    EXPECT_EQ(out[32], 2.0f);

    ZD::b_wlanBCCDeinterleave(column(ramp), out);
    ASSERT_EQ(out.numel(), 96);
    for (int n = 0; n < 48; ++n) EXPECT_EQ(out[48 + 16 * (n % 3) + n / 3], static_cast<float>(48 + n));

    // The Non-HT form with BPSK is the same map per symbol.
    coder::array<float, 1> nonHt;
    ZD::wlanBCCDeinterleave(column(ramp), 48, nonHt);
    EXPECT_EQ(values(nonHt), values(out));

    ZD::wlanBCCDeinterleave(coder::array<float, 1>(), out);
    EXPECT_EQ(out.numel(), 0);
    ZD::wlanBCCDeinterleave(coder::array<float, 1>(), 288, out);
    EXPECT_EQ(out.numel(), 0);
    coder::array<float, 3> empty3;
    empty3.set_size(0, 2, 1);
    coder::array<float, 3> out3;
    ZD::wlanBCCDeinterleave(empty3, 936, text("CBW80"), out3);
    EXPECT_EQ(out3.size(0), 0);
    EXPECT_EQ(out3.size(1), 2);
}

TEST(BccDeinterleaver, NonHtDataForm)
{
    // 64-QAM: N = 288, 16 columns, 18 rows, s = 3.
    const int n = 288;
    coder::array<float, 1> received;
    received.set_size(2 * n);
    for (int t = 0; t < 2; ++t) {
        for (int k = 0; k < n; ++k) received[t * n + standardPosition(k, n, 16, 6, 0, 1, 1)] = static_cast<float>(t * n + k);
    }
    coder::array<float, 1> out;
    ZD::wlanBCCDeinterleave(received, n, out);
    for (int i = 0; i < 2 * n; ++i) ASSERT_EQ(out[i], static_cast<float>(i));
}

TEST(BccInterleaverFormulas, BroadcastingIndexForms)
{
    // With a = floor(i / s), b = i, c = floor(C i / N), base N and v = 1..N the
    // forward form gives the second permutation; the inverse form undoes it.
    const int n = 312;
    const int s = 3;
    coder::array<double, 1> v;
    v.set_size(n);
    coder::array<double, 2> a, b, c;
    a.set_size(1, n);
    b.set_size(1, n);
    c.set_size(1, n);
    for (int i = 0; i < n; ++i) {
        v[i] = i + 1;
        a[i] = i / s;
        b[i] = i;
        c[i] = (13 * i) / n;
    }
    coder::array<int, 1> forward;
    ZD::binary_expand_op_10(forward, v, s, a, b, n, c);
    ASSERT_EQ(forward.numel(), n);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(forward[i], s * (i / s) + floorMod(n + i - (13 * i) / n, s));
    }
    coder::array<double, 2> ja, jb, jc;
    ja.set_size(1, n);
    jb.set_size(1, n);
    jc.set_size(1, n);
    for (int i = 0; i < n; ++i) {
        const int j = forward[i];
        ja[i] = j / s;
        jb[i] = j;
        jc[i] = (13 * j) / n;
    }
    coder::array<double, 1> inverse;
    ZD::binary_expand_op_118(inverse, s, ja, jb, jc);
    for (int i = 0; i < n; ++i) EXPECT_EQ(inverse[i], i + 1.0);

    // One-element operands stand for every element.
    coder::array<double, 2> one;
    one.set_size(1, 1);
    one[0] = 2;
    ZD::binary_expand_op_118(inverse, s, one, one, jc);
    EXPECT_EQ(inverse.numel(), n);
}

}  // namespace
