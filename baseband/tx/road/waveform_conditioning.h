// The fixed chain that follows the waveform generator: distance delay, prefix
// padding, channel split, IQ imbalance, resampling, carrier offset, power
// scaling and the repair of samples that are not numbers; then the single-
// precision and 16-bit copies.
#pragma once

#include "baseband/tx/road/tx_road_state.h"

// W is conditioned in place, with buffers from `scratch`. `splitFilter` holds the
// cut-off, order and taps of the split filter, redesigned when the cut-off changes.
// Returns true when the last step has found every sample finite and written
// their 16-bit form (as convertToInt16) into `int16`, when given; false when
// neither is known (the samples are then repaired, and `int16` is of no use).
bool conditionWaveform(ZuvevuriruZedudored* inst, const TxParameters& p, double splitCutoff,
                       TxConfigurationSet& splitFilter, ZD::coder::array<creal_T, 2>& W, TxRoadScratch& scratch,
                       ZD::coder::array<cint16_T, 2>* int16 = nullptr);

// Sample n of every column times exp(j 2 pi df n / fs).
void frequencyShift(const ZD::coder::array<creal_T, 2>& x, double fs, double df, ZD::coder::array<creal_T, 2>& y);

// round(32767 x part), halves away from zero, saturated to the 16-bit range.
void convertToInt16(const ZD::coder::array<creal_T, 2>& W, ZD::coder::array<cint16_T, 2>& out);
void convertToSingle(const ZD::coder::array<creal_T, 2>& W, ZD::coder::array<creal32_T, 2>& out);
