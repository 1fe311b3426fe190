/*
 * Estimates the channel from demodulated HT long training fields by removing the known sequence
 * and the stream mapping. wlanHTLTFChannelEstimate_mod looks up the subcarrier bins and calls
 * htltfEstimate, which has demapColumns fill the data-stream columns and then the extension-stream
 * columns. The HtLtfEstimateWork object carries scratch arrays and the last LTF sequence from step
 * to step, so one object must not serve two estimates at the same time. For one space-time stream
 * with extension streams, separate per-LTF estimates are also put into the cells.
 */
#include "baseband/rx/equalise/ht_ltf_channel_estimate.h"

#include <cstring>

#include "baseband/config/parameters/rate_parameters_he.h"
#include "baseband/config/parameters/training_sequences.h"
#include "baseband/config/tones/ofdm_info_legacy.h"
#include "baseband/rx/equalise/mimo_channel_estimate.h"

namespace ZD::wlan::internal {

namespace {

// Columns first .. first + count - 1 from `symbols` LTFs starting at
// `firstSymbol`, de-mapped with the first rows of P.
void demapColumns(HtLtfEstimateWork& work, const coder::array<creal32_T, 3>& demod,
                  const coder::array<double, 1>& sequence, const coder::array<double, 1>& indices,
                  const coder::array<creal_T, 2>& p, int firstSymbol, int symbols, int firstColumn, int count,
                  coder::array<creal32_T, 3>& estimate)
{
    // Both scratch arrays are formed anew in each call, before demapColumn reads them. Column e of
    // d produces estimate column firstColumn + e; a count of 0 writes no column.
    coder::array<creal_T, 2>& d = work.demapping;
    coder::array<double, 1>& den = work.denominators;
    demappingMatrix(p, symbols, count, d);
    demappingDenominators(sequence, &indices, symbols, den);
    for (int r = 0; r < demod.size(2); ++r) {
        for (int e = 0; e < count; ++e) demapColumn(demod, r, firstSymbol, d, e, den, firstColumn + e, estimate);
    }
}

// The LTF sequence and mapping matrix of the bandwidth and stream counts,
// formed again only when one of them changes; returns N_DLTF.
double ltfSequence(HtLtfEstimateWork& work, const char cbw[5], double numSTS, double numESS, double& numELTF)
{
    // sequenceKept guards the first use, when the other key fields mean nothing yet. The key
    // describes work.sequence and work.mapping, so code that alters those arrays elsewhere must
    // also clear the flag.
    const bool same = work.sequenceKept && std::memcmp(work.sequenceBandwidth, cbw, 5) == 0 &&
                      work.sequenceSTS == numSTS && work.sequenceESS == numESS;
    if (!same) {
        work.dataLTFs = vhtltfSequence(cbw, numSTS, numESS, work.sequence, work.mapping, work.extensionLTFs);
        std::memcpy(work.sequenceBandwidth, cbw, 5);
        work.sequenceSTS = numSTS;
        work.sequenceESS = numESS;
        work.sequenceKept = true;
    }
    numELTF = work.extensionLTFs;
    return work.dataLTFs;
}

}  // namespace

void htltfEstimate(HtLtfEstimateWork& work, const coder::array<creal32_T, 3>& demod, const char* cbw, double numSTS,
                   double numESS, const coder::array<double, 1>& subcarrierIndices,
                   coder::array<creal32_T, 3>& estimate)
{
    // Counts below 1, and NaN, become 0 before any conversion to int.
    const int sts = numSTS >= 1.0 ? static_cast<int>(numSTS) : 0;
    const int ess = numESS >= 1.0 ? static_cast<int>(numESS) : 0;
    coder::array<double, 1>& sequence = work.sequence;
    coder::array<creal_T, 2>& p = work.mapping;
    double eltf = 0.0;
    char text[5];
    // Five characters are read whatever the text holds, so cbw must have at least five.
    for (int i = 0; i < 5; ++i) text[i] = cbw[i];
    const int dltf = static_cast<int>(ltfSequence(work, text, sts, ess, eltf));
    estimate.set_size(subcarrierIndices.size(0), sts + ess, demod.size(2));
    // A single column needs only the first LTF and a 1 x 1 mapping, kept in work.single so that
    // the cached work.mapping is not overwritten.
    if (sts + ess == 1) {
        coder::array<creal_T, 2>& one = work.single;
        mappingMatrix(1, one);
        demapColumns(work, demod, sequence, subcarrierIndices, one, 0, 1, 0, 1, estimate);
        return;
    }
    // Extension LTFs follow the data LTFs in time and their columns follow the data columns. With
    // sts 2, ess 1, dltf 2 and eltf 1, symbols 0 and 1 fill columns 0 and 1, and symbol 2 fills
    // column 2. The second call reuses the scratch arrays, so the first has to be finished.
    demapColumns(work, demod, sequence, subcarrierIndices, p, 0, dltf, 0, sts, estimate);
    demapColumns(work, demod, sequence, subcarrierIndices, p, dltf, static_cast<int>(eltf), sts, ess, estimate);
}

}  // namespace ZD::wlan::internal

