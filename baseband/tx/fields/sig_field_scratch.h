// The arrays the L-SIG, HT-SIG and VHT-SIG-A builders work in, kept by their
// caller between PPDUs so that a warm builder of the same bandwidth and
// chains allocates nothing. Every array is written whole before it is read.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/fields/l_sig_kept.h"
#include "baseband/tx/fields/sig_field_kept.h"

namespace ZD::wlan::internal {

struct SigFieldScratch {
    coder::array<double, 1> shifts;          // the chains' cyclic shifts (samples)
    coder::array<creal_T, 1> symbol;         // one symbol on the FFT grid
    coder::array<creal_T, 1> rotation;       // the subchannels' carrier rotation
    coder::array<bool, 2> inactive;          // the subchannel mask
    coder::array<creal_T, 3> copies;         // the rotated symbol on every chain
    coder::array<creal_T, 3> grid, shifted;  // the field's symbols before and after the shifts
    coder::array<signed char, 1> covered;    // the bits under the CRC
    coder::array<double, 2> padBits, psduLength;  // the users' figures a VHT SIG builder validates
    KeptLegacySig lSig;                            // the last L-SIG made, with its inputs
    KeptSigField htSig;                            // the last HT-SIG built, with its inputs
    KeptSigField vhtSigA;                          // the last VHT-SIG-A built, with its inputs
};

}  // namespace ZD::wlan::internal
