// Where each field of a PPDU lies in its baseband waveform: 1-based inclusive
// sample ranges. A field that may be absent or repeat comes as rows x 2
// (starts, ends); a configuration whose counts are negative or outside their
// tables (a corrupt L-SIG length, for instance) gets no rows at all.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD {
class wlanNonHTConfig;
class HTConfig;
class b_wlanVHTConfig;
class c_wlanVHTConfig;
class VHTConfig;
class wlanHESUConfig;
class b_wlanHEMUConfig;
class wlanHERecoveryConfig;

using FieldRows = coder::array<unsigned int, 2>;
using FieldPair = unsigned int[2];

void wlanFieldIndices(const wlanNonHTConfig& cfg, FieldRows& lltf, FieldRows& lsig, FieldRows& data,
                      FieldPair& lstf);
void wlanFieldIndices(const HTConfig& cfg, FieldRows& lltf, FieldRows& lsig, FieldRows& htsig, FieldRows& htstf,
                      FieldRows& htltf, FieldRows& data, FieldPair& lstf);
void wlanFieldIndices(const b_wlanVHTConfig& cfg, FieldRows& lltf, FieldRows& lsig, FieldRows& vhtsiga,
                      FieldRows& vhtstf, FieldRows& vhtltf, FieldRows& vhtsigb, FieldRows& data, FieldPair& lstf);
void wlanFieldIndices(const c_wlanVHTConfig& cfg, FieldRows& lltf, FieldRows& lsig, FieldRows& vhtsiga,
                      FieldRows& vhtstf, FieldRows& vhtltf, FieldRows& vhtsigb, FieldRows& data, FieldPair& lstf);
void wlanFieldIndices(const wlanHESUConfig& cfg, FieldPair& lstf, FieldPair& lltf, FieldPair& lsig,
                      FieldPair& rlsig, FieldPair& hesiga, FieldPair& hestf, FieldRows& heltf, FieldRows& data,
                      FieldRows& packetExtension);
void wlanFieldIndices(const b_wlanHEMUConfig& cfg, FieldPair& lstf, FieldPair& lltf, FieldPair& lsig,
                      FieldPair& rlsig, FieldPair& hesiga, FieldPair& hesigb, FieldPair& hestf, FieldRows& heltf,
                      FieldRows& data, FieldRows& packetExtension);
void wlanFieldIndices(const wlanHERecoveryConfig& cfg, FieldPair& lstf, FieldPair& lltf, FieldPair& lsig,
                      FieldPair& rlsig, FieldPair& hesiga, FieldRows& hesigb, FieldRows& hestf, FieldRows& heltf,
                      FieldRows& data, FieldRows& packetExtension);

// Baseband sample rate in Hz.
double wlanSampleRate(const wlanNonHTConfig& cfg);
double wlanSampleRate(const HTConfig& cfg);
double wlanSampleRate(const VHTConfig& cfg);
double wlanSampleRate(const wlanHESUConfig& cfg);
double wlanSampleRate(const wlanHERecoveryConfig* cfg);

}  // namespace ZD
