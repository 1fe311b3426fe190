#include "baseband/config/parameters/cyclic_shifts.h"

#include <cmath>
#include <vector>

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

// Shifts in ns for `n` chains or streams; empty when the table has no row.
std::vector<double> tableRow(int n, Column column, bool perStream)
{
    if (n == 1) return {0};
    if (column != Column::Wide) {
        if (n < 2 || n > 4) return {};
        const std::vector<double> row = column == Column::OneMHz ? std::vector<double>{0, -4000, -1000, -5000}
                                                                 : std::vector<double>{0, -4000, -2000, -6000};
        return std::vector<double>(row.begin(), row.begin() + n);
    }
    if (n < 2 || n > 8) return {};
    if (perStream) {
        const std::vector<double> row{0, -400, -200, -600, -350, -650, -100, -750};
        return std::vector<double>(row.begin(), row.begin() + n);
    }
    static const std::vector<double> kChains[7] = {{0, -200},
                                                   {0, -100, -200},
                                                   {0, -50, -100, -150},
                                                   {0, -175, -25, -50, -75},
                                                   {0, -200, -25, -150, -175, -125},
                                                   {0, -200, -150, -25, -175, -75, -50},
                                                   {0, -175, -150, -125, -25, -100, -50, -200}};
    return kChains[n - 2];
}

int wholeCount(double n)
{
    return n >= 1.0 && std::isfinite(n) ? static_cast<int>(n) : 0;
}

void toSamples(const std::vector<double>& ns, double bandwidthMHz, coder::array<double, 1>& shifts)
{
    shifts.set_size(static_cast<int>(ns.size()));
    for (std::size_t i = 0; i < ns.size(); ++i) shifts[static_cast<int>(i)] = ns[i] * bandwidthMHz * 0.001;
}

// A table row for up to `limit` chains, then the extra shift for one more.
void withExtra(double bandwidthMHz, double numChains, double extraShift, int limit, coder::array<double, 1>& shifts)
{
    const int n = wholeCount(numChains);
    const Column column = columnOf(bandwidthMHz);
    std::vector<double> ns;
    if (n <= limit) {
        ns = tableRow(n, column, false);
    } else if (n == limit + 1) {
        ns = tableRow(limit, column, false);
        if (!ns.empty()) ns.push_back(extraShift);
    }
    // More chains than distinct shifts exist: the request is refused (no list).
    if (static_cast<int>(ns.size()) != n) ns.clear();
    toSamples(ns, bandwidthMHz, shifts);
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
