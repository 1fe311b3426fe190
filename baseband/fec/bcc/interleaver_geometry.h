// Geometry of the HT/VHT BCC block interleaver: coded bits per subcarrier,
// column count, row count and frequency-rotation step for a bandwidth text.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD::wlan::internal {

// Coded bits per subcarrier per stream from the coded bits of one OFDM symbol per
// stream (per 80 MHz segment in the two-segment bandwidths). Texts that name no
// row take the two-segment row (2c / 468).
double validateInterleaveInputs(double codedBitsPerSymbol, const coder::array<char, 2>& bandwidth);
// Five-character form: only "CBW20", "CBW40" and "CBW80" have rows of their own.
double validateInterleaveInputs(double codedBitsPerSymbol, const char* bandwidth);

// Returns the column count and writes the row count and the rotation step (the
// first rotation column for four streams or fewer, else the second).
double interleaveParameters(double bitsPerSubcarrier, const coder::array<char, 2>& bandwidth, double streams,
                            double& rows, double& rotation);
// Five-character form: only "CBW20" and "CBW40" have rows of their own.
double interleaveParameters(double bitsPerSubcarrier, const char* bandwidth, double streams, double& rows,
                            double& rotation);

}  // namespace ZD::wlan::internal