void wlanHTLTFChannelEstimate_mod(const coder::array<creal32_T, 3>& demod, const ZD::b_wlanHTConfig& cfg,
                                  coder::array<creal32_T, 3>& estimate, coder::array<ZD::SingleComplexCubeCell, 2>& cells)
{
    // A fresh work object means that no sequence carries over between calls of this form.
    ZD::wlan::internal::HtLtfEstimateWork work;
    wlanHTLTFChannelEstimate_mod(work, demod, cfg, estimate, cells);
}

void wlanHTLTFChannelEstimate_mod(ZD::wlan::internal::HtLtfEstimateWork& work, const coder::array<creal32_T, 3>& demod,
                                  const ZD::b_wlanHTConfig& cfg, coder::array<creal32_T, 3>& estimate,
                                  coder::array<ZD::SingleComplexCubeCell, 2>& cells)
{
    using namespace ZD::wlan::internal;
    // The configured extension streams count only in ESS mode; otherwise the field is ignored.
    const double ess = inESSMode(cfg) ? cfg.NumExtensionStreams : 0.0;
    const int sts = static_cast<int>(cfg.NumSpaceTimeStreams);
    const int columns = sts + static_cast<int>(ess);
    const int nsym = demod.size(1);
    cells.set_size(1, nsym);
    // Empty input skips the tone lookup and gives an estimate of the expected shape, filled with
    // zeros. The cells have been resized by then, but their contents are not set here.
    if (demod.size(0) == 0 || nsym == 0 || demod.size(2) == 0) {
        estimate.set_size(demod.size(0), columns, demod.size(2));
        for (creal32_T& v : estimate) v = {0.0f, 0.0f};
        return;
    }
    coder::array<double, 1>& bins = work.bins;
    double sampleRate, cp, subchannels, tones;
    b_vhtOFDMInfo(cfg.ChannelBandwidth.data(), work.active, bins, work.binsCopy, work.dataPositions,
                  work.pilotPositions, sampleRate, cp, subchannels, tones);
    htltfEstimate(work, demod, cfg.ChannelBandwidth.data(), sts, ess, bins, estimate);
    const int nst = estimate.size(0);
    const int nr = estimate.size(2);
    if (sts == 1 && ess > 0.0) {
        coder::array<double, 1>& sequence = work.sequence;
        coder::array<creal_T, 2>& p = work.mapping;
        double eltf = 0.0;
        // Uses the stream counts and bandwidth htltfEstimate has just used, so the kept sequence
        // serves again and the call mainly fetches eltf.
        ltfSequence(work, cfg.ChannelBandwidth.data(), 1.0, ess, eltf);
        // Cell 0 takes the first estimate column, the space-time stream; the step of nst * columns
        // skips the extension columns of each antenna.
        cells[0].f1.set_size(nst, 1, nr);
        for (int r = 0; r < nr; ++r) {
            for (int k = 0; k < nst; ++k) cells[0].f1[k + nst * r] = estimate[k + nst * columns * r];
        }
        // Symbol 0 is the data LTF, so extension LTF i sits at symbol i and in cell i. The second
        // bound stops the loop when fewer symbols were received than eltf asks for.
        for (int i = 1; i <= static_cast<int>(eltf) && i < nsym; ++i) {
            // Element (0, i - 1) of the mapping matrix; negating the imaginary part gives the
            // conjugate that undoes the mapping below.
            const creal_T pe = p[p.size(0) * (i - 1)];
            const float cr = static_cast<float>(pe.re), ci = static_cast<float>(-pe.im);
            // Every receive antenna's estimate of the extension LTF.
            coder::array<creal32_T, 3>& cell = cells[i].f1;
            cell.set_size(nst, 1, nr);
            for (int r = 0; r < nr; ++r) {
                for (int k = 0; k < nst; ++k) {
                    // The bins are one-based, so bin 1 reads sequence[0].
                    const float l = static_cast<float>(sequence[static_cast<int>(bins[k]) - 1]);
                    const creal32_T q = divideByReal(demod[k + demod.size(0) * (i + nsym * r)], l);
                    cell[k + nst * r] = {q.re * cr - q.im * ci, q.re * ci + q.im * cr};
                }
            }
        }
        return;
    }
    // In all other cases the per-symbol cells shrink to one that holds a copy of the whole
    // estimate.
    cells.set_size(1, 1);
    cells[0].f1 = estimate;
}
