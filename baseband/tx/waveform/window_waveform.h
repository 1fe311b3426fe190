// Symbol-edge windowing of an assembled PPDU: every boundary between entries
// (OFDM symbols or training blocks) is overlapped with sine-squared ramps of
// `windowLength` - 1 samples, the waveform treated as cyclic.
#pragma once

#include <vector>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD::wlan::internal {

// Windows `waveform` (samples x antennas) in place. The entry lists describe
// the packet; when idleSamples is not 0 it is appended to symbolLengths (and a
// 0 to cpLengths) as the idle entry. appendedLengths has one entry per entry
// or a single value for all. Throws std::invalid_argument, naming the value,
// for an odd, non-positive or non-integer window length, a negative or
// non-integer idle count, lists of unequal lengths, an entry (the idle entry
// included) whose periodic part is shorter than windowLength / 2, or lengths
// that do not add up to the waveform's rows.
void windowWaveform(coder::array<creal_T, 2>& waveform, coder::array<double, 2>& symbolLengths,
                    coder::array<double, 2>& cpLengths, const coder::array<double, 2>& appendedLengths,
                    double windowLength, double idleSamples);

// One entry of the packet: where it starts, its length, prefix and appended samples.
struct WindowEntry {
    long long start;
    long long length;
    long long prefix;
    long long appended;
};

// The window's working lists and ramps, kept by a caller that windows packet
// after packet so that they are not allocated anew for each.
struct WindowWorkspace {
    coder::array<double, 2> lengths, prefixes, appended;
    std::vector<WindowEntry> entries;
    std::vector<double> rise, fall;
    std::vector<creal_T> combined;
};

// The same, in the caller's workspace.
void windowWaveform(coder::array<creal_T, 2>& waveform, coder::array<double, 2>& symbolLengths,
                    coder::array<double, 2>& cpLengths, const coder::array<double, 2>& appendedLengths,
                    double windowLength, double idleSamples, WindowWorkspace& work);

}  // namespace ZD::wlan::internal
