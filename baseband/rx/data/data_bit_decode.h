// The decoding steps shared by the Non-HT, HT and VHT data-field recoveries:
// the choice of soft or hard decisions, the weighting of the demapped values
// by the CSI of their subcarrier, BCC decoding over several encoders and LDPC
// decoding of a user's codewords.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "baseband/numeric/coder_array.h"
#include "baseband/rx/data/data_recovery_work.h"

class ZuvevuriruZedudored;
class trackingRecoveryConfig;

namespace ZD::wlan::internal {

// softValues: the demapper gives log-likelihood ratios (the text is "soft" in
// any letter case), otherwise hard bits. hardDecoder: the first letter is 'h'
// or 'H', which selects the hard-decision Viterbi decoder.
struct DecisionChoice {
    bool softValues = false;
    bool hardDecoder = false;
};
DecisionChoice decisionChoice(const char decision[4]);

// values: nbpscs x nsd x nsym x groups (column-major), csi: nsd x groups.
// Hard bits first become signed values (0 -> +1, 1 -> -1), so that every bit
// keeps its sign and takes the weight of its subcarrier; then every value is
// multiplied by the CSI of its subcarrier and group.
void weightByCsi(std::span<float> values, std::span<const float> csi, int nbpscs, int nsd, int nsym, int groups,
                 bool hardBits);
// The weight of every value of one symbol: nbpscs x nsd x groups, each the CSI
// of its subcarrier and group (csi: nsd x groups), for a deinterleaver that
// weights the soft values as it moves them (the same products as
// weightByCsi's).
void spreadCsi(std::span<const float> csi, int nbpscs, int nsd, int groups, std::vector<float>& weights);

// Decodes every column (one per BCC encoder) at `rate`, drops the last
// `tailBits` decoded bits of each (none left when it has no more) and merges
// the encoders bit by bit: bit k of encoder e becomes bit k nes + e. The hard
// decoder takes the sign of each value (negative: bit 1). The decoder works
// in `work`.
void decodeBccEncoders(const coder::array<float, 2>& encoders, double rate, bool hardDecoder, int tailBits,
                       BccDecodeWork& work, coder::array<signed char, 1>& bits);

// Decodes the user's soft values (positive favouring 0) into the data-field
// bits with the engine's LDPC codec cache.
void decodeLdpcField(ZuvevuriruZedudored* instance, std::span<const float> values, const LdpcFieldLayout& layout,
                     std::string_view method, double minSumParameter, const trackingRecoveryConfig& options,
                     coder::array<signed char, 1>& bits);

}  // namespace ZD::wlan::internal
