/*
 * Joins the two frequency segments of a wide channel back into one bit stream per spatial stream.
 * All entry points go through deparseInto, which handles empty input, checks the segment count and
 * sizes the result before deparseSegments checks the layout and copies. The wlanSegmentDeparseBits
 * form replaces its input, and does so only for bandwidths that have segments. Layouts that do not
 * divide evenly throw std::invalid_argument.
 */
#include "baseband/rx/data/segment_deparse.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "baseband/rx/equalise/segment_parse_symbols.h"

namespace ZD {

namespace wlan::internal {

namespace {

[[noreturn]] void refuse(const std::string& what)
{
    throw std::invalid_argument("segment deparser: " + what);
}

}  // namespace

// Within a symbol, blocks of nes * s values are taken from the two segments in turn, then what is
// left in groups of s. With ncbpss 20, nbpscs 4 and nes 2, s is 2 and a block 4: two block pairs
// give 16 values, and one group of 2 from each segment completes the 20. The caller must have
// sized y for nsym * ncbpss rows per stream.
void deparseSegments(std::span<const float> x, int rows, int nss, int nes, int ncbpss, int nbpscs,
                     std::span<float> y)
{
    if (nss < 1 || nes < 1 || ncbpss < 1 || nbpscs < 1) {
        refuse("sizes must be positive (streams " + std::to_string(nss) + ", encoders " + std::to_string(nes) +
               ", coded bits per symbol and stream " + std::to_string(ncbpss) + ")");
    }
    if (ncbpss % 2 != 0) refuse(std::to_string(ncbpss) + " coded bits per symbol and stream do not halve");
    // Half the bits of a constellation point, 2 for 16-QAM. For BPSK the division gives 0, and the
    // lower bound of 1 keeps the block size from becoming a zero divisor.
    const int s = std::max(1, nbpscs / 2);
    const int block = nes * s;
    const int pairs = ncbpss / (2 * block);
    const int e = pairs * block;        // bits of one segment in whole block pairs
    const int leftover = ncbpss - 2 * e;
    // Each segment holds half of the leftover. If that were not a multiple of s, the last loop
    // would drop bits and leave gaps in y.
    if ((leftover / 2) % s != 0) refuse(std::to_string(leftover) + " leftover bits are not whole groups of " + std::to_string(s));
    const int f = ncbpss / 2;
    if (rows % f != 0) refuse(std::to_string(rows) + " rows are not whole symbols of " + std::to_string(f));
    const int nsym = rows / f;
    const long long yRows = static_cast<long long>(nsym) * ncbpss;
    for (int i = 0; i < nss; ++i) {
        for (int n = 0; n < nsym; ++n) {
            const float* seg[2];
            for (int l = 0; l < 2; ++l) {
                // x is rows by nss by 2 in column order, so segment l of stream i is column i +
                // nss * l. The 64-bit arithmetic keeps the offset from overflowing int.
                seg[l] = x.data() + (static_cast<long long>(i) + static_cast<long long>(nss) * l) * rows +
                         static_cast<long long>(n) * f;
            }
            float* out = y.data() + i * yRows + static_cast<long long>(n) * ncbpss;
            for (int q = 0; q < pairs; ++q) {
                for (int l = 0; l < 2; ++l) {
                    out = std::copy(seg[l] + q * block, seg[l] + (q + 1) * block, out);
                }
            }
            // Continues at offset e, just past the whole blocks. When the blocks use up the
            // symbol, leftover is 0 and nothing is copied.
            for (int k = 0; k < leftover / (2 * s); ++k) {
                for (int l = 0; l < 2; ++l) {
                    out = std::copy(seg[l] + e + k * s, seg[l] + e + (k + 1) * s, out);
                }
            }
        }
    }
}

namespace {

void deparseInto(const coder::array<float, 3>& x, int nes, int ncbpss, int nbpscs, coder::array<float, 2>& y)
{
    const int rows = x.size(0);
    const int streams = x.size(1);
    // Comes before the segment check, so an empty input passes whatever its third size is.
    if (rows == 0 || streams == 0) {
        y.set_size(0, streams);
        return;
    }
    if (x.size(2) != 2) refuse("two segments needed, not " + std::to_string(x.size(2)));
    // Guards the division below, where ncbpss / 2 would be 0 for a value of 1.
    if (ncbpss < 2) refuse("coded bits per symbol and stream " + std::to_string(ncbpss));
    // Whole symbols are counted first, then scaled: 30 rows with ncbpss 20 give 3 symbols and 60
    // rows. The layout checks follow in deparseSegments, so a throw there leaves y already
    // resized.
    y.set_size(rows / (ncbpss / 2) * ncbpss, streams);
    deparseSegments(std::span<const float>(x.data(), x.numel()), rows, streams, nes, ncbpss, nbpscs,
                    std::span<float>(y.data(), y.numel()));
}

int perStream(double ncbps, int streams)
{
    return streams > 0 ? static_cast<int>(ncbps / streams) : 0;
}

}  // namespace

void segmentDeparseBitsCore(const coder::array<float, 3>& x, double ncbps, double nbpscs, coder::array<float, 2>& y)
{
    deparseInto(x, 1, perStream(ncbps, x.size(1)), static_cast<int>(nbpscs), y);
}

void segmentDeparseBitsCore(const coder::array<float, 3>& x, double a, coder::array<float, 1>& y)
{
    coder::array<float, 2> joined;
    // One encoder and one bit per point make the block size 1, so the segments alternate value by
    // value. Several streams would end up one after another in y.
    deparseInto(x, 1, static_cast<int>(a), 1, joined);
    y.set_size(joined.numel());
    std::copy(joined.data(), joined.data() + joined.numel(), y.data());
}

}  // namespace wlan::internal

void wlanSegmentDeparseBits(coder::array<float, 3>& x, coder::array<char, 2>& bandwidth, double nes, double ncbps,
                            double nbpscs)
{
    if (!wlan::internal::completesToSegmentedBandwidth(bandwidth)) return;
    const int streams = x.size(1);
    coder::array<float, 2> joined;
    wlan::internal::deparseInto(x, static_cast<int>(nes), wlan::internal::perStream(ncbps, streams),
                                static_cast<int>(nbpscs), joined);
    // The result was built in a separate array because x is still the source until now; resizing
    // it earlier would lose the input.
    x.set_size(joined.size(0), streams, 1);
    std::copy(joined.data(), joined.data() + joined.numel(), x.data());
}

}  // namespace ZD
