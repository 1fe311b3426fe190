// Allocation information of an EHT PPDU: the RUs (and multiple RUs) of the
// allocation with their users, the punctured 20 MHz subchannels and the
// per-subchannel user counts that EHT-SIG signals.
#pragma once

#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/coder_array.h"

class ZuvevuriruZedudored;

namespace ZD {

// What an EHT configuration keeps of the allocation it was built from.
struct EhtAllocationSummary {
    double NumUsers{};
    double NumRUs{};
    coder::array<cell_wrap_7, 2> RUIndices;
    coder::array<cell_wrap_7, 2> RUSizes;
    coder::array<double, 2> NumUsersPerRU;
    coder::array<bool, 2> PuncturedSubchannels;
    coder::array<double, 2> NumUsersPerSubchannel;
    coder::array<double, 2> AllocationSubfields;  // empty for a whole-band allocation
    // The subfields with every subchannel under an RU part of 242 tones or
    // more written as the zero-user code of its size (index forms only).
    coder::array<double, 2> ZeroUserAllocationIndices;
    coder::array<cell_wrap_7, 2> UserNumbersPerSubchannel;
    coder::array<double, 2> AllocationIndex;
    coder::array<char, 2> ChannelBandwidth;
    bool CommonSubblockAllocation{};
};

namespace wlan::internal {

// One RU spanning the whole channel, or the multiple RU that remains when the
// punctured-channel value removes subchannels. Only the exact texts "CBW20",
// "CBW40", "CBW80" and "CBW160" select those widths; every other text uses the
// 320 MHz rows. A punctured-channel value without a row takes the last row of
// its bandwidth (transmit side; the receiver rejects such values before it
// gets here). Returns the number of users; a missing user count (negative
// or not finite) builds no RU and returns -1.
double b_ehtAllocationInfo(ZuvevuriruZedudored* engine, const coder::array<char, 2>& bandwidth, double numUsers,
                           double puncturedChannel, bool dupMode, EhtAllocationSummary& info);
double c_ehtAllocationInfo(ZuvevuriruZedudored* engine, const coder::array<char, 2>& bandwidth,
                           double puncturedChannel, bool dupMode, EhtAllocationSummary& info);
double d_ehtAllocationInfo(ZuvevuriruZedudored* engine, const coder::array<char, 2>& bandwidth,
                           double puncturedChannel, EhtAllocationSummary& info);

// Number of punctured-channel rows of a bandwidth text (1 at 20 and 40 MHz,
// 5 at 80, 13 at 160, 25 at 320).
int ehtPuncturingRowCount(const coder::array<char, 2>& bandwidth);

}  // namespace wlan::internal
}  // namespace ZD
