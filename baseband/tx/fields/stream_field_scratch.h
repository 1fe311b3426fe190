// The arrays the VHT-STF, VHT-LTF and VHT-SIG-B builders work in, kept by
// their caller between PPDUs so that a warm builder of the same bandwidth and
// streams allocates nothing of its own. Every array is written whole before
// it is read. The VHT-STF, VHT-LTF and VHT-SIG-B last built are kept with the
// configuration members they come from.
#pragma once

#include "baseband/fec/bcc/interleaver_bcc.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/tx/fields/vht_field_kept.h"

namespace ZD::wlan::internal {

struct StreamFieldScratch {
    coder::array<double, 1> active, bins, binsCopy, dataPositions, pilotPositions;  // the tone layout
    coder::array<double, 1> sequence;        // the training sequence
    coder::array<double, 1> shifts;          // the streams' cyclic shifts (samples)
    coder::array<creal_T, 2> p;              // the mapping matrix
    coder::array<double, 3> pilots;          // the streams' pilot values
    coder::array<creal_T, 1> rotation;       // the subchannels' carrier rotation (times the sequence)
    coder::array<creal_T, 1> symbols;        // one user's or the training symbol's tone values
    coder::array<creal_T, 3> grid;           // the field's symbols on every stream
    coder::array<creal_T, 3> shifted;        // the VHT-STF's symbols after the streams' shifts
    coder::array<signed char, 1> repeated, coded;      // a user's SIG bits before and after coding
    coder::array<signed char, 3> parsed, interleaved;  // the coded bits per segment
    InterleaverPositionCache interleaverPositions;     // where the interleaver takes each bit from
    coder::array<creal_T, 4> points, joined;           // the mapped bits per segment and joined
    coder::array<char, 2> bandwidth;                   // the bandwidth text the segment deparser takes
    coder::array<creal_T, 2> built;                    // a field as it is built
    KeptVHTField keptSTF, keptLTF, keptSIGB;           // the fields last built
};

}  // namespace ZD::wlan::internal
