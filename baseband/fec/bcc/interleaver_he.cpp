/*
 * Looks up the interleaver geometry for an RU size and runs the transmit interleaving with it. The
 * data forms all go through padAndInterleave, which takes columns, rows and rotation from the
 * table, lengthens the bits with zero pads where padsSymbols asks for it, and hands the result to
 * bccInterleaveCore. The SIG form skips padding and rotation and calls permuteBlocks directly. The
 * overloads with a HeInterleaverWork let the caller keep the buffers between calls; the others
 * create one for a single call. The receive side uses the same table and padsSymbols, so a change
 * here must keep both directions in step.
 */
#include "baseband/fec/bcc/interleaver_he.h"

#include "baseband/fec/bcc/interleaver_bcc.h"
#include "baseband/fec/bcc/interleaver_permutation.h"

#include <cmath>
#include <limits>

namespace ZD::wlan::internal {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct HeGeometryRow {
    double key;
    double columns, rowFactor, rotation;
    double dcmColumns, dcmRowFactor, dcmRotation;
    bool dcmRowsConstant;  // the DCM row count is the factor itself, not factor x B
};

constexpr HeGeometryRow kRows[] = {
    {26, 8, 3, 2, 4, 3, 2, false},         {52, 16, 3, 11, 8, 3, 2, false},
    {56, 13, 4, kNaN, 13, 2, kNaN, false}, {78, 18, 4, 18, 12, 3, kNaN, true},
    {106, 17, 6, 29, 17, 3, 11, false},    {132, 21, 6, 31, 21, 3, kNaN, true},
};
// The key 0 is never compared: rowFor returns this row when the search of kRows finds nothing, as
// for 242 or a NaN size.
constexpr HeGeometryRow kWideRow{0, 26, 9, 58, 13, 9, 29, false};

const HeGeometryRow& rowFor(double ruSize)
{
    // The fraction is dropped before the exact comparison, so 52.7 selects the row of 52.
    const double key = std::trunc(ruSize);
    for (const HeGeometryRow& row : kRows) {
        if (row.key == key) return row;
    }
    return kWideRow;
}

double applyRow(const HeGeometryRow& row, double b, bool dcm, double& rows, double& rotation)
{
    // For 106 tones and b = 1, the plain row gives 17 columns x 6 rows = 102 positions, and the
    // DCM row 17 x 3 = 51.
    if (dcm) {
        rows = row.dcmRowsConstant ? row.dcmRowFactor : row.dcmRowFactor * b;
        rotation = row.dcmRotation;
        return row.dcmColumns;
    }
    rows = row.rowFactor * b;
    rotation = row.rotation;
    return row.columns;
}

// Inserts one zero bit after each of the first `padded` blocks of N - 1 bits of
// every column; the rest of the column follows unchanged.
template <class T>
int padColumns(const T* in, int length, int columns, int n, int padded, coder::array<T, 1>& out)
{
    const int k = n - 1;
    // Each padded block grows from n - 1 to n values and the tail keeps its length. With n = 51,
    // length 151 and 2 padded blocks this is 51 x 2 + (151 - 100) = 153, three whole blocks. The
    // caller must keep (n - 1) x padded within length, or the copies below would read past the
    // column.
    const int outLength = n * padded + (length - k * padded);
    out.set_size(outLength * columns);
    for (int c = 0; c < columns; ++c) {
        const T* src = in + static_cast<long long>(c) * length;
        T* dst = out.data() + static_cast<long long>(c) * outLength;
        int w = 0;
        for (int h = 0; h < padded; ++h) {
            for (int i = 0; i < k; ++i) dst[w++] = src[h * k + i];
            dst[w++] = 0;
        }
        for (int i = k * padded; i < length; ++i) dst[w++] = src[i];
    }
    return outLength;
}

}  // namespace

namespace he_interleave {

bool padsSymbols(bool dcm, double bitsPerSubcarrier, double ruSize)
{
    // These geometries have an odd block at one bit per subcarrier with DCM: 17 x 3 = 51, 21 x 3 =
    // 63 and 13 x 9 = 117 positions. The pad bit fills the last of them.
    return dcm && bitsPerSubcarrier == 1.0 && (ruSize == 106.0 || ruSize == 132.0 || ruSize == 242.0);
}

int paddedSymbols(int length, int n, double lastSymbolCodedBits)
{
    const int k = n - 1;
    // A block without data bits would make the division below fail, and an empty input has nothing
    // to pad.
    if (k < 1 || length <= 0) return 0;
    const int whole = length / k;
    // A last symbol that is not full gets no pad bit. For n = 51, three symbols hold 150 bits when
    // all are padded (150 / 50 = 3 pads), but 151 when the last one carries 51 bits of its own
    // (151 / 50 = 3, less one = 2 pads). Both lengths become 153.
    const int padded = (lastSymbolCodedBits == static_cast<double>(n)) ? whole : whole - 1;
    return padded > 0 ? padded : 0;
}

}  // namespace he_interleave

