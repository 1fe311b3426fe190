// HE-SIG-B symbols before their bits are recovered: demodulation on the
// pre-HE tone plan, the common phase error of every symbol removed from its
// pilots, the two content channels repeated in every 40 MHz of an 80 or
// 160 MHz PPDU folded into extra receive branches, and equalisation with the
// pre-HE channel estimate.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/rx/signalling_he/sig_content_channel_decode.h"

class ZuvevuriruZedudored;

// Data tones X [52 N x S x R] rotated back by the phase measured on the pilots
// P [4 N x S x R] against the estimate Hp and the legacy pilots of
// polarity index 4 + s.
void heCPECorrection(ZD::coder::array<creal32_T, 3>& x, const ZD::coder::array<creal32_T, 3>& pilots,
                     const ZD::coder::array<creal32_T, 3>& pilotEstimate, const ZD::coder::array<char, 2>& bandwidth);
// The reference pilots, phases, expected pilots and corrected symbols of the
// correction, kept by a caller that corrects field after field.
struct HeCPEWork {
    ZD::coder::array<double, 2> reference;
    ZD::coder::array<float, 2> phases;
    ZD::coder::array<creal32_T, 3> expected, corrected;
};
void heCPECorrection(ZD::coder::array<creal32_T, 3>& x, const ZD::coder::array<creal32_T, 3>& pilots,
                     const ZD::coder::array<creal32_T, 3>& pilotEstimate, const ZD::coder::array<char, 2>& bandwidth,
                     HeCPEWork& work);
// "CBW80" and "CBW160" only: X [S x N x R] -> [L x N x G R], Hd likewise,
// L = 104 rows (112 when the rows are not data tones only), G = S / L.
void heSIGBMergeSubchannels(ZD::coder::array<creal32_T, 3>& x, ZD::coder::array<creal32_T, 3>& dataEstimate,
                            const ZD::coder::array<char, 2>& bandwidth);
// The same with the regrouped symbols and the flattened estimate in the
// caller's arrays.
void heSIGBMergeSubchannels(ZD::coder::array<creal32_T, 3>& x, ZD::coder::array<creal32_T, 3>& dataEstimate,
                            const ZD::coder::array<char, 2>& bandwidth, ZD::coder::array<creal32_T, 3>& merged,
                            ZD::coder::array<creal32_T, 3>& flat);

namespace ZD::wlan::internal {

// The front end shared by the common and the user fields: equalised symbols
// [52 or 104 x S x 1] (content channel 1 in rows 0-51) and their CSI.
void heSIGBEqualize(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                    const coder::array<creal32_T, 3>& preHEEstimate, float noiseVar,
                    const coder::array<char, 2>& bandwidth, coder::array<creal32_T, 3>& equalised,
                    coder::array<float, 2>& csi);
// Its intermediate arrays, kept by a caller that equalises again.
struct HeSIGBEqualiseWork {
    coder::array<creal32_T, 3> demodulated, data, pilots, dataEstimate, pilotEstimate, merged, flat;
    coder::array<double, 1> active, bins, dataPositions, pilotPositions;
    HeCPEWork phase;
};
void heSIGBEqualize(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                    const coder::array<creal32_T, 3>& preHEEstimate, float noiseVar,
                    const coder::array<char, 2>& bandwidth, coder::array<creal32_T, 3>& equalised,
                    coder::array<float, 2>& csi, HeSIGBEqualiseWork& work);

// Content channel `channel` (0-based; rows 52 channel .. 52 channel + 51 of
// every symbol column, missing rows read as 0) decoded at the SIG-B rate.
void heSIGBDecodeContentChannel(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols,
                                const coder::array<float, 2>& csi, float noiseVar, double sigbMCS, double sigbDCM,
                                int channel, coder::array<signed char, 1>& bits);
// The same in the caller's work.
void heSIGBDecodeContentChannel(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols,
                                const coder::array<float, 2>& csi, float noiseVar, double sigbMCS, double sigbDCM,
                                int channel, coder::array<signed char, 1>& bits, SIGContentChannelWork& work);

}  // namespace ZD::wlan::internal
