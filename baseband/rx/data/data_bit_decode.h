// The decoding steps shared by the Non-HT, HT and VHT data-field recoveries:
// the choice of soft or hard decisions, the weighting of the demapped values
// by the CSI of their subcarrier, BCC decoding over several encoders and LDPC
// decoding of a user's codewords. The HE and EHT recoveries decode through
// the same two, so that every data decoder takes its soft values within one
// bound.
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

// The magnitude no soft value handed to a data decoder exceeds (see
// data_bit_decode.cpp for the reasoning).
extern const float kDecoderSoftValueBound;
// Every value held within +-kDecoderSoftValueBound, in place; NaN stays NaN.
void boundSoftValues(std::span<float> values);

// Decodes every column (one per BCC encoder) at `rate`, drops the last
// `tailBits` decoded bits of each (none left when it has no more) and merges
// the encoders bit by bit: bit k of encoder e becomes bit k nes + e. The hard
// decoder takes the sign of each value (negative: bit 1); the soft one takes
// the values bounded in place (boundSoftValues). The decoder works in `work`.
void decodeBccEncoders(coder::array<float, 2>& encoders, double rate, bool hardDecoder, int tailBits,
                       BccDecodeWork& work, coder::array<signed char, 1>& bits);

// How the LDPC codewords of a data field are decoded: method text, min-sum
// parameter, iteration limit and termination text.
struct LdpcDecodeChoice {
    std::string_view method;
    double minSumParameter = 0.0;
    double maxIterations = 0.0;
    std::string_view termination;
};

// Decodes a data field's soft values (positive favouring 0), first bounded in
// place (boundSoftValues), into its bits with the engine's LDPC codec cache.
void decodeLdpcValues(ZuvevuriruZedudored* instance, std::span<float> values, const coder::array<double, 2>& payload,
                      double rate, double numCodewords, double codewordLength,
                      const coder::array<double, 2>& shortening, const coder::array<double, 2>& punctured,
                      const coder::array<double, 2>& repeated, const LdpcDecodeChoice& choice,
                      coder::array<signed char, 1>& bits);

// decodeLdpcValues with a user's layout and the recovery options' iteration
// limit and termination.
void decodeLdpcField(ZuvevuriruZedudored* instance, std::span<float> values, const LdpcFieldLayout& layout,
                     std::string_view method, double minSumParameter, const trackingRecoveryConfig& options,
                     coder::array<signed char, 1>& bits);

}  // namespace ZD::wlan::internal
