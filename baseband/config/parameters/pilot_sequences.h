// Pilot values (+1 or -1) per pilot subcarrier, OFDM symbol and stream for
// the Non-HT, HT, VHT and HE fields. Symbol n of a field with polarity offset
// z is multiplied by the pilot polarity p[(z + n) mod 127].
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

// What the HE and EHT pilot routines build on the way, kept by a caller that
// asks again: the per-symbol pattern, the 484-tone rows, the polarity and the
// product page.
struct PilotPatternWork {
    coder::array<double, 2> pattern, block, page;
    coder::array<signed char, 1> polarity;
};

// The pilot polarity sequence p0 ... p126.
double pilotPolarity(double index);

void nonHTPilots(const coder::array<char, 2>& cbw, coder::array<double, 2>& pilots);
void nonHTPilots(double numSymbols, double offset, coder::array<double, 2>& pilots);
void nonHTPilots(double numSymbols, double offset, const coder::array<char, 2>& cbw, coder::array<double, 2>& pilots);
void htPilots(double numSymbols, const char* cbw, double numSTS, coder::array<double, 3>& pilots);
void vhtPilots(const coder::array<char, 2>& cbw, double numSTS, coder::array<double, 3>& pilots);
void vhtPilots(const coder::array<double, 1>& symbolIndices, const coder::array<char, 2>& cbw, double numSTS,
               coder::array<double, 3>& pilots);
void hePilots(double ruSize, double numSTS, const coder::array<double, 2>& symbolIndices, double offset,
              coder::array<double, 3>& pilots);
void hePilots(double ruSize, double numSTS, const coder::array<double, 2>& symbolIndices, double offset,
              coder::array<double, 3>& pilots, PilotPatternWork& work);
void ru484Seq(const coder::array<double, 2>& symbolIndices, coder::array<double, 2>& pilots);

}  // namespace ZD::wlan::internal

// Multiplies a pattern by per-symbol polarity values and copies the product
// into every stream page; a single column or value is broadcast.
void binary_expand_op_37(coder::array<double, 3>& out, const coder::array<signed char, 1>& polarity,
                         const coder::array<double, 2>& pattern, double numSTS);
// The same with the product page built in the caller's `page`.
void binary_expand_op_37(coder::array<double, 3>& out, const coder::array<signed char, 1>& polarity,
                         const coder::array<double, 2>& pattern, double numSTS, coder::array<double, 2>& page);
