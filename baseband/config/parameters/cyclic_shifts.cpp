#include "baseband/config/parameters/cyclic_shifts.h"

#include <algorithm>
#include <cmath>

namespace ZD::wlan::internal {

namespace {

enum class Column { OneMHz, Narrow, Wide };

Column columnOf(double bandwidthMHz)
{
    const double b = std::trunc(bandwidthMHz);
    if (b == 1.0) return Column::OneMHz;
    if (b == 2.0 || b == 4.0 || b == 8.0 || b == 16.0) return Column::Narrow;
    return Column::Wide;
}

// Shifts in ns of one table row, with room for the extra shift of one more
// chain; held on the stack.
struct ShiftRow {
    double ns[kMaxShiftedChains] = {};
    int n = 0;

    ShiftRow() = default;
    ShiftRow(const double* values, int count) : n(count) { std::copy(values, values + count, ns); }
    void push(double v) { ns[n++] = v; }
};

// Shifts in ns for `n` chains or streams; empty when the table has no row.
ShiftRow tableRow(int n, Column column, bool perStream)
{
    static constexpr double kZero[1] = {0};
    if (n == 1) return ShiftRow(kZero, 1);
    if (column != Column::Wide) {
        if (n < 2 || n > 4) return {};
        static constexpr double kOneMHz[4] = {0, -4000, -1000, -5000};
        static constexpr double kNarrow[4] = {0, -4000, -2000, -6000};
        return ShiftRow(column == Column::OneMHz ? kOneMHz : kNarrow, n);
    }
    if (n < 2 || n > 8) return {};
    if (perStream) {
        static constexpr double kStreams[8] = {0, -400, -200, -600, -350, -650, -100, -750};
        return ShiftRow(kStreams, n);
    }
    static constexpr double kChains[7][8] = {{0, -200},
                                             {0, -100, -200},
                                             {0, -50, -100, -150},
                                             {0, -175, -25, -50, -75},
                                             {0, -200, -25, -150, -175, -125},
                                             {0, -200, -150, -25, -175, -75, -50},
                                             {0, -175, -150, -125, -25, -100, -50, -200}};
    return ShiftRow(kChains[n - 2], n);
}

int wholeCount(double n)
{
    return n >= 1.0 && std::isfinite(n) ? static_cast<int>(n) : 0;
}

void toSamples(const ShiftRow& row, double bandwidthMHz, coder::array<double, 1>& shifts)
{
    shifts.set_size(row.n);
    for (int i = 0; i < row.n; ++i) shifts[i] = row.ns[i] * bandwidthMHz * 0.001;
}

// A table row for up to `limit` chains, then the extra shift for one more.
void withExtra(double bandwidthMHz, double numChains, double extraShift, int limit, coder::array<double, 1>& shifts)
{
    const int n = wholeCount(numChains);
    const Column column = columnOf(bandwidthMHz);
    ShiftRow row;
    if (n <= limit) {
        row = tableRow(n, column, false);
    } else if (n == limit + 1) {
        row = tableRow(limit, column, false);
        if (row.n > 0) row.push(extraShift);
    }
    // More chains than distinct shifts exist: the request is refused (no list).
    if (row.n != n) row.n = 0;
    toSamples(row, bandwidthMHz, shifts);
}

}  // namespace

void getCyclicShiftVal(double numChains, double bandwidthMHz, coder::array<double, 1>& shifts)
{
    toSamples(tableRow(wholeCount(numChains), columnOf(bandwidthMHz), false), bandwidthMHz, shifts);
}

void b_getCyclicShiftVal(double numSTS, double bandwidthMHz, coder::array<double, 1>& shifts)
{
    toSamples(tableRow(wholeCount(numSTS), columnOf(bandwidthMHz), true), bandwidthMHz, shifts);
}

void getCyclicShiftSamples(double bandwidthMHz, double numChains, double extraShift, coder::array<double, 1>& shifts)
{
    withExtra(bandwidthMHz, numChains, extraShift, kMaxShiftedChains - 1, shifts);
}

void b_getCyclicShiftSamples(double bandwidthMHz, double numChains, double extraShift,
                             coder::array<double, 1>& shifts)
{
    withExtra(bandwidthMHz, numChains, extraShift, kMaxShiftedChainsNarrowTable - 1, shifts);
}

}  // namespace ZD::wlan::internal
