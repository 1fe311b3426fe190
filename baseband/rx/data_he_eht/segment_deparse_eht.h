// The EHT segment deparser: the soft bits of the 80 MHz frequency subblocks of
// an RU or MRU of 1480 tones or more merged back, per symbol and spatial
// stream, into the order the transmit segment parser dealt them from.
#pragma once

#include <span>

#include "baseband/config/parameters/segment_parser_eht.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/tx/data_eht/segment_parse_eht.h"

namespace ZD::wlan::internal {

// The soft bits of one subblock: N_CBPSS,l x N_SYM x N_SS.
struct EhtSubblockSoftBits {
    coder::array<float, 3> f1;
};

// The kernel for subblock l: `in` its nsym * codedBits[l] x nss values, `out`
// (nsym * ncbpss) x nss. Allocates nothing.
void deparseEhtSubblock(std::span<const float> in, int nsym, int ncbpss, int nss, const EhtSubblockLayout& layout,
                        int l, std::span<float> out);

// out: (nsym * T) x nss, T the coded bits of a symbol and stream over all
// subblocks. Refused with std::invalid_argument naming the value: counts that
// are not positive whole numbers, an N_BPSCS of no constellation, RU sizes of
// no subblock composition, a subblock list of another length than the
// composition's, or an entry of another size than its subblock's bits.
void ehtSegmentDeparseBits(const coder::array<EhtSubblockSoftBits, 2>& subblocks, double nsym, double nss,
                           double nbpscs, const coder::array<double, 2>& ruSizes, bool dcm,
                           coder::array<float, 2>& out);

// The same with the segment parser's lists in the caller's `lists`.
void ehtSegmentDeparseBits(const coder::array<EhtSubblockSoftBits, 2>& subblocks, double nsym, double nss,
                           double nbpscs, const coder::array<double, 2>& ruSizes, bool dcm,
                           EhtSegmentParserLists& lists, coder::array<float, 2>& out);

}  // namespace ZD::wlan::internal
