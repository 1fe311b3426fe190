/*
 * Turns a bandwidth text into the numbers of a block interleaver by looking up constant rows. The
 * validateInterleaveInputs overloads pick a BitsRow and scale coded bits to bits per subcarrier;
 * that result can be passed to interleaveParameters, which picks a ColumnRow and scales its row
 * count by it. The array overloads also know short names such as CBW2, while the pointer overloads
 * compare exactly five characters.
 */
#include "baseband/fec/bcc/interleaver_geometry.h"

#include <cstring>

namespace ZD::wlan::internal {

namespace {

// The length is compared first, so that CBW1 does not match CBW160 and memcmp stays within the
// text.
bool textIs(const coder::array<char, 2>& text, const char* word)
{
    const int n = static_cast<int>(std::strlen(word));
    return text.numel() == n && std::memcmp(text.data(), word, static_cast<std::size_t>(n)) == 0;
}

// Reads five characters without looking for a terminator, so the text must have at least that
// many.
bool fiveIs(const char* text, const char* word) { return std::memcmp(text, word, 5) == 0; }

struct BitsRow {
    double segments;
    double dataSubcarriers;
};

constexpr BitsRow kTwoSegments{2.0, 468.0};

struct ColumnRow {
    double columns;
    double rowFactor;
    double rotationFew;
    double rotationMany;
};

constexpr ColumnRow kOneMHz{8.0, 3.0, 2.0, 2.0};
constexpr ColumnRow kTwentyMHz{13.0, 4.0, 11.0, 6.0};
constexpr ColumnRow kFortyMHz{18.0, 6.0, 29.0, 13.0};
constexpr ColumnRow kWideRow{26.0, 9.0, 58.0, 28.0};

BitsRow bitsRow(const coder::array<char, 2>& bw)
{
    if (bw.numel() == 4) {
        if (textIs(bw, "CBW1")) return {1.0, 24.0};
        if (textIs(bw, "CBW2")) return {1.0, 52.0};
        if (textIs(bw, "CBW4")) return {1.0, 108.0};
        if (textIs(bw, "CBW8")) return {1.0, 234.0};
    } else if (bw.numel() == 5) {
        if (textIs(bw, "CBW20")) return {1.0, 52.0};
        if (textIs(bw, "CBW40")) return {1.0, 108.0};
        if (textIs(bw, "CBW80")) return {1.0, 234.0};
    }
    return kTwoSegments;
}

// CBW8 and CBW80 have no case here and end in the wide row, whereas bitsRow gives them one segment
// of 234.
ColumnRow columnRow(const coder::array<char, 2>& bw)
{
    if (bw.numel() == 4) {
        if (textIs(bw, "CBW1")) return kOneMHz;
        if (textIs(bw, "CBW2")) return kTwentyMHz;
        if (textIs(bw, "CBW4")) return kFortyMHz;
    } else if (bw.numel() == 5) {
        if (textIs(bw, "CBW20")) return kTwentyMHz;
        if (textIs(bw, "CBW40")) return kFortyMHz;
    }
    return kWideRow;
}

double apply(const ColumnRow& row, double bitsPerSubcarrier, double streams, double& rows, double& rotation)
{
    // CBW20 with 2 bits per subcarrier gives 4 x 2 = 8 rows; 13 columns x 8 rows = 104 positions,
    // two for each of 52 data subcarriers.
    rows = row.rowFactor * bitsPerSubcarrier;
    rotation = (streams <= 4.0) ? row.rotationFew : row.rotationMany;
    return row.columns;
}

}  // namespace

double validateInterleaveInputs(double codedBitsPerSymbol, const coder::array<char, 2>& bandwidth)
{
    const BitsRow row = bitsRow(bandwidth);
    return row.segments * codedBitsPerSymbol / row.dataSubcarriers;
}

double validateInterleaveInputs(double codedBitsPerSymbol, const char* bandwidth)
{
    BitsRow row = kTwoSegments;
    if (fiveIs(bandwidth, "CBW20")) row = {1.0, 52.0};
    else if (fiveIs(bandwidth, "CBW40")) row = {1.0, 108.0};
    else if (fiveIs(bandwidth, "CBW80")) row = {1.0, 234.0};
    return row.segments * codedBitsPerSymbol / row.dataSubcarriers;
}

double interleaveParameters(double bitsPerSubcarrier, const coder::array<char, 2>& bandwidth, double streams,
                            double& rows, double& rotation)
{
    return apply(columnRow(bandwidth), bitsPerSubcarrier, streams, rows, rotation);
}

double interleaveParameters(double bitsPerSubcarrier, const char* bandwidth, double streams, double& rows,
                            double& rotation)
{
    ColumnRow row = kWideRow;
    if (fiveIs(bandwidth, "CBW20")) row = kTwentyMHz;
    else if (fiveIs(bandwidth, "CBW40")) row = kFortyMHz;
    return apply(row, bitsPerSubcarrier, streams, rows, rotation);
}

}  // namespace ZD::wlan::internal
