// Cyclic shifts per transmit chain or space-time stream, in samples.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

// Per chain, fields before the HT/VHT/HE/EHT training (1 to 8 chains).
void getCyclicShiftVal(double numChains, double bandwidthMHz, coder::array<double, 1>& shifts);
// Per space-time stream, fields after it (1 to 8 streams).
void b_getCyclicShiftVal(double numSTS, double bandwidthMHz, coder::array<double, 1>& shifts);
// Per chain with one configured extra shift (ns) for a ninth chain.
void getCyclicShiftSamples(double bandwidthMHz, double numChains, double extraShift, coder::array<double, 1>& shifts);
// The same on the 4-chain table, the extra shift serving a fifth chain.
void b_getCyclicShiftSamples(double bandwidthMHz, double numChains, double extraShift,
                             coder::array<double, 1>& shifts);

// Upper limits of the counts the routines serve with distinct shifts.
inline constexpr int kMaxShiftedChains = 9;
inline constexpr int kMaxShiftedChainsNarrowTable = 5;

}  // namespace ZD::wlan::internal
