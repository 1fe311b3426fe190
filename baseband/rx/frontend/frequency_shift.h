// Moves a samples x antennas block in frequency: sample n of every column is
// multiplied by exp(j 2 pi shift n / sampleRate). Shifts of exactly a quarter
// or half of the sample rate take the trigonometry-free kernel. The forms with
// firstSample count n from that stream position, so that blocks shifted one
// after the other carry one continuous phase; the others start at n = 0.
#pragma once

#include <cstdint>

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

// Sample rate fixed at 20 MHz.
void frequencyShift(const coder::array<creal32_T, 2>& x, double shift, coder::array<creal32_T, 2>& out);
void frequencyShift(const coder::array<creal32_T, 2>& x, double shift, std::int64_t firstSample,
                    coder::array<creal32_T, 2>& out);
// Single precision.
void frequencyShift(const coder::array<creal32_T, 2>& x, double sampleRate, float shift,
                    coder::array<creal32_T, 2>& out);
void frequencyShift(const coder::array<creal32_T, 2>& x, double sampleRate, float shift, std::int64_t firstSample,
                    coder::array<creal32_T, 2>& out);
// The double-precision form is the transmit road's (it lies below the
// receive road): baseband/tx/road/waveform_conditioning.h.
