#include "baseband/rx/data/data_bit_decode.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

#include "baseband/config/formats/recovery_config_tracking.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/fec/bcc/bcc_decode.h"
#include "baseband/fec/ldpc/ldpc_ppdu_coding.h"
#include "baseband/rx/demod/constellation_demap.h"

namespace ZD::wlan::internal {

DecisionChoice decisionChoice(const char decision[4])
{
    DecisionChoice choice;
    choice.softValues = isSoftDecision(decision);
    choice.hardDecoder = std::tolower(static_cast<unsigned char>(decision[0] & 0x7f)) == 'h';
    return choice;
}

namespace {

// Every run of `bits` values (Bits of them when Bits is not 0) times its
// subcarrier's CSI, each value first made +-1 from a 0/1 bit when hardBits.
template <int Bits, bool HardBits>
void weightRuns(float* __restrict v, const float* __restrict csi, int bits, int nsd, int nsym, int groups)
{
    const int run = Bits != 0 ? Bits : bits;
    for (int g = 0; g < groups; ++g) {
        const float* c = csi + static_cast<long long>(g) * nsd;
        for (int n = 0; n < nsym; ++n) {
            for (int k = 0; k < nsd; ++k, v += run) {
                const float weight = c[k];
                for (int b = 0; b < run; ++b) v[b] = (HardBits ? 1.0f - 2.0f * v[b] : v[b]) * weight;
            }
        }
    }
}

template <int Bits>
void weightRuns(float* v, const float* csi, int bits, int nsd, int nsym, int groups, bool hardBits)
{
    if (hardBits) {
        weightRuns<Bits, true>(v, csi, bits, nsd, nsym, groups);
    } else {
        weightRuns<Bits, false>(v, csi, bits, nsd, nsym, groups);
    }
}

}  // namespace

void weightByCsi(std::span<float> values, std::span<const float> csi, int nbpscs, int nsd, int nsym, int groups,
                 bool hardBits)
{
    const long long count = static_cast<long long>(nbpscs) * nsd * nsym * groups;
    if (static_cast<long long>(values.size()) < count || static_cast<long long>(csi.size()) < static_cast<long long>(nsd) * groups) {
        throw std::invalid_argument("CSI weighting of " + std::to_string(values.size()) + " values and " +
                                    std::to_string(csi.size()) + " CSI entries for " + std::to_string(count));
    }
    // The bit count of the common constellations is fixed at compile time, so
    // that each subcarrier's run of values is one unrolled block.
    switch (nbpscs) {
    case 1: weightRuns<1>(values.data(), csi.data(), 1, nsd, nsym, groups, hardBits); break;
    case 2: weightRuns<2>(values.data(), csi.data(), 2, nsd, nsym, groups, hardBits); break;
    case 4: weightRuns<4>(values.data(), csi.data(), 4, nsd, nsym, groups, hardBits); break;
    case 6: weightRuns<6>(values.data(), csi.data(), 6, nsd, nsym, groups, hardBits); break;
    case 8: weightRuns<8>(values.data(), csi.data(), 8, nsd, nsym, groups, hardBits); break;
    default: weightRuns<0>(values.data(), csi.data(), nbpscs, nsd, nsym, groups, hardBits); break;
    }
}

void decodeBccEncoders(const coder::array<float, 2>& encoders, double rate, bool hardDecoder, int tailBits,
                       BccDecodeWork& work, coder::array<signed char, 1>& bits)
{
    const int rows = encoders.size(0);
    const int nes = encoders.size(1);
    if (rows == 0 || nes == 0) {
        bits.set_size(0);
        return;
    }
    const float* coded = encoders.data();
    if (hardDecoder) {
        work.hard.resize(static_cast<std::size_t>(encoders.numel()));
        for (int i = 0; i < encoders.numel(); ++i) work.hard[static_cast<std::size_t>(i)] = encoders[i] < 0.0f ? 1.0f : 0.0f;
        coded = work.hard.data();
    }
    const ViterbiMetric metric = hardDecoder ? ViterbiMetric::hard : ViterbiMetric::soft;
    const BccDecodeSetup setup = bccDecodeSetup(rate);
    const int wanted = static_cast<int>(std::round(rows * rate));
    const int kept = std::max(0, wanted - tailBits);
    bits.set_size(kept * nes);
    signed char* out = bits.data();
    if (nes == 1) {
        // The decoder keeps the first decisions of a shorter span: the tail
        // bits are never written.
        bccDecode(metric, {coded, static_cast<std::size_t>(rows)}, setup, work.viterbi,
                  {out, static_cast<std::size_t>(kept)});
        return;
    }
    work.column.resize(static_cast<std::size_t>(wanted));
    const signed char* column = work.column.data();
    for (int e = 0; e < nes; ++e) {
        bccDecode(metric, {coded + static_cast<std::size_t>(e) * rows, static_cast<std::size_t>(rows)}, setup,
                  work.viterbi, work.column);
        for (int k = 0; k < kept; ++k) out[k * nes + e] = column[k];
    }
}

void decodeLdpcField(ZuvevuriruZedudored* instance, std::span<const float> values, const LdpcFieldLayout& layout,
                     std::string_view method, double minSumParameter, const trackingRecoveryConfig& options,
                     coder::array<signed char, 1>& bits)
{
    const std::string_view termination(options.LDPCTermination.data(), options.LDPCTermination.size());
    wlanLDPCDecode(instance->getStackData()->pd->ldpcCodec, values.data(), static_cast<int>(values.size()),
                   layout.payload, layout.rate, layout.numCodewords, layout.codewordLength, layout.shortening,
                   layout.punctured, layout.repeated, method, minSumParameter, options.LDPCMaxIterations,
                   termination, bits);
}

}  // namespace ZD::wlan::internal
