/*
 * Turns a list of stream numbers into per-stream cyclic shifts and multiplies the matching phase
 * ramps into frequency-domain symbols. All entry points go through streamShifts, which checks the
 * arguments and picks the shifts before the output is touched. The overload with a kept store
 * compares the call's FFT length, shifts and subcarriers with those of the stored factors and
 * rebuilds them only on a difference, so one store must not serve two calls at once.
 */
#include "baseband/tx/data_he_eht/he_cyclic_shift.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "baseband/config/parameters/cyclic_shifts.h"
#include "baseband/tx/fields/cyclic_shift.h"
#include "baseband/tx/fields_he/same_bits.h"
#include "baseband/tx/waveform/number_text.h"

namespace ZD::wlan::internal {

namespace {

constexpr int kMaxStreams = 8;

[[noreturn]] void refuse(const std::string& what)
{
    throw std::invalid_argument("HE cyclic shift: " + what);
}

// Widths are compared exactly and the length grows by 256 per 20 MHz: 80 gives 80 / 20 * 256 =
// 1024.
double heFftLength(double bandwidthMHz)
{
    for (double b : {20.0, 40.0, 80.0, 160.0, 320.0}) {
        if (bandwidthMHz == b) return b / 20.0 * 256.0;
    }
    refuse("bandwidth " + numberText(bandwidthMHz) + " MHz");
}

// NaN fails the range comparisons and so is refused along with fractions.
bool isWholeIn(double v, double lo, double hi)
{
    return v >= lo && v <= hi && v == std::floor(v);
}

// The FFT length and the shift of every page from the table of the stream count.
double streamShifts(int streams, double bandwidthMHz, const coder::array<double, 1>& streamNumbers,
                    coder::array<double, 1>& table, coder::array<double, 1>& shifts)
{
    const double fftLength = heFftLength(bandwidthMHz);
    const int pages = streamNumbers.size(0);
    if (pages == 0) refuse("no stream numbers");
    if (pages != streams) {
        refuse(std::to_string(pages) + " stream numbers for " + std::to_string(streams) + " streams");
    }
    // The last entry doubles as the stream count and selects the table: {1, 2} reads entries 1 and
    // 2 of the two-stream table, while {2, 1} is refused because 2 lies outside 1..1.
    const double count = streamNumbers[pages - 1];
    if (!isWholeIn(count, 1.0, kMaxStreams)) refuse("stream count " + numberText(count) + " outside 1..8");
    b_getCyclicShiftVal(count, bandwidthMHz, table);
    shifts.set_size(pages);
    for (int s = 0; s < pages; ++s) {
        const double n = streamNumbers[s];
        if (!isWholeIn(n, 1.0, count)) {
            refuse("stream number " + numberText(n) + " outside 1.." + numberText(count));
        }
        shifts[s] = table[static_cast<int>(n) - 1];
    }
    return fftLength;
}

}  // namespace

void heCyclicShift(const coder::array<creal_T, 3>& x, double bandwidthMHz, const coder::array<double, 1>& k,
                   const coder::array<double, 1>& streamNumbers, coder::array<creal_T, 3>& y)
{
    coder::array<double, 1> table, shifts;
    const double fftLength = streamShifts(x.size(2), bandwidthMHz, streamNumbers, table, shifts);
    cyclicShift(x, shifts, fftLength, k, y);
}

const creal_T* heCyclicShiftFactors(int streams, double bandwidthMHz, const coder::array<double, 1>& k,
                                    const coder::array<double, 1>& streamNumbers, HeShiftFactors& kept)
{
    coder::array<double, 1>& shifts = kept.asked;
    const double fftLength = streamShifts(streams, bandwidthMHz, streamNumbers, kept.table, shifts);
    const int rows = k.size(0);
    const int pages = shifts.size(0);
    if (!sameBits(kept.fftLength, fftLength) || !sameBits(kept.shifts, shifts) || !sameBits(kept.subcarriers, k)) {
        // The shifts of a call have at least one page, so an emptied list cannot match them, and a
        // throw during the build leaves the store due for rebuilding.
        kept.shifts.set_size(0);  // unusable until every factor is in
        kept.factors.set_size(rows, pages);
        for (int p = 0; p < pages; ++p) {
            cyclicShiftFactors(shifts[p], fftLength, k.data(), rows, kept.factors.data() + static_cast<long long>(p) * rows);
        }
        kept.fftLength = fftLength;
        kept.subcarriers = k;
        kept.shifts = shifts;
    }
    return kept.factors.data();
}

void heCyclicShift(const coder::array<creal_T, 3>& x, double bandwidthMHz, const coder::array<double, 1>& k,
                   const coder::array<double, 1>& streamNumbers, HeShiftFactors& kept, coder::array<creal_T, 3>& y)
{
    const int rows = x.size(0);
    // A single subcarrier number, or any other mismatch with the rows, goes to the overload
    // without a store, since the loop below needs one factor per row.
    if (k.size(0) != rows) {
        heCyclicShift(x, bandwidthMHz, k, streamNumbers, y);
        return;
    }
    const creal_T* factors = heCyclicShiftFactors(x.size(2), bandwidthMHz, k, streamNumbers, kept);
    const int pages = streamNumbers.size(0);
    const int symbols = x.size(1);
    // streamShifts has already made the page count equal to x's, so when x and y are one array its
    // size is right, and each point is read before it is overwritten.
    if (&x != &y) y.set_size(rows, symbols, pages);
    for (int p = 0; p < pages; ++p) {
        const creal_T* phase = factors + static_cast<long long>(p) * rows;
        for (int s = 0; s < symbols; ++s) {
            const long long column = (static_cast<long long>(p) * symbols + s) * rows;
            const creal_T* from = x.data() + column;
            creal_T* to = y.data() + column;
            for (int i = 0; i < rows; ++i) to[i] = complexProduct(phase[i], from[i]);
        }
    }
}

}  // namespace ZD::wlan::internal
