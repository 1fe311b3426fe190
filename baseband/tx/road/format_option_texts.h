// Texts and values the format configurations take for the channel coding and
// the guard interval of a transmission.
#pragma once

#include "baseband/numeric/baseband_enums.h"
#include "baseband/numeric/coder_array.h"

// "BCC" for 0, "LDPC" for any other value; one row, no terminator.
void CodingSchemeEnum2String(CodingSchemeEnum coding, ZD::coder::array<char, 2>& text);

// HT and VHT guard-interval text: "Short" for 400 ns, "Long" for 800 ns, and
// "GI%.1fus" of the value in microseconds (read as unsigned 16 bits) otherwise.
void GIEnum2String(GIEnum gi, ZD::coder::array<char, 2>& text);

// HE and EHT guard interval in microseconds: 0.8 for 400 and 800 ns, 1.6, 3.2,
// and 0 for any other value.
double GIEnum2HEGIValue(GIEnum gi);
