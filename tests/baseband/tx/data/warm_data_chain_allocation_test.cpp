// The hot steps of the data chain (scrambling, mapping, stream and segment
// parsing, STBC, OFDM modulation) allocate nothing once their buffers and FFT
// plans exist. Every global allocation of the process is counted while a call
// runs armed.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/tx/data/constellation_map.h"
#include "baseband/tx/data/ofdm_modulate.h"
#include "baseband/tx/data/scramble.h"
#include "baseband/tx/data/segment_parse.h"
#include "baseband/tx/data/stbc_encode.h"
#include "baseband/tx/data/stream_parse.h"
#include "../../support/allocation_count.h"


namespace {

using ZD::coder::array;

// Allocations made by the second of two calls of f.
long warmAllocationsOf(const std::function<void()>& f)
{
    // The first call pays for growing the output buffers and for building FFT plans; the counted
    // second call must therefore use the same arguments and the same output objects, which the
    // lambdas ensure by capturing them by reference.
    f();
    return zdtest::allocationsOf(f);
}

TEST(WarmDataChainAllocationTest, HotStepsAllocateNothingOnceWarm)
{
    // Both modulation calls below get this one engine, so whatever the first call sets up in it is
    // still there for the counted one.
    ZuvevuriruZedudored engine;
    const int nsd = 234, nsym = 10, nss = 2, nbpscs = 6;
    // 234 tones * 6 bits * 10 symbols * 2 streams = 28080 bits, which map to 4680 points at 6 bits
    // each.
    std::vector<signed char> bits(static_cast<std::size_t>(nsd) * nbpscs * nsym * nss);
    for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<signed char>((i * 7 + i / 5) % 2);
    std::vector<signed char> parsed(bits.size()), segments(bits.size()), scrambled(bits.size());
    std::vector<creal_T> points(static_cast<std::size_t>(nsd) * nsym * nss), joined(points.size());
    // STBC turns nss streams into 2 * nss, so its output needs twice the points, 9360.
    std::vector<creal_T> stbc(points.size() * 2);
    const ZD::wlan::internal::ScramblerState state = ZD::wlan::internal::scramblerStateFromSeed(93);
    // Coded bits of one symbol over both streams: 234 * 6 * 2 = 2808.
    const int ncbps = nsd * nbpscs * nss;

    EXPECT_EQ(warmAllocationsOf([&] { ZD::wlan::internal::scrambleBits(bits, state, scrambled); }), 0);
    EXPECT_EQ(warmAllocationsOf([&] {
                  // The same 28080 bits are passed as two halves of 14040, the counts given right
                  // after the span.
                  ZD::wlan::internal::parseStreams(bits, static_cast<int>(bits.size()) / 2, 2, nss, ncbps,
                                                   nbpscs, parsed);
              }),
              0);
    EXPECT_EQ(warmAllocationsOf([&] {
                  ZD::wlan::internal::parseSegments(parsed, nsym, nsd * nbpscs, nss, 3, 3, segments);
              }),
              0);
    EXPECT_EQ(warmAllocationsOf([&] { ZD::wlan::internal::mapConstellation(segments, nbpscs, points); }), 0);
    EXPECT_EQ(warmAllocationsOf([&] { ZD::wlan::internal::joinSegments(points, nsd / 2, nsym * nss, joined); }),
              0);
    EXPECT_EQ(warmAllocationsOf([&] { ZD::wlan::internal::encodeStbc(joined, nsd, nsym, nss, 2 * nss, stbc); }),
              0);

    array<creal_T, 3> grid;
    grid.set_size(256, nsym, 2);
    for (int i = 0; i < grid.numel(); ++i) grid[i] = creal_T{static_cast<double>(i % 3), 1.0};
    array<creal_T, 2> y;
    EXPECT_EQ(warmAllocationsOf([&] { ZD::wlan::internal::b_wlanOFDMModulate(&engine, grid, 64, y); }), 0);
    // Each symbol is 256 samples plus a guard of 64, so ten symbols give 3200 rows. This also
    // shows that the counted call did real work.
    EXPECT_EQ(y.size(0), 320 * nsym);
}

}  // namespace
