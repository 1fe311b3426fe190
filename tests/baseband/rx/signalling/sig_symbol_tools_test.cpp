// Row picking takes row positions(i) - 1 of every symbol and antenna, in the
// order listed (repeats and any order allowed, runs of consecutive rows too),
// for lists shorter and longer than the stretch of indices it converts at a
// time.
#include "baseband/rx/signalling/sig_symbol_tools.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PickRows, EveryColumnTakesTheListedRowsInOrder)
{
    for (const int listed : {0, 1, 7, 511, 512, 513, 1100}) {
        ZD::coder::array<creal32_T, 3> in;
        const int rows = 1200, symbols = 2, antennas = 3;
        in.set_size(rows, symbols, antennas);
        for (int i = 0; i < in.numel(); ++i) in[i] = {static_cast<float>(i), -static_cast<float>(i) - 0.5F};
        ZD::coder::array<double, 1> positions;
        positions.set_size(listed);
        // Descending, wrapping round and repeating, then (for the longer
        // lists) runs of consecutive rows with gaps: 1-based rows.
        for (int i = 0; i < listed; ++i) positions[i] = static_cast<double>((rows - 1 - 7 * i % rows + rows) % rows + 1);
        for (int i = 300; i < listed; ++i) positions[i] = static_cast<double>(i + i / 13 * 2 - 290);
        ZD::coder::array<creal32_T, 3> out;
        ZD::wlan::internal::pickRows(in, positions, out);
        ASSERT_EQ(out.size(0), listed);
        ASSERT_EQ(out.size(1), symbols);
        ASSERT_EQ(out.size(2), antennas);
        for (int c = 0; c < symbols * antennas; ++c) {
            for (int i = 0; i < listed; ++i) {
                const creal32_T want = in[static_cast<int>(positions[i]) - 1 + rows * c];
                const creal32_T got = out[i + listed * c];
                ASSERT_EQ(got.re, want.re) << listed << " " << c << " " << i;
                ASSERT_EQ(got.im, want.im) << listed << " " << c << " " << i;
            }
        }
    }
}

}  // namespace
