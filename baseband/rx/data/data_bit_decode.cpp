#include "baseband/rx/data/data_bit_decode.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

#include "baseband/config/formats/recovery_config_tracking.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/fec/bcc/bcc_decode.h"
#include "baseband/fec/ldpc/ldpc_decoders.h"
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

// Every run of `bits` values times its subcarrier's CSI, each value first
// made +-1 from a 0/1 bit when HardBits. The weights of a stretch of
// subcarriers are spread out once, a value each, and every symbol's stretch is
// then weighted value by value.
template <bool HardBits>
void weightRuns(float* __restrict v, const float* __restrict csi, int bits, int nsd, int nsym, int groups)
{
    constexpr int kStretch = 1024;  // values of spread weights
    float spread[kStretch];
    if (bits > kStretch) {
        for (long long k = 0; k < static_cast<long long>(groups) * nsym * nsd; ++k) {
            const float weight = csi[k % nsd + k / (static_cast<long long>(nsym) * nsd) * nsd];
            for (int b = 0; b < bits; ++b, ++v) *v = (HardBits ? 1.0f - 2.0f * *v : *v) * weight;
        }
        return;
    }
    const int perStretch = kStretch / bits;
    for (int g = 0; g < groups; ++g) {
        const float* c = csi + static_cast<long long>(g) * nsd;
        float* group = v + static_cast<long long>(g) * nsym * nsd * bits;
        for (int first = 0; first < nsd; first += perStretch) {
            const int count = std::min(perStretch, nsd - first);
            const int values = count * bits;
            for (int k = 0; k < count; ++k) std::fill_n(spread + k * bits, bits, c[first + k]);
            for (int n = 0; n < nsym; ++n) {
                float* x = group + (static_cast<long long>(n) * nsd + first) * bits;
                for (int i = 0; i < values; ++i) x[i] = (HardBits ? 1.0f - 2.0f * x[i] : x[i]) * spread[i];
            }
        }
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
    if (nbpscs < 1 || nsd < 1 || nsym < 1 || groups < 1) return;
    if (hardBits) {
        weightRuns<true>(values.data(), csi.data(), nbpscs, nsd, nsym, groups);
    } else {
        weightRuns<false>(values.data(), csi.data(), nbpscs, nsd, nsym, groups);
    }
}

void spreadCsi(std::span<const float> csi, int nbpscs, int nsd, int groups, std::vector<float>& weights)
{
    const long long count = static_cast<long long>(nsd) * groups;
    if (nbpscs < 1 || nsd < 1 || groups < 1 || static_cast<long long>(csi.size()) < count) {
        throw std::invalid_argument("CSI spreading of " + std::to_string(csi.size()) + " CSI entries over " +
                                    std::to_string(nbpscs) + " bits, " + std::to_string(nsd) + " subcarriers and " +
                                    std::to_string(groups) + " groups");
    }
    weights.resize(static_cast<std::size_t>(count * nbpscs));
    for (long long k = 0; k < count; ++k) std::fill_n(weights.begin() + k * nbpscs, nbpscs, csi[static_cast<std::size_t>(k)]);
}

// The bound of the soft values every data decoder takes. The demapper's values
// are log-likelihood ratios weighted by CSI over noise, so they grow without
// limit with the SNR, and so does the wrong-signed value of a wrongly demapped
// bit (a tone near DC or under a spur, whose error the field's one noise figure
// does not describe).
// - Belief propagation (flooding and layered) caps a check's message at
//   +-38.14 = C, and sends it whenever the check's other edges all lie beyond
//   18.02, where single-precision tanh(v/2) is exactly 1. At high SNR every
//   value lies there, so every message is saturated: a check with one wrong
//   edge sends C of the wrong sign to each of its right edges and C of the
//   right sign to the wrong one.
// - The bound lies halfway between C and 2 C: a right value at the bound keeps
//   its sign against one wrong message (1.5 C - C = 0.5 C), and a wrong one is
//   overturned by two agreeing checks (2 C - 1.5 C = 0.5 C), the margin 0.5 C
//   itself beyond 18.02, so the turned value is again certain in the tanh
//   rule. Below C, one wrong bit turns the messages of every right bit it
//   shares a check with, and the errors spread; unbounded, a value of hundreds
//   outweighs every capped message its variable hears.
// - The min-sum methods carry no cap: their messages are magnitudes of the
//   values they receive, so they overturn a wrong value at any scale, bounded
//   or not.
// - The soft Viterbi metric is a squared distance in double precision, whose
//   decisions follow the sum of the values each path agrees with: bounded, no
//   value counts for more than a sure bit, and the path metrics stay far
//   inside the range where its +-1e12 clip acts; the bound is applied before
//   the decoder, so its generic and vector kernels see the same values.
// Values below the bound (every bit near a decision boundary at the
// sensitivity level) pass unchanged.
const float kDecoderSoftValueBound = 1.5f * comm::internal::ldpc::kSaturatedTanhMessage;
static_assert(0.5f * comm::internal::ldpc::kSaturatedTanhMessage > 2.0f * comm::internal::ldpc::kTanhIsOne);

void boundSoftValues(std::span<float> values)
{
    const float b = kDecoderSoftValueBound;
    for (float& v : values) v = v > b ? b : v < -b ? -b : v;
}

void decodeBccEncoders(coder::array<float, 2>& encoders, double rate, bool hardDecoder, int tailBits,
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
    } else {
        boundSoftValues({encoders.data(), static_cast<std::size_t>(encoders.numel())});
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

void decodeLdpcValues(ZuvevuriruZedudored* instance, std::span<float> values, const coder::array<double, 2>& payload,
                      double rate, double numCodewords, double codewordLength,
                      const coder::array<double, 2>& shortening, const coder::array<double, 2>& punctured,
                      const coder::array<double, 2>& repeated, const LdpcDecodeChoice& choice,
                      coder::array<signed char, 1>& bits)
{
    boundSoftValues(values);
    wlanLDPCDecode(instance->getStackData()->pd->ldpcCodec, values.data(), static_cast<int>(values.size()), payload,
                   rate, numCodewords, codewordLength, shortening, punctured, repeated, choice.method,
                   choice.minSumParameter, choice.maxIterations, choice.termination, bits);
}

void decodeLdpcField(ZuvevuriruZedudored* instance, std::span<float> values, const LdpcFieldLayout& layout,
                     std::string_view method, double minSumParameter, const trackingRecoveryConfig& options,
                     coder::array<signed char, 1>& bits)
{
    const std::string_view termination(options.LDPCTermination.data(), options.LDPCTermination.size());
    decodeLdpcValues(instance, values, layout.payload, layout.rate, layout.numCodewords, layout.codewordLength,
                     layout.shortening, layout.punctured, layout.repeated,
                     {method, minSumParameter, options.LDPCMaxIterations, termination}, bits);
}

}  // namespace ZD::wlan::internal
