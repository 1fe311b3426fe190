// Where each field of an EHT PPDU lies in its baseband waveform: 1-based
// inclusive sample ranges.
#pragma once

#include "baseband/config/parameters/field_indices.h"

namespace ZD {
class d_wlanEHTMUConfig;
class wlanEHTRecoveryConfig;

// The data and packet-extension fields come as rows x 2 (no rows when absent).
void wlanFieldIndices(const d_wlanEHTMUConfig& cfg, FieldPair& lstf, FieldPair& lltf, FieldPair& lsig,
                      FieldPair& rlsig, FieldPair& usig, FieldPair& ehtsig, FieldPair& ehtstf, FieldPair& ehtltf,
                      FieldRows& data, FieldRows& packetExtension);

// Fields not recovered yet have no rows; an EHT-LTF whose guard interval is
// known but whose configuration is incomplete has one row of zero length.
void wlanFieldIndices(const wlanEHTRecoveryConfig& cfg, FieldPair& lstf, FieldPair& lltf, FieldPair& lsig,
                      FieldPair& rlsig, FieldPair& usig, FieldRows& ehtsig, FieldRows& ehtstf, FieldRows& ehtltf,
                      FieldRows& data, FieldRows& packetExtension);

}  // namespace ZD
