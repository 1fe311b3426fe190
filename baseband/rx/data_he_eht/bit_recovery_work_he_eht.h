// The work arrays of the HE and EHT data-bit recovery, kept between calls by
// the engine's demodulation state: once they have grown to a PPDU's size, a
// recovery of the same size allocates nothing for them. Also the LDPC tone
// mapping of the last RU size and DCM flag, built again only when either
// changes.
#pragma once

#include <limits>
#include <vector>

#include "baseband/config/parameters/segment_parser_eht.h"
#include "baseband/fec/bcc/interleaver_permutation.h"
#include "baseband/fec/ldpc/ldpc_he_parameters.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"
#include "baseband/rx/data/data_recovery_work.h"
#include "baseband/rx/data_he_eht/constellation_demap_he_eht.h"
#include "baseband/rx/data_he_eht/segment_deparse_eht.h"

namespace ZD::wlan::internal {

struct HeEhtBitRecoveryWork {
    coder::array<creal32_T, 4> symbols;  // [rows x N_SYM x N_SS x segments]
    coder::array<float, 4> csi;          // the symbols' CSI, laid out alike
    coder::array<float, 3> softBits;     // [soft bits per stream x N_SS x segments]
    coder::array<float, 2> merged, deparsed;
    coder::array<float, 2> mergedView;  // the soft bits of one segment seen in place (never owns)
    // EHT: the duplicated halves folded into one, a subblock's symbols and
    // every subblock's soft bits.
    coder::array<creal32_T, 3> folded;
    coder::array<creal32_T, 3> subblock;
    coder::array<float, 3> foldedCsi, subblockCsi;
    coder::array<EhtSubblockSoftBits, 2> subblockSoft;
    coder::array<signed char, 1> decoded;
    coder::array<float, 2> bccEncoder;  // the coded bits as the one encoder's column
    BccDecodeWork bcc;
    coder::array<creal32_T, 1> toneColumn;
    coder::array<float, 1> csiColumn;
    std::vector<int> toneRows;  // the tone mapping's positions as 0-based rows
    DcmDemapWorkspace dcm;
    coder::array<double, 1> toneMap;
    double toneMapRUSize = std::numeric_limits<double>::quiet_NaN();
    double toneMapDCM = std::numeric_limits<double>::quiet_NaN();
    // The decoder's method and termination texts.
    coder::array<char, 2> ldpcMethod, ldpcTermination;
    // BCC: the deinterleaved soft bits and the position lists.
    coder::array<float, 3> bccOrdered;
    interleave::InterleaverWorkspace interleaver;
    LdpcCodewordLayout ldpc;
    // EHT: the RU sizes (halved under EHT DUP), their sum as a 1 x 1 row, the
    // subblock composition and the LDPC tone mapping of the RU or subblock.
    coder::array<double, 2> ruSizes, ruTotal;
    EhtSegmentParserLists segmentLists;
    coder::array<double, 1> ehtToneMap;
};

}  // namespace ZD::wlan::internal
