/*
 * Restores the coded order of received soft values and takes out the pad values that the
 * transmitter added. The U-SIG form uses a fixed map of 52 positions, the SIG form runs
 * single-stream blocks through permuteBlocks, and the data forms go through bccDeinterleaveCore.
 * Geometry comes from the transmit side's table, so both directions agree on it. Pads are dropped
 * after deinterleaving, since only then do they stand at the end of their blocks. The overloads
 * without a workspace create one per call and forward to those that take it.
 */
#include "baseband/fec/bcc/interleaver_he_deinterleave.h"

#include "baseband/fec/bcc/interleaver_bcc_deinterleave.h"
#include "baseband/fec/bcc/interleaver_he.h"
#include "baseband/fec/bcc/interleaver_permutation.h"

#include <algorithm>
#include <cmath>

namespace ZD {

namespace wlan::internal {

namespace {

constexpr unsigned char kPaddedRuSizes[3] = {106, 132, 242};

// Drops the pad bit (the last value) of each of the first G blocks of N of every
// column, G = rows / N less one when the last symbol is not a full one.
void removePadBits(coder::array<float, 3>& data, int n, double lastSymbolCodedBits)
{
    if (n < 1) return;
    const int rows = data.size(0);
    const int segments = data.size(2);
    // With n = 51 and 153 rows, a last symbol that is not full leaves 3 - 1 = 2 pads to drop, so
    // outRows is 50 x 2 + 51 = 151. Fewer rows than one block would give -1, hence the clamp to
    // zero.
    int padded = rows / n - (lastSymbolCodedBits != static_cast<double>(n) ? 1 : 0);
    if (padded < 0) padded = 0;
    const int outRows = (n - 1) * padded + (rows - n * padded);
    float* values = data.data();
    int w = 0;
    for (int seg = 0; seg < segments; ++seg) {
        const int base = seg * rows;
        for (int g = 0; g < padded; ++g) {
            // Compacts in place: w starts at 0, runs on across segments and never passes the index
            // being read, so no unread value is overwritten. The walk ignores the second
            // dimension, so callers must make sure that it is 1.
            for (int i = 0; i < n - 1; ++i) values[w++] = values[base + g * n + i];
        }
        for (int i = n * padded; i < rows; ++i) values[w++] = values[base + i];
    }
    // The shape may shrink only after the loop, which still reads at the old segment spacing of
    // rows.
    data.set_size(outRows, 1, segments);
}

// Deinterleaving of single-stream blocks without rotation.
void deinterleaveBlocks(interleave::InterleaverWorkspace& ws, const coder::array<float, 1>& soft, double b, double n,
                        double columns, double rows, coder::array<float, 1>& out)
{
    const interleave::Geometry g = interleave::makeGeometry(b, n, columns, rows, 0.0);
    out.set_size(soft.numel());
    interleave::permuteBlocks(ws, soft.data(), out.data(), soft.numel(), 1, 1, g, true);
}

// Guards the cast of n to int: NaN, infinity, fractions and values from 1e8 up are refused, and
// the pads then stay in the output.
bool isWholeBlockLength(double n) { return n >= 1.0 && n == std::floor(n) && n < 1.0e8; }

}  // namespace

void heBCCDeinterleave(const coder::array<float, 1>& soft, coder::array<float, 1>& out)
{
    const int length = soft.numel();
    out.set_size(length);
    // The whole input is copied first so that values after the last whole block of 52 pass through
    // in place; the loop then overwrites the whole blocks.
    std::copy(soft.begin(), soft.end(), out.begin());
    const float* in = soft.data();
    float* o = out.data();
    for (int b = 0; b < length / 52; ++b) {
        // Soft value 5 of a block goes to 13 x (5 mod 4) + 5 / 4 = 14. The map reaches each of the
        // 52 positions once, so no copied value remains in a whole block.
        for (int m = 0; m < 52; ++m) o[52 * b + usigInterleaveMap[static_cast<std::size_t>(m)]] = in[52 * b + m];
    }
}

void heBCCDeinterleave(const coder::array<float, 1>& soft, double bitsPerSubcarrier, double n, double dcm,
                       coder::array<float, 1>& out)
{
    interleave::InterleaverWorkspace ws;
    heBCCDeinterleave(ws, soft, bitsPerSubcarrier, n, dcm, out);
}

void heBCCDeinterleave(interleave::InterleaverWorkspace& ws, const coder::array<float, 1>& soft,
                       double bitsPerSubcarrier, double n, double dcm, coder::array<float, 1>& out)
{
    double rows = 0.0;
    double rotation = 0.0;
    const double columns = b_heBCCInterleaveParameters(56.0, bitsPerSubcarrier, dcm, rows, rotation);
    deinterleaveBlocks(ws, soft, bitsPerSubcarrier, n, columns, rows, out);
}

void heBCCDeinterleave(const coder::array<float, 3>& soft, double ruSize, double bitsPerSubcarrier, double n,
                       double dcm, double lastSymbolCodedBits, coder::array<float, 3>& out)
{
    interleave::InterleaverWorkspace ws;
    heBCCDeinterleave(ws, soft, ruSize, bitsPerSubcarrier, n, dcm, lastSymbolCodedBits, out);
}

void heBCCDeinterleave(interleave::InterleaverWorkspace& ws, const coder::array<float, 3>& soft, double ruSize,
                       double bitsPerSubcarrier, double n, double dcm, double lastSymbolCodedBits,
                       coder::array<float, 3>& out)
{
    double rows = 0.0;
    double rotation = 0.0;
    const double columns = b_heBCCInterleaveParameters(ruSize, bitsPerSubcarrier, dcm, rows, rotation);
    bccDeinterleaveCore(ws, soft, bitsPerSubcarrier, n, columns, rows, rotation, out);
    // Tests the same padsSymbols as the transmitter, so that pads are removed for the settings
    // that insert them.
    if (he_interleave::padsSymbols(dcm != 0.0, bitsPerSubcarrier, ruSize) && out.size(1) == 1 &&
        isWholeBlockLength(n)) {
        removePadBits(out, static_cast<int>(n), lastSymbolCodedBits);
    }
}

void b_heBCCDeinterleave(const coder::array<float, 3>& soft, const coder::array<double, 2>& ruSizes,
                         double bitsPerSubcarrier, double n, bool dcm, double lastSymbolCodedBits,
                         coder::array<float, 3>& out)
{
    interleave::InterleaverWorkspace ws;
    b_heBCCDeinterleave(ws, soft, ruSizes, bitsPerSubcarrier, n, dcm, lastSymbolCodedBits, out);
}

void b_heBCCDeinterleave(interleave::InterleaverWorkspace& ws, const coder::array<float, 3>& soft,
                         const coder::array<double, 2>& ruSizes, double bitsPerSubcarrier, double n, bool dcm,
                         double lastSymbolCodedBits, coder::array<float, 3>& out)
{
    static constexpr double kKeys[6] = {26, 52, 56, 78, 106, 132};
    double key = 242.0;  // the widest row
    for (double candidate : kKeys) {
        // all_of is true for an empty range, so without the count check an empty row of sizes
        // would select 26 instead of the widest row. Mixed sizes such as {52, 26} match no
        // candidate and keep 242.
        if (ruSizes.numel() > 0 &&
            std::all_of(ruSizes.begin(), ruSizes.end(), [candidate](double v) { return v == candidate; })) {
            key = candidate;
            break;
        }
    }
    double rows = 0.0;
    double rotation = 0.0;
    const double columns = heBCCInterleaveParameters(key, bitsPerSubcarrier, dcm, rows, rotation);
    bccDeinterleaveCore(ws, soft, bitsPerSubcarrier, n, columns, rows, rotation, out);
    // These are the conditions of padsSymbols other than the RU size, which is an array here and
    // is tested below.
    if (!dcm || bitsPerSubcarrier != 1.0 || out.size(1) != 1 || !isWholeBlockLength(n)) return;
    coder::array<bool, 2> flags;
    if (ruSizes.numel() == 3) {
        flags.set_size(1, 3);
        // Sizes are compared position by position: three times 132 gives {false, true, false}, and
        // one true flag is enough to remove the pads.
        for (int k = 0; k < 3; ++k) flags[k] = ruSizes[k] == static_cast<double>(kPaddedRuSizes[k]);
    } else {
        binary_expand_op_176(flags, ruSizes, kPaddedRuSizes);
    }
    if (flags[0] || flags[1] || flags[2]) removePadBits(out, static_cast<int>(n), lastSymbolCodedBits);
}

}  // namespace wlan::internal

void binary_expand_op_176(coder::array<bool, 2>& flags, const coder::array<double, 2>& values,
                          const unsigned char* sizes)
{
    flags.set_size(1, 3);
    const bool single = values.size(1) == 1;
    for (int k = 0; k < 3; ++k) {
        // A single size is held against all three entries, so {242} sets the third flag. The
        // bounds check comes before the read and makes an empty row give three false flags.
        const int e = single ? 0 : k;
        flags[k] = e < values.numel() && values[e] == static_cast<double>(sizes[k]);
    }
}

}  // namespace ZD
