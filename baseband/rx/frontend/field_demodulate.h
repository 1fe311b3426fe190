// Demodulators of the preamble fields: each knows its field's geometry for
// the bandwidth, demodulates through the OFDM demodulator and removes the
// per-20 MHz carrier rotation of the legacy-derived fields.
#pragma once

#include "baseband/config/formats/config_ht.h"
#include "baseband/config/formats/config_vht.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

class ZuvevuriruZedudored;

namespace ZD {

// The arrays the preamble field demodulators work in; an engine keeps one set
// in its receive stream state, so that a warm demodulation takes nothing from
// the heap.
struct FieldDemodulateWork {
    coder::array<double, 1> tones, pilots;                        // L-LTF tone plan
    coder::array<double, 1> active, bins, binsCopy, data, pilotPositions;  // HT/VHT training geometry
    coder::array<creal32_T, 2> field, flat, scaled;               // the field's whole symbols
    coder::array<creal32_T, 3> symbolBins;                        // SIG symbols' bins
    coder::array<creal_T, 1> rotation;                            // per-subchannel carrier rotation
    coder::array<char, 2> bandwidth;
};

// From the first L-LTF sample (its double guard interval): 52 n x 2 x N_r, or
// 52 n x 1 x N_r when fewer than 2.5 N samples are given; 0 x 0 x N_r for no
// samples or fewer than 1.5 N.
void wlanLLTFDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                        const coder::array<char, 2>& cbw, coder::array<creal32_T, 3>& out);
// N_s x A x B samples read as A B columns: occupied tones x (N_DLTF + N_ELTF)
// x A B, scaled for the channel estimate; 0 x 0 x A when too few samples.
void wlanHTLTFDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& samples,
                         const b_wlanHTConfig& cfg, coder::array<creal32_T, 3>& out);
// Occupied tones x N_VHTLTF x N_r; 0 x 0 x N_r when too few samples.
void wlanVHTLTFDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                          const b_wlanVHTConfig& cfg, coder::array<creal32_T, 3>& out);

namespace wlan::internal {

// Any legacy-geometry symbols: the listed tones of the whole symbols, rotation
// of n subchannels removed.
void legacyOFDMDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                          double fftLength, double cpLength, double numSubchannels, double numTones,
                          const coder::array<double, 1>& toneIndices, coder::array<creal32_T, 3>& out);
// SIG-field symbols, data and pilot tones returned apart, time samples divided
// by the normalisation factor, rotation (N factors) removed from every bin.
void wlanOFDMDemodulate(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples, double fftLength,
                        double cpLength, const coder::array<double, 1>& dataIndices,
                        const coder::array<double, 1>& pilotIndices, const coder::array<creal_T, 1>& rotation,
                        double normalisation, coder::array<creal32_T, 3>& data, coder::array<creal32_T, 3>& pilots);

}  // namespace wlan::internal

// Division of every tone by a rotation factor with the repetition of single
// elements: by the factor at toneIndices[k] (array tones x symbols x antennas,
// in place), and by the factor at the element's own row.
void binary_expand_op_94(coder::array<creal32_T, 3>& values, const coder::array<creal_T, 1>& rotation,
                         const coder::array<double, 1>& toneIndices);
void binary_expand_op_119(coder::array<creal32_T, 3>& values, const coder::array<creal_T, 1>& rotation);

}  // namespace ZD
