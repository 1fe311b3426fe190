// Steps shared by the SIG-field recoveries: pilot phase tracking, stacking of
// duplicated 20 MHz subchannels as extra receive branches, BPSK demapping and
// the SIG error vector magnitude.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD {

namespace wlan::internal {

// Per symbol: angle of sum over pilots and antennas of rx conj(H ref).
void c_commonPhaseErrorEstimate(const coder::array<creal32_T, 3>& pilots, const coder::array<creal32_T, 3>& estimate,
                                const coder::array<double, 2>& reference, coder::array<float, 2>& phases);
void d_commonPhaseErrorEstimate(const coder::array<creal32_T, 3>& pilots, const coder::array<creal32_T, 3>& estimate,
                                const coder::array<double, 2>& reference, float phases[2]);
// Tone of symbol s times exp(-i phase(s)).
void commonPhaseErrorCorrect(const coder::array<creal32_T, 3>& symbols, const coder::array<float, 2>& phases,
                             coder::array<creal32_T, 3>& out);
// tones x symbols x antennas -> (tones / n) x symbols x (antennas n), estimate likewise.
void mergeSubchannels(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                      double numSubchannels, coder::array<creal32_T, 3>& mergedSymbols,
                      coder::array<creal32_T, 3>& mergedEstimate);
void b_mergeSubchannels(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                        double numSubchannels, coder::array<creal32_T, 3>& mergedSymbols,
                        coder::array<creal32_T, 3>& mergedEstimate);
void c_mergeSubchannels(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                        double numSubchannels, coder::array<creal32_T, 3>& mergedSymbols,
                        coder::array<creal32_T, 3>& mergedEstimate);
void d_mergeSubchannels(const coder::array<creal32_T, 3>& symbols, const coder::array<creal32_T, 3>& estimate,
                        double numSubchannels, coder::array<creal32_T, 3>& mergedSymbols,
                        coder::array<creal32_T, 3>& mergedEstimate);

// The rows at the 1-based positions, every column and page kept.
void pickRows(const coder::array<creal32_T, 3>& in, const coder::array<double, 1>& positions,
              coder::array<creal32_T, 3>& out);
// Bits first .. first + count - 1 as an unsigned number, least significant first.
double bitField(const signed char* bits, int first, int count);

// True when the four letters are "soft" in any letter case.
bool isSoftDecision(const char* text);
// BPSK values: soft -4 Re / max(v, 1e-10) (positive for bit 0), else hard 1 for Re > 0.
void demapBPSK(const creal32_T* symbols, int count, float noiseVar, bool soft, float* out);

}  // namespace wlan::internal

void wlanConstellationDemap(const coder::array<creal32_T, 1>& symbols, float noiseVar, const char decision[4],
                            coder::array<float, 1>& out);
// QBPSK: rotated by -90 degrees in place first.
void wlanConstellationDemap(coder::array<creal32_T, 3>& symbols, float noiseVar, const char decision[4],
                            coder::array<float, 3>& out);
void b_wlanConstellationDemap(const coder::array<creal32_T, 3>& symbols, float noiseVar, const char* decision,
                              coder::array<float, 3>& out);

}  // namespace ZD

// 20 log10 of the RMS distance to the nearest BPSK point (order 1).
float calculateEVM(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 1>& symbols, double order);
