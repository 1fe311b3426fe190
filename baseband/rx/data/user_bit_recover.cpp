#include "baseband/rx/data/user_bit_recover.h"

#include <algorithm>

#include "baseband/config/formats/recovery_config_tracking.h"
#include "baseband/config/parameters/ldpc_tone_mapping.h"
#include "baseband/fec/bcc/interleaver_bcc_deinterleave.h"
#include "baseband/rx/data/segment_deparse.h"
#include "baseband/rx/data/stream_deparse.h"
#include "baseband/rx/demod/constellation_demap.h"
#include "baseband/rx/demod/rx_demod_state.h"
#include "baseband/rx/equalise/segment_parse_symbols.h"

namespace ZD::wlan::internal {

namespace {

// Row k of every column becomes row map(k) - 1 of the input.
template <typename T, int N>
void gatherRows(const coder::array<T, N>& in, const coder::array<double, 1>& map, coder::array<T, N>& out)
{
    out = in;
    const int rows = in.size(0);
    const int columns = rows > 0 ? in.numel() / rows : 0;
    for (int c = 0; c < columns; ++c) {
        for (int k = 0; k < rows; ++k) {
            out[k + rows * c] = in[static_cast<int>(map[k]) - 1 + rows * c];
        }
    }
}

}  // namespace

void recoverUserBits(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& eqSym, float noiseVar,
                     const coder::array<float, 2>& csi, const coder::array<char, 2>& bandwidth,
                     const UserRecoveryCoding& coding, const LdpcFieldLayout& ldpcLayout, std::string_view ldpcMethod,
                     double minSumParameter, const trackingRecoveryConfig& options,
                     coder::array<signed char, 1>& decoded)
{
    const int nsd = eqSym.size(0);
    const int nsym = eqSym.size(1);
    const int nss = eqSym.size(2);
    const DecisionChoice choice = decisionChoice(options.DemapperDecision.data());

    UserBitWork& work = rxDemodState(instance).recovery.user;
    coder::array<char, 2>& cbw = work.bandwidth;
    cbw = bandwidth;
    const int segmentCount = completesToSegmentedBandwidth(cbw) ? 2 : 1;
    // One segment is the symbols as they stand, read in place.
    coder::array<creal32_T, 4> inPlace;
    const coder::array<creal32_T, 4>* symbols = &work.symbols;
    if (segmentCount == 1) {
        inPlace.set(const_cast<creal32_T*>(eqSym.data()), nsd, nsym, nss, 1);
        symbols = &inPlace;
    } else {
        segmentParseSymbols(eqSym, segmentCount, work.symbols);
    }
    coder::array<float, 3>& csiColumns = work.csiColumns;
    csiColumns.set_size(nsd, 1, nss);
    std::copy(csi.data(), csi.data() + csi.numel(), csiColumns.data());
    coder::array<float, 4>& csiSegments = work.csiSegments;
    segmentParseSymbols(csiColumns, segmentCount, csiSegments);
    const int nseg = symbols->size(3);
    const int nsdSeg = symbols->size(0);

    if (coding.ldpc && coding.ldpcToneMapped) {
        getToneMappingIndices(bandwidth, work.toneMap);
        gatherRows(*symbols, work.toneMap, work.mappedSymbols);
        symbols = &work.mappedSymbols;
        gatherRows(csiSegments, work.toneMap, work.mappedCsi);
        std::swap(csiSegments, work.mappedCsi);
    }

    coder::array<float, 4>& values = work.values;
    wlanConstellationDemap(instance, *symbols, noiseVar, coding.nbpscs, options.DemapperDecision.data(), values);
    const int nbpscs = static_cast<int>(coding.nbpscs);
    const std::span<const float> csiValues(csiSegments.data(), csiSegments.numel());
    // Soft values of BCC blocks of one symbol's subcarriers take their weights
    // as they are deinterleaved.
    const bool weightedInDeinterleaving = !coding.ldpc && choice.softValues && nbpscs >= 1 && nsdSeg >= 1 &&
                                          coding.ncbps / nss / nseg == static_cast<double>(nbpscs) * nsdSeg;
    if (weightedInDeinterleaving) {
        spreadCsi(csiValues, nbpscs, nsdSeg, nss * nseg, work.bcc.weights);
    } else {
        weightByCsi(std::span<float>(values.data(), values.numel()), csiValues, nbpscs, nsdSeg, nsym, nss * nseg,
                    !choice.softValues);
    }

    coder::array<float, 3> perSegment;
    perSegment.set(values.data(), nbpscs * nsdSeg * nsym, nss, nseg);
    // One stream, one segment and one encoder: the segment and stream
    // deparsers would hand the bits on as they are, so they are read in place.
    const bool asTheyAre = nss == 1 && segmentCount == 1 && static_cast<int>(coding.nes) == 1 &&
                           static_cast<int>(coding.ncbps) >= 1 && nbpscs >= 1 && perSegment.size(0) > 0;
    coder::array<float, 3>& joined = work.joined;
    const coder::array<float, 3>* field = &joined;
    if (coding.ldpc) {
        if (asTheyAre) {
            field = &perSegment;
        } else {
            joined = perSegment;
        }
    } else {
        wlanBCCDeinterleave(work.bcc.deinterleaver, perSegment, coding.ncbps / nss / nseg, bandwidth,
                            weightedInDeinterleaving ? std::span<const float>(work.bcc.weights)
                                                     : std::span<const float>(),
                            joined);
    }
    // One segment leaves the bits as they are.
    if (segmentCount == 2) {
        cbw = bandwidth;
        wlanSegmentDeparseBits(joined, cbw, coding.nes, coding.ncbps, coding.nbpscs);
    }

    coder::array<float, 2> streamColumns;
    streamColumns.set(const_cast<float*>(field->data()), field->size(0), field->size(1));
    coder::array<float, 2>& deparsed = work.encoders;
    if (!asTheyAre) wlanStreamDeparse(streamColumns, coding.nes, coding.ncbps, coding.nbpscs, deparsed);
    coder::array<float, 2>& encoders = asTheyAre ? streamColumns : deparsed;

    if (coding.ldpc) {
        decodeLdpcField(instance, std::span<float>(encoders.data(), encoders.numel()), ldpcLayout, ldpcMethod,
                        minSumParameter, options, decoded);
    } else {
        decodeBccEncoders(encoders, coding.rate, choice.hardDecoder, coding.bccTailBits, work.bcc, decoded);
    }
}

}  // namespace ZD::wlan::internal
