#include "baseband/fec/bcc/bcc_encoder.h"

#include "baseband/fec/bcc/bcc_trellis.h"

#include <cmath>

namespace ZD {

namespace wlan::internal {

const BccPuncturing& bccPuncturing(double rate)
{
    static const BccPuncturing half{0, {}, 30.0};
    static const BccPuncturing twoThirds{4, {1, 1, 1, 0}, 45.0};
    static const BccPuncturing threeQuarters{6, {1, 1, 1, 0, 0, 1}, 60.0};
    static const BccPuncturing fiveSixths{10, {1, 1, 1, 0, 0, 1, 1, 0, 0, 1}, 90.0};
    if (rate == 0.5) return half;
    if (rate == 0.6666666666666666) return twoThirds;
    if (rate == 0.75) return threeQuarters;
    return fiveSixths;
}

double bccEncodeParameters(double rate, coder::array<double, 1>& pattern)
{
    double unused = 0.0;
    return bccEncodeParameters(rate, pattern, unused);
}

double bccEncodeParameters(double rate, coder::array<double, 1>& pattern, double& tracebackDepth)
{
    const BccPuncturing& row = bccPuncturing(rate);
    pattern.set_size(row.length);
    for (int i = 0; i < row.length; ++i) pattern[i] = row.pattern[i];
    tracebackDepth = row.tracebackDepth;
    return rate;
}

}  // namespace wlan::internal

namespace {

// Encodes n bits from `state` into 2n coded bits (A1 B1 A2 B2 ...).
void encodeBits(const signed char* message, int n, int state, signed char* coded)
{
    for (int i = 0; i < n; ++i) {
        const int idx = (message[i] != 0 ? 64 : 0) + state;
        const int symbol = bccTrellis[static_cast<std::size_t>(idx)];
        state = bccTrellis[static_cast<std::size_t>(128 + idx)];
        coded[2 * i] = static_cast<signed char>((symbol >> 1) & 1);
        coded[2 * i + 1] = static_cast<signed char>(symbol & 1);
    }
}

// Deletes the punctured positions in place over whole pattern periods; coded bits
// after the last whole period are dropped. Returns the kept count.
int puncture(signed char* coded, int length, const double* pattern, int p)
{
    const int periods = (length == p) ? 1 : static_cast<int>(std::trunc(static_cast<double>(length) / p));
    const int maskLength = p * periods;
    int kept = 0;
    for (int j = 0; j < maskLength; ++j) {
        if (pattern[j % p] != 0.0) coded[kept++] = coded[j];  // NaN counts as non-zero
    }
    return kept;
}

int initialState(double value)
{
    if (!std::isfinite(value)) return 0;
    const double r = std::round(value);
    const long long s = static_cast<long long>(std::fmod(r, 64.0));
    return static_cast<int>(((s % 64) + 64) % 64);
}

}  // namespace

void convenc(const coder::array<signed char, 1>& message, const coder::array<double, 1>& patternOrState,
             coder::array<signed char, 2>& coded)
{
    const int n = message.numel();
    const int p = patternOrState.numel();
    const int state = (p == 1) ? initialState(patternOrState[0]) : 0;
    if (n == 0) {
        coded.set_size(0, 0);
        return;
    }
    if (n == 1) {
        coded.set_size(1, 2);
    } else {
        coded.set_size(2 * n, 1);
    }
    encodeBits(message.data(), n, state, coded.data());
    if (p >= 2) {
        const int kept = puncture(coded.data(), 2 * n, patternOrState.data(), p);
        coded.set_size(kept, 1);
    }
}

void wlanBCCEncode(const coder::array<signed char, 1>& bits, coder::array<signed char, 1>& coded)
{
    const int n = bits.numel();
    coded.set_size(2 * n);
    encodeBits(bits.data(), n, 0, coded.data());
}

void wlanBCCEncode(const coder::array<signed char, 2>& bits, double rate, coder::array<signed char, 2>& coded)
{
    coder::array<double, 1> pattern;
    wlan::internal::bccEncodeParameters(rate, pattern);
    const int rows = bits.size(0);
    const int cols = bits.size(1);
    if (rows == 0 || cols == 0) {
        coded.set_size(rows, cols);
        return;
    }
    const int outRows = static_cast<int>(std::round(static_cast<double>(rows) / rate));
    coded.set_size(outRows, cols);
    coder::array<signed char, 1> column;
    coder::array<signed char, 2> columnCoded;
    column.set_size(rows);
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) column[r] = bits[c * rows + r];
        convenc(column, pattern, columnCoded);
        // A row count that is not a whole number of pattern periods leaves the
        // tail of the column at zero rather than reading past the coded bits.
        const int have = columnCoded.numel();
        for (int r = 0; r < outRows; ++r) coded[c * outRows + r] = r < have ? columnCoded[r] : 0;
    }
}

}  // namespace ZD
