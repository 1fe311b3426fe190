#include "baseband/rx/signalling/sig_symbol_tools.h"

#include "baseband/numeric/consecutive_runs.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ZD {

namespace wlan::internal {

namespace {

void merge(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
           double numSubchannels, coder::array<creal32_T, 3>& mergedSymbols, coder::array<creal32_T, 3>& mergedEstimate)
{
    const int n = std::max(1, static_cast<int>(numSubchannels));
    auto regroup = [n](const coder::array<creal32_T, 3>& in, coder::array<creal32_T, 3>& out) {
        const int tones = in.size(0) / n, cols = in.size(1), pages = in.size(2);
        out.set_size(tones, cols, pages * n);
        for (int a = 0; a < pages; ++a) {
            for (int i = 0; i < n; ++i) {
                for (int c = 0; c < cols; ++c) {
                    for (int k = 0; k < tones; ++k) {
                        out[k + tones * (c + cols * (a + pages * i))] = in[k + tones * i + in.size(0) * (c + cols * a)];
                    }
                }
            }
        }
    };
    regroup(symbols, mergedSymbols);
    regroup(estimate, mergedEstimate);
}

}  // namespace

void mergeSubchannels(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                      coder::array<creal32_T, 3>& mergedSymbols, coder::array<creal32_T, 3>& mergedEstimate)
{
    merge(symbols, estimate, 1.0, mergedSymbols, mergedEstimate);
}

void mergeSubchannels(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                      double numSubchannels, coder::array<creal32_T, 3>& mergedSymbols,
                      coder::array<creal32_T, 3>& mergedEstimate)
{
    merge(symbols, estimate, numSubchannels, mergedSymbols, mergedEstimate);
}
void b_mergeSubchannels(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                        double numSubchannels, coder::array<creal32_T, 3>& mergedSymbols,
                        coder::array<creal32_T, 3>& mergedEstimate)
{
    merge(symbols, estimate, numSubchannels, mergedSymbols, mergedEstimate);
}
void c_mergeSubchannels(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                        double numSubchannels, coder::array<creal32_T, 3>& mergedSymbols,
                        coder::array<creal32_T, 3>& mergedEstimate)
{
    merge(symbols, estimate, numSubchannels, mergedSymbols, mergedEstimate);
}
void d_mergeSubchannels(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                        double numSubchannels, coder::array<creal32_T, 3>& mergedSymbols,
                        coder::array<creal32_T, 3>& mergedEstimate)
{
    merge(symbols, estimate, numSubchannels, mergedSymbols, mergedEstimate);
}

void pickRows(const coder::array<creal32_T, 3>& in, const coder::array<double, 1>& positions,
              coder::array<creal32_T, 3>& out)
{
    const int rows = positions.size(0), columns = in.size(1) * in.size(2);
    out.set_size(rows, in.size(1), in.size(2));
    // The positions made 0-based row indices once for every column, a
    // stretch of them at a time; where they form long runs of consecutive
    // rows (data subcarriers between pilots) each run is copied whole.
    constexpr int kStretch = 512;
    int at[kStretch];
    int runStart[kStretch], runLength[kStretch];
    for (int first = 0; first < rows; first += kStretch) {
        const int count = std::min(kStretch, rows - first);
        for (int i = 0; i < count; ++i) at[i] = static_cast<int>(positions[first + i]) - 1;
        int runs = 0;
        numeric::forEachConsecutiveRun(at, count, [&](int start, int length) {
            runStart[runs] = start;
            runLength[runs++] = length;
        });
        const bool byRuns = 4 * runs <= count;
        for (int c = 0; c < columns; ++c) {
            const creal32_T* from = in.data() + static_cast<std::ptrdiff_t>(in.size(0)) * c;
            creal32_T* to = out.data() + static_cast<std::ptrdiff_t>(rows) * c + first;
            if (byRuns) {
                for (int r = 0; r < runs; ++r) std::copy_n(from + at[runStart[r]], runLength[r], to + runStart[r]);
            } else {
                for (int i = 0; i < count; ++i) to[i] = from[at[i]];
            }
        }
    }
}

double bitField(const signed char* bits, int first, int count)
{
    double v = 0.0;
    for (int k = 0; k < count; ++k) v += bits[first + k] * std::ldexp(1.0, k);
    return v;
}

}  // namespace wlan::internal

}  // namespace ZD
