/*
 * Splits coded bits between two frequency segments and joins the segments' points again. The two
 * segmentParseBitsCore forms work out the block size, size the output and leave the dealing to
 * parseSegments; segmentDeparseSymbolsCore does the same for joinSegments. Arrays are column-major
 * with the segment as last dimension, so all streams of segment 1 lie before those of segment 2.
 * The output sizes computed by the callers must agree with the strides the two workers use.
 * wlanSegmentDeparseSymbols stands apart and chooses between joining and copying by the bandwidth
 * text.
 */
#include "baseband/tx/data/segment_parse.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "baseband/config/formats/config_text.h"

namespace ZD {

namespace wlan::internal {

namespace {

// Blocks b = 0 .. f-1 of `unit` bits, every other one from `in` (block b at
// 2 unit b), into `out` one after another; units up to six (the
// constellations' halves) as fixed-size moves.
template <int Unit>
void dealFixedBlocks(const signed char* in, int f, signed char* out)
{
    for (int b = 0; b < f; ++b) std::memcpy(out + Unit * b, in + 2 * Unit * b, Unit);
}

void dealBlocks(const signed char* in, int unit, int f, signed char* out)
{
    // Dispatching on the size makes each memcpy length a compile-time constant.
    switch (unit) {
        case 1: return dealFixedBlocks<1>(in, f, out);
        case 2: return dealFixedBlocks<2>(in, f, out);
        case 3: return dealFixedBlocks<3>(in, f, out);
        case 4: return dealFixedBlocks<4>(in, f, out);
        case 5: return dealFixedBlocks<5>(in, f, out);
        case 6: return dealFixedBlocks<6>(in, f, out);
        default:
            for (int b = 0; b < f; ++b) {
                for (int t = 0; t < unit; ++t) out[unit * b + t] = in[2 * unit * b + t];
            }
    }
}

}  // namespace

void parseSegments(std::span<const signed char> bits, int nsym, int ncbpss, int nss, int unit,
                   int residueUnit, std::span<signed char> segments)
{
    // With ncbpss = 10 and unit = 2 there are f = 2 block pairs covering whole = 8 bits, a residue
    // of 2, a share of 1 and half = 5 output bits per symbol and segment. Both unit and
    // residueUnit must be at least 1, as they are divisors.
    const int f = ncbpss / (2 * unit);
    const int whole = 2 * unit * f;
    const int residue = ncbpss - whole;
    const int share = residue / 2;
    const int half = f * unit + share;
    const long long inRows = static_cast<long long>(nsym) * ncbpss;
    const long long outRows = static_cast<long long>(nsym) * half;
    for (int c = 0; c < nss; ++c) {
        const signed char* x = bits.data() + c * inRows;
        signed char* seg[2] = {segments.data() + c * outRows,
                               segments.data() + (static_cast<long long>(nss) + c) * outRows};
        for (int i = 0; i < nsym; ++i) {
            const signed char* in = x + static_cast<long long>(i) * ncbpss;
            // Starting l * unit bits in selects the even or the odd blocks. In the example above,
            // bits 0, 1, 4, 5 go to segment 1 and 2, 3, 6, 7 to segment 2.
            for (int l = 0; l < 2; ++l) dealBlocks(in + l * unit, unit, f, seg[l] + static_cast<long long>(i) * half);
        }
        // A residue of one bit has a share of 0: that bit goes to neither segment, and stopping
        // here keeps q / share from dividing by zero.
        if (residue == 0 || share == 0) continue;
        // The shares are cleared first because the dealing below need not reach every position,
        // for instance when the residue sequence ends inside a group pair.
        for (int l = 0; l < 2; ++l) {
            for (int i = 0; i < nsym; ++i) {
                for (int k = 0; k < share; ++k) seg[l][static_cast<long long>(i) * half + f * unit + k] = 0;
            }
        }
        // The residues of all symbols as one sequence, dealt in groups of
        // residueUnit, and handed back to the symbols in shares.
        const long long length = static_cast<long long>(residue) * nsym;
        for (long long p = 0; p < length; ++p) {
            const long long offset = p % (2 * residueUnit);
            const int l = offset < residueUnit ? 0 : 1;
            // q counts bits within one segment, so residue bits can change symbol. With two
            // symbols of the example and residueUnit = 2, p = 0 and 1 (both from symbol 0) become
            // q = 0 and 1 of segment 1, landing in symbols 0 and 1; p = 2 and 3 do likewise in
            // segment 2.
            const long long q = (p / (2 * residueUnit)) * residueUnit + offset % residueUnit;
            const long long symbol = q / share;
            // A segment can be dealt more bits than its shares hold; the surplus is dropped here
            // instead of being written past the stream's rows.
            if (symbol >= nsym) continue;
            const signed char bit = x[(p / residue) * ncbpss + whole + p % residue];
            seg[l][symbol * half + f * unit + q % share] = bit;
        }
    }
}

void joinSegments(std::span<const creal_T> points, int nsdSeg, int columns,
                  std::span<creal_T> joined)
{
    const long long segmentSize = static_cast<long long>(nsdSeg) * columns;
    for (int c = 0; c < columns; ++c) {
        const creal_T* first = points.data() + static_cast<long long>(c) * nsdSeg;
        creal_T* out = joined.data() + static_cast<long long>(c) * 2 * nsdSeg;
        std::copy(first, first + nsdSeg, out);
        // Segment 2 of a column lies segmentSize points further on. With nsdSeg = 3 and columns =
        // 2, joined column 1 takes points 3 to 5 and then 9 to 11.
        std::copy(first + segmentSize, first + segmentSize + nsdSeg, out + nsdSeg);
    }
}

void segmentParseBitsCore(const coder::array<signed char, 2>& bits, double ncbps, double nbpscs,
                          coder::array<signed char, 3>& segments)
{
    const int nss = bits.size(1);
    const int rows = bits.size(0);
    if (rows == 0 || nss == 0) {
        segments.set_size(0, nss, 2);
        return;
    }
    const int ncbpss = static_cast<int>(ncbps) / nss;
    const int nsym = ncbpss == 0 ? 0 : rows / ncbpss;
    // Half the bits per subcarrier, but at least 1, so that nbpscs = 1 does not give a block size
    // of zero.
    const int s = std::max(1, static_cast<int>(nbpscs / 2.0));
    const int f = ncbpss / (2 * s);
    const int share = (ncbpss - 2 * s * f) / 2;
    // The row count has to equal nsym * half in parseSegments. That function also steps between
    // streams by nsym * ncbpss, so with several streams the rows must be a whole number of
    // symbols.
    segments.set_size(nsym * (f * s + share), nss, 2);
    parseSegments(std::span<const signed char>(bits.data(), bits.numel()), nsym, ncbpss, nss, s, s,
                  std::span<signed char>(segments.data(), segments.numel()));
}

void segmentParseBitsCore(const coder::array<signed char, 1>& bits, double p,
                          coder::array<signed char, 3>& segments)
{
    const int n = bits.size(0);
    const int group = static_cast<int>(p);
    if (n == 0 || group <= 0) {
        segments.set_size(0, 1, 2);
        return;
    }
    const int groups = n / group;
    segments.set_size(groups * (group / 2), 1, 2);
    // Each group is passed as a symbol with blocks of one bit, so bits alternate between the
    // segments. For n = 11 and P = 5 each segment gets 4 bits, and bits 4, 9 and 10 go to neither.
    parseSegments(std::span<const signed char>(bits.data(), bits.numel()), groups, group, 1, 1, 1,
                  std::span<signed char>(segments.data(), segments.numel()));
}

void segmentDeparseSymbolsCore(const coder::array<creal_T, 4>& points,
                               coder::array<creal_T, 3>& joined)
{
    const int nsdSeg = points.size(0);
    joined.set_size(2 * nsdSeg, points.size(1), points.size(2));
    if (joined.numel() == 0) return;
    // Symbols and streams are flattened into one run of columns, which fits because the joined
    // array keeps both dimensions in the same order.
    joinSegments(std::span<const creal_T>(points.data(), points.numel()), nsdSeg,
                 points.size(1) * points.size(2),
                 std::span<creal_T>(joined.data(), joined.numel()));
}

}  // namespace wlan::internal

void wlanSegmentDeparseSymbols(const coder::array<creal_T, 4>& points,
                               coder::array<char, 2>& bandwidth, coder::array<creal_T, 4>& joined)
{
    // Completed in place; an ambiguous text (the empty one too) stays as it is.
    static constexpr std::string_view kWords[] = {"CBW1",  "CBW2",  "CBW4",  "CBW8",  "CBW16",
                                                  "CBW20", "CBW40", "CBW80", "CBW160"};
    if (bandwidth.numel() > 0) config::completeInto(config::view(bandwidth), kWords, bandwidth);
    const std::string_view text(bandwidth.data(), static_cast<std::size_t>(bandwidth.numel()));
    const int n = points.size(0);
    const int k = points.size(3);
    // Tested after the completion, so a shortened text that completes to one of these words is
    // joined too.
    if (text == "CBW160" || text == "CBW16") {
        if (n == 0 || k == 0) {
            joined.set_size(468, 0, 1, 1);
            return;
        }
        joined.set_size(2 * n, 1, 1, 1);
        std::copy(points.data(), points.data() + n, joined.data());
        // The second segment follows directly after n points, which holds only while the two
        // middle dimensions are 1; K must be at least 2 here.
        std::copy(points.data() + n, points.data() + 2 * n, joined.data() + n);
        return;
    }
    joined.set_size(n, 1, 1, k);
    std::copy(points.begin(), points.end(), joined.begin());
}

}  // namespace ZD
