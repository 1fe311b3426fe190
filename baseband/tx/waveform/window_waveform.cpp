/*
 * Smooths the joins of a waveform by cross-fading each entry into the next. The lists are copied
 * into the workspace, extended by the idle entry and turned into checked entries with start
 * positions; the caller's data changes only after that. For each antenna, every entry adds a
 * faded-in block to the boundary before it and a faded-out block to the one after it. Gathering
 * has to end before writing back begins, because the blocks are made from unwindowed samples.
 */
#include "baseband/tx/waveform/window_waveform.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace ZD::wlan::internal {

namespace {

[[noreturn]] void refuse(const std::string& what) { throw std::invalid_argument("windowing: " + what); }

// A count the entries can hold as a long long: whole, not negative and below
// 2^63 (a larger one could not be converted; none fits a waveform). Below 2^63
// truncation is exact for a whole value, so no floor is needed.
bool isWholeCount(double v)
{
    // NaN fails the first comparison, and both range tests come before the cast, which is
    // undefined for a value out of range.
    return v >= 0.0 && v < 9223372036854775808.0 && v == static_cast<double>(static_cast<long long>(v));
}

using Entry = WindowEntry;

// sin^2((t / M + 0.5) * pi / 2), and the falling form with 0.5 - t / M.
double rising(int t, double m)
{
    const double s = std::sin((static_cast<double>(t) / m + 0.5) * 1.5707963267948966);
    return s * s;
}

// Mirrors rising(), and the two add up to 1 at each t, so equal samples on both sides pass
// unchanged. For m = 4, t = -1, 0, 1 gives about 0.854, 0.5, 0.146 here.
double falling(int t, double m)
{
    const double s = std::sin((0.5 - static_cast<double>(t) / m) * 1.5707963267948966);
    return s * s;
}

void entriesOf(const coder::array<double, 2>& lengths, const coder::array<double, 2>& prefixes,
               const coder::array<double, 2>& appended, int half, std::vector<Entry>& entries)
{
    const int k = lengths.numel();
    if (prefixes.numel() != k || (appended.numel() != k && appended.numel() != 1)) {
        refuse("entry lists of " + std::to_string(k) + ", " + std::to_string(prefixes.numel()) + " and " +
               std::to_string(appended.numel()) + " elements");
    }
    entries.resize(static_cast<std::size_t>(k));
    long long start = 0;
    for (int i = 0; i < k; ++i) {
        const double l = lengths[i];
        const double c = prefixes[i];
        const double e = appended.numel() == 1 ? appended[0] : appended[i];
        if (!isWholeCount(l) || !isWholeCount(c) || !isWholeCount(e)) {
            refuse("entry " + std::to_string(i) + " has lengths " + std::to_string(l) + ", " + std::to_string(c) +
                   ", " + std::to_string(e));
        }
        Entry entry{start, static_cast<long long>(l), static_cast<long long>(c), static_cast<long long>(e)};
        // The ramps reach half - 1 samples beyond an entry's edges, and those samples are taken
        // one period away inside the same entry. A period of at least half keeps the reads within
        // it: for a window of 8 the reach is 3 and the period at least 4.
        if (entry.length - entry.prefix - entry.appended < half) {
            refuse("entry " + std::to_string(i) + " of " + std::to_string(entry.length) +
                   " samples has a periodic part shorter than " + std::to_string(half) + " samples");
        }
        entries[static_cast<std::size_t>(i)] = entry;
        start += entry.length;
    }
}

}  // namespace

void windowWaveform(coder::array<creal_T, 2>& waveform, coder::array<double, 2>& symbolLengths,
                    coder::array<double, 2>& cpLengths, const coder::array<double, 2>& appendedLengths,
                    double windowLength, double idleSamples)
{
    WindowWorkspace work;
    windowWaveform(waveform, symbolLengths, cpLengths, appendedLengths, windowLength, idleSamples, work);
}

