// The fixed chain that follows the waveform generator: distance delay, prefix
// padding, channel split, IQ imbalance, resampling, carrier offset, power
// scaling and the repair of samples that are not numbers; then the single-
// precision and 16-bit copies.
#pragma once

#include <cstddef>

#include "baseband/tx/road/tx_road_state.h"

// W is conditioned in place, with buffers from `scratch`. `splitFilter` holds the
// cut-off, order and taps of the split filter, redesigned when the cut-off changes.
// Returns true when the last step has found every sample finite and written
// their 16-bit form (as convertToInt16) into `int16`, when given; false when
// neither is known (the samples are then repaired, and `int16` is of no use).
// When `peakLeft` is given and the power is normalised to the peak, the chain
// stops before the division: W is left undivided, its peak goes to
// `peakLeft`, and the caller finishes the chain with divideByPeak (into a
// buffer of its own), then, when that finds a quotient not finite,
// repairNotANumber and requireFiniteSamples on the quotients.
bool conditionWaveform(ZuvevuriruZedudored* inst, const TxParameters& p, double splitCutoff,
                       TxConfigurationSet& splitFilter, ZD::coder::array<creal_T, 2>& W, TxRoadScratch& scratch,
                       ZD::coder::array<cint16_T, 2>* int16 = nullptr, double* peakLeft = nullptr);

// quotients[i] = samples[i] / peak, part by part (IEEE division; the two may be
// the same buffer), with the 16-bit form of the quotients (as convertToInt16)
// into `int16` when given. Returns whether every quotient is finite; when one
// is not, `int16` is of no use.
bool divideByPeak(const creal_T* samples, creal_T* quotients, std::ptrdiff_t n, double peak, cint16_T* int16);

// A sample with a part that is not a number takes the sample before it;
// what is left (a leading run) becomes 0.
void repairNotANumber(creal_T* w, std::ptrdiff_t n);

// Throws std::invalid_argument naming the first sample with a part that is not finite.
void requireFiniteSamples(const creal_T* w, std::ptrdiff_t n);

// Sample n of every column times exp(j 2 pi df n / fs).
void frequencyShift(const ZD::coder::array<creal_T, 2>& x, double fs, double df, ZD::coder::array<creal_T, 2>& y);

// round(32767 x part), halves away from zero, saturated to the 16-bit range.
void convertToInt16(const ZD::coder::array<creal_T, 2>& W, ZD::coder::array<cint16_T, 2>& out);
void convertToInt16(const creal_T* w, cint16_T* out, std::ptrdiff_t n);
void convertToSingle(const ZD::coder::array<creal_T, 2>& W, ZD::coder::array<creal32_T, 2>& out);
void convertToSingle(const creal_T* w, creal32_T* out, std::ptrdiff_t n);
