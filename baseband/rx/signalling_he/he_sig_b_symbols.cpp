#include "baseband/rx/signalling_he/he_sig_b_symbols.h"

#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/pilot_sequences.h"
#include "baseband/config/parameters/sigb_coding_he.h"
#include "baseband/config/tones/ofdm_info_he.h"
#include "baseband/rx/demod/common_phase_error.h"
#include "baseband/rx/signalling/sig_symbol_tools.h"
#include "baseband/rx/signalling_eht/eht_demodulate.h"
#include "baseband/rx/signalling_he/pre_he_estimate.h"
#include "baseband/rx/signalling_he/sig_content_channel_decode.h"

using ZD::coder::array;

void heCPECorrection(array<creal32_T, 3>& x, const array<creal32_T, 3>& pilots,
                     const array<creal32_T, 3>& pilotEstimate, const array<char, 2>& bandwidth)
{
    HeCPEWork work;
    heCPECorrection(x, pilots, pilotEstimate, bandwidth, work);
}

void heCPECorrection(array<creal32_T, 3>& x, const array<creal32_T, 3>& pilots,
                     const array<creal32_T, 3>& pilotEstimate, const array<char, 2>& bandwidth, HeCPEWork& work)
{
    using namespace ZD::wlan::internal;
    nonHTPilots(pilots.size(1), 4.0, bandwidth, work.reference);
    c_commonPhaseErrorEstimate(pilots, pilotEstimate, work.reference, work.phases, work.expected);
    commonPhaseErrorCorrect(x, work.phases, work.corrected);
    x = work.corrected;
}

void heSIGBMergeSubchannels(array<creal32_T, 3>& x, array<creal32_T, 3>& dataEstimate, const array<char, 2>& bandwidth)
{
    array<creal32_T, 3> merged, flat;
    heSIGBMergeSubchannels(x, dataEstimate, bandwidth, merged, flat);
}

void heSIGBMergeSubchannels(array<creal32_T, 3>& x, array<creal32_T, 3>& dataEstimate, const array<char, 2>& bandwidth,
                            array<creal32_T, 3>& merged, array<creal32_T, 3>& flat)
{
    if (!ZD::config::equals(bandwidth, "CBW80") && !ZD::config::equals(bandwidth, "CBW160")) return;
    const int rows = x.size(0);
    const int groupLength = (rows == 52 || rows == 104 || rows == 208 || rows == 416) ? 104 : 112;
    const int groups = rows / groupLength;
    auto regroup = [groups, groupLength](const array<creal32_T, 3>& in, array<creal32_T, 3>& out) {
        const int cols = in.size(1), pages = in.size(2), inRows = in.size(0);
        out.set_size(groupLength, cols, groups * pages);
        for (int r = 0; r < pages; ++r) {
            for (int g = 0; g < groups; ++g) {
                for (int c = 0; c < cols; ++c) {
                    for (int i = 0; i < groupLength; ++i) {
                        out[i + groupLength * (c + cols * (g + groups * r))] =
                            in[g * groupLength + i + inRows * (c + cols * r)];
                    }
                }
            }
        }
    };
    regroup(x, merged);
    x = merged;
    // The estimate's streams and antennas both become branches (one column).
    flat.set_size(dataEstimate.size(0), 1, dataEstimate.size(1) * dataEstimate.size(2));
    for (int s = 0; s < dataEstimate.size(1); ++s) {
        for (int r = 0; r < dataEstimate.size(2); ++r) {
            for (int i = 0; i < dataEstimate.size(0); ++i) {
                flat[i + dataEstimate.size(0) * (r + dataEstimate.size(2) * s)] =
                    dataEstimate[i + dataEstimate.size(0) * (s + dataEstimate.size(1) * r)];
            }
        }
    }
    regroup(flat, dataEstimate);
}