void windowWaveform(coder::array<creal_T, 2>& waveform, coder::array<double, 2>& symbolLengths,
                    coder::array<double, 2>& cpLengths, const coder::array<double, 2>& appendedLengths,
                    double windowLength, double idleSamples, WindowWorkspace& work)
{
    if (!(windowLength >= 2.0) || !std::isfinite(windowLength) || std::fmod(windowLength, 2.0) != 0.0) {
        refuse("window length " + std::to_string(windowLength) + " is not an even count of at least 2");
    }
    if (!isWholeCount(idleSamples)) refuse("idle count " + std::to_string(idleSamples) + " is not a count");
    const int m = static_cast<int>(windowLength);
    const int half = m / 2;
    // Ramps run over t = -w .. w, which is grid samples: a window length of 8 gives half 4, w 3
    // and grid 7.
    const int w = half - 1;
    const int grid = m - 1;

    coder::array<double, 2>& appended = work.appended;
    appended = appendedLengths;
    // A single value is spread over the entries before the idle entry is added, since that one
    // takes 0 appended samples of its own.
    if (appended.numel() == 1 && cpLengths.numel() != 1) {
        const double v = appended[0];
        appended.set_size(1, cpLengths.numel());
        for (int i = 0; i < appended.numel(); ++i) appended[i] = v;
    }
    // The idle entry is checked with the others before the caller's lists grow.
    coder::array<double, 2>& lengths = work.lengths;
    coder::array<double, 2>& prefixes = work.prefixes;
    lengths = symbolLengths;
    prefixes = cpLengths;
    if (idleSamples != 0.0) {
        for (coder::array<double, 2>* list : {&lengths, &prefixes, &appended}) {
            const int n = list->numel();
            list->set_size(1, n + 1);
            (*list)[n] = list == &lengths ? idleSamples : 0.0;
        }
    }
    std::vector<Entry>& entries = work.entries;
    entriesOf(lengths, prefixes, appended, half, entries);
    const long long rows = waveform.size(0);
    const long long total = entries.empty() ? 0 : entries.back().start + entries.back().length;
    if (total != rows) {
        refuse("entries of " + std::to_string(total) + " samples for a waveform of " + std::to_string(rows) + " rows");
    }
    symbolLengths = lengths;
    cpLengths = prefixes;
    if (entries.empty()) return;

    std::vector<double>& rise = work.rise;
    std::vector<double>& fall = work.fall;
    rise.resize(static_cast<std::size_t>(grid));
    fall.resize(static_cast<std::size_t>(grid));
    for (int t = -w; t <= w; ++t) {
        rise[static_cast<std::size_t>(t + w)] = rising(t, windowLength);
        fall[static_cast<std::size_t>(t + w)] = falling(t, windowLength);
    }

    // The start and the end of the waveform get a block each, kept apart until the wraps, so 3
    // entries need 4 blocks.
    const std::size_t numBoundaries = entries.size() + 1;
    std::vector<creal_T>& combined = work.combined;
    combined.resize(numBoundaries * static_cast<std::size_t>(grid));
    for (int a = 0; a < waveform.size(1); ++a) {
        creal_T* x = waveform.data() + static_cast<std::size_t>(a) * static_cast<std::size_t>(rows);
        // Blocks are summed into, so the previous antenna's values must go first.
        std::fill(combined.begin(), combined.end(), creal_T{0.0, 0.0});
        // Gather: boundary i gets entry i's leading block and entry i-1's trailing one.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            creal_T* lead = combined.data() + i * static_cast<std::size_t>(grid);
            creal_T* trail = combined.data() + (i + 1) * static_cast<std::size_t>(grid);
            for (int t = -w; t <= w; ++t) {
                const std::size_t g = static_cast<std::size_t>(t + w);
                // Before the entry's start, the sample one period later stands in. With start 0,
                // length 80, prefix 16 and nothing appended the period is 64, so t = -1 reads
                // x[63].
                const creal_T s = x[t < 0 ? e.start + e.length - e.appended - e.prefix + t : e.start + t];
                lead[g].re += rise[g] * s.re;
                lead[g].im += rise[g] * s.im;
                // Past the entry's end, the sample one period earlier is used: in the same example
                // t = 0, the place of sample 80, reads x[16].
                const creal_T u = x[t < 0 ? e.start + e.length + t : e.start + e.prefix + e.appended + t];
                trail[g].re += fall[g] * u.re;
                trail[g].im += fall[g] * u.im;
            }
        }
        // Write back: inner boundaries, start, end, then the two wraps.
        for (std::size_t k = 1; k < entries.size(); ++k) {
            const creal_T* r = combined.data() + k * static_cast<std::size_t>(grid);
            for (int t = -w; t <= w; ++t) x[entries[k].start + t] = r[t + w];
        }
        const creal_T* first = combined.data();
        const creal_T* last = combined.data() + entries.size() * static_cast<std::size_t>(grid);
        // The outer boundaries are assigned first, replacing the old samples; the wraps add to
        // these results, so they must come after.
        for (int t = 0; t <= w; ++t) x[t] = first[t + w];
        for (int t = -w; t <= -1; ++t) x[rows + t] = last[t + w];
        // The last entry's fade-out beyond the end lands on the first samples, and the first
        // entry's fade-in before the start lands on the last ones.
        for (int t = 0; t <= w; ++t) {
            x[t].re += last[t + w].re;
            x[t].im += last[t + w].im;
        }
        for (int t = -w; t <= -1; ++t) {
            x[rows + t].re += first[t + w].re;
            x[rows + t].im += first[t + w].im;
        }
    }
}

}  // namespace ZD::wlan::internal