double heBCCInterleaveParameters(double ruSize, double bitsPerSubcarrier, bool dcm, double& rows, double& rotation)
{
    return applyRow(rowFor(ruSize), bitsPerSubcarrier, dcm, rows, rotation);
}

double b_heBCCInterleaveParameters(double ruSize, double bitsPerSubcarrier, double dcm, double& rows,
                                   double& rotation)
{
    return heBCCInterleaveParameters(ruSize, bitsPerSubcarrier, dcm != 0.0, rows, rotation);
}

namespace {

// Interleaves the bits of an RU, first padding the symbols of a DCM BPSK RU
// of 106 tones or more; a rank-3 input pads every segment alike.
template <int R>
void padAndInterleave(HeInterleaverWork& work, const coder::array<signed char, R>& bits, double ruSize,
                      double bitsPerSubcarrier, double n, bool dcm, double lastSymbolCodedBits,
                      coder::array<signed char, R>& out)
{
    double rows = 0.0;
    double rotation = 0.0;
    const double columns = heBCCInterleaveParameters(ruSize, bitsPerSubcarrier, dcm, rows, rotation);
    // Padding applies to single-stream input and needs a whole n of at least 2, because n is cast
    // to int as the block length; a NaN n fails the comparison. Input that misses a condition goes
    // to the core unpadded.
    if (he_interleave::padsSymbols(dcm, bitsPerSubcarrier, ruSize) && bits.size(1) == 1 && n >= 2.0 &&
        n == std::floor(n)) {
        const int length = bits.size(0);
        int segments = 1;
        if constexpr (R == 3) segments = bits.size(2);
        const int padded = he_interleave::paddedSymbols(length, static_cast<int>(n), lastSymbolCodedBits);
        coder::array<signed char, 1>& flat = work.padded;
        // The segments stand as the columns of padColumns, which is right because the stream
        // dimension is 1 here: segment c starts at c x length.
        const int outLength = padColumns(bits.data(), length, segments, static_cast<int>(n), padded, flat);
        coder::array<signed char, R> shaped;
        if constexpr (R == 3) {
            shaped.set(flat.data(), outLength, 1, segments);
        } else {
            shaped.set(flat.data(), outLength, 1);
        }
        bccInterleaveCore(work.positions, shaped, bitsPerSubcarrier, n, columns, rows, rotation, out);
        return;
    }
    bccInterleaveCore(work.positions, bits, bitsPerSubcarrier, n, columns, rows, rotation, out);
}

}  // namespace

void heBCCInterleave(const coder::array<signed char, 3>& bits, double ruSize, double bitsPerSubcarrier, double n,
                     bool dcm, double lastSymbolCodedBits, coder::array<signed char, 3>& out)
{
    HeInterleaverWork work;
    padAndInterleave(work, bits, ruSize, bitsPerSubcarrier, n, dcm, lastSymbolCodedBits, out);
}

void heBCCInterleave(HeInterleaverWork& work, const coder::array<signed char, 3>& bits, double ruSize,
                     double bitsPerSubcarrier, double n, bool dcm, double lastSymbolCodedBits,
                     coder::array<signed char, 3>& out)
{
    padAndInterleave(work, bits, ruSize, bitsPerSubcarrier, n, dcm, lastSymbolCodedBits, out);
}

void c_heBCCInterleave(const coder::array<signed char, 2>& bits, double ruSize, double bitsPerSubcarrier, double n,
                       bool dcm, double lastSymbolCodedBits, coder::array<signed char, 2>& out)
{
    HeInterleaverWork work;
    padAndInterleave(work, bits, ruSize, bitsPerSubcarrier, n, dcm, lastSymbolCodedBits, out);
}

void c_heBCCInterleave(HeInterleaverWork& work, const coder::array<signed char, 2>& bits, double ruSize,
                       double bitsPerSubcarrier, double n, bool dcm, double lastSymbolCodedBits,
                       coder::array<signed char, 2>& out)
{
    padAndInterleave(work, bits, ruSize, bitsPerSubcarrier, n, dcm, lastSymbolCodedBits, out);
}

void b_heBCCInterleave(const coder::array<signed char, 1>& bits, double bitsPerSubcarrier, double n, bool dcm,
                       coder::array<signed char, 1>& out)
{
    double rows = 0.0;
    double rotation = 0.0;
    const double columns = heBCCInterleaveParameters(56.0, bitsPerSubcarrier, dcm, rows, rotation);
    // The 56 row holds NaN as its rotation, so 0.0 is passed instead of the looked-up value.
    // Without DCM and with one bit per subcarrier the block is 13 x 4 = 52 positions, with DCM 13
    // x 2 = 26, and n has to match.
    const interleave::Geometry g = interleave::makeGeometry(bitsPerSubcarrier, n, columns, rows, 0.0);
    out.set_size(bits.numel());
    interleave::permuteBlocks(bits.data(), out.data(), bits.numel(), 1, 1, g, false);
}

}  // namespace ZD::wlan::internal