namespace ZD::wlan::internal {

void heSIGBEqualize(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                    const coder::array<creal32_T, 3>& preHEEstimate, float noiseVar,
                    const coder::array<char, 2>& bandwidth, coder::array<creal32_T, 3>& equalised,
                    coder::array<float, 2>& csi)
{
    HeSIGBEqualiseWork work;
    heSIGBEqualize(instance, samples, preHEEstimate, noiseVar, bandwidth, equalised, csi, work);
}

void heSIGBEqualize(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                    const coder::array<creal32_T, 3>& preHEEstimate, float noiseVar,
                    const coder::array<char, 2>& bandwidth, coder::array<creal32_T, 3>& equalised,
                    coder::array<float, 2>& csi, HeSIGBEqualiseWork& work)
{
    coder::array<creal32_T, 3>& demodulated = work.demodulated;
    coder::array<double, 1>& dataPositions = work.dataPositions;
    coder::array<double, 1>& pilotPositions = work.pilotPositions;
    double fs = 0.0, cp = 0.0, n = 0.0, tones = 0.0;
    const double fft = wlanHEOFDMInfo(instance, bandwidth, work.active, work.bins, dataPositions, pilotPositions, fs,
                                      cp, n, tones);
    preHEFieldDemodulate(instance, samples, fft, cp, n, tones, work.bins, demodulated);
    if (preHEEstimate.size(0) != demodulated.size(0) || preHEEstimate.size(2) != demodulated.size(2) ||
        demodulated.size(0) != static_cast<int>(tones)) {
        // An estimate of another tone plan cannot equalise these symbols.
        equalised.set_size(0, demodulated.size(1), 1);
        csi.set_size(0, 1);
        return;
    }
    coder::array<creal32_T, 3>& data = work.data;
    coder::array<creal32_T, 3>& pilots = work.pilots;
    coder::array<creal32_T, 3>& dataEstimate = work.dataEstimate;
    coder::array<creal32_T, 3>& pilotEstimate = work.pilotEstimate;
    pickRows(demodulated, dataPositions, data);
    pickRows(demodulated, pilotPositions, pilots);
    pickRows(preHEEstimate, pilotPositions, pilotEstimate);
    heCPECorrection(data, pilots, pilotEstimate, bandwidth, work.phase);
    pickRows(preHEEstimate, dataPositions, dataEstimate);
    heSIGBMergeSubchannels(data, dataEstimate, bandwidth, work.merged, work.flat);
    preHESymbolEqualize(data, dataEstimate, noiseVar, equalised, csi);
}

void heSIGBDecodeContentChannel(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols,
                                const coder::array<float, 2>& csi, float noiseVar, double sigbMCS, double sigbDCM,
                                int channel, coder::array<signed char, 1>& bits)
{
    SIGContentChannelWork work;
    heSIGBDecodeContentChannel(instance, symbols, csi, noiseVar, sigbMCS, sigbDCM, channel, bits, work);
}

void heSIGBDecodeContentChannel(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 3>& symbols,
                                const coder::array<float, 2>& csi, float noiseVar, double sigbMCS, double sigbDCM,
                                int channel, coder::array<signed char, 1>& bits, SIGContentChannelWork& work)
{
    double nbpscs, ncbps, nsd, ndbps, nss;
    const double rate = b_heSIGBRateTable(sigbMCS, sigbDCM, nbpscs, ncbps, nsd, ndbps, nss);
    const int rows = symbols.size(0), columns = symbols.size(1) * symbols.size(2);
    coder::array<creal32_T, 2>& block = work.block;
    coder::array<float, 2>& weights = work.weights;
    block.set_size(52, columns);
    weights.set_size(52, 1);
    for (int k = 0; k < 52; ++k) {
        const int row = 52 * channel + k;
        for (int s = 0; s < columns; ++s) block[k + 52 * s] = row < rows ? symbols[row + rows * s] : creal32_T{};
        weights[k] = row < csi.size(0) ? csi[row] : 0.0f;
    }
    heSIGBDecode(instance, block, weights, noiseVar, rate, nbpscs, ncbps, sigbMCS, sigbDCM, bits, work);
}

}  // namespace ZD::wlan::internal
