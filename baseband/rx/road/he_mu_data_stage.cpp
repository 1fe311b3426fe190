#include "baseband/rx/road/he_mu_data_stage.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "baseband/config/tones/ofdm_info_he.h"
#include "baseband/rx/data_he_eht/data_equalise_he_eht.h"
#include "baseband/rx/data_he_eht/ltf_channel_estimate_he_eht.h"
#include "baseband/rx/demod/tracked_demodulate_he_eht.h"
#include "baseband/rx/frontend/rx_accelerators.h"
#include "baseband/rx/road/data_stage_tools.h"
#include "baseband/rx/road/ppdu_end.h"
#include "baseband/rx/road/result_collection.h"
#include "baseband/rx/road/stream_input.h"
#include "baseband/rx/road/user_data_recovery_he_eht.h"
#include "baseband/rx/signalling_he/he_demodulate.h"

namespace {

// Where the HE-LTF and the data field lie in the window read after HE-SIG-B:
// rows (1-based) of the rotated window, and the data field's length.
struct MUFieldRows {
    std::int64_t ltfFirst = 0, ltfLast = 0;
    std::int64_t dataFirst = 0, dataLast = 0;
};

// The HE-LTF and data field of the PPDU's field indices, as rows after
// `origin` (the last sample of HE-SIG-B); false when the signalling does not
// describe one HE-LTF block followed by one data field after HE-SIG-B.
bool muFieldRows(const ExtendedFieldRanges& f, std::int64_t origin, MUFieldRows& rows)
{
    const ZD::FieldRows& ltf = f.ranges[2];
    const ZD::FieldRows& data = f.ranges[3];
    if (ltf.numel() != 2 || data.numel() != 2) return false;
    rows.ltfFirst = static_cast<std::int64_t>(ltf[0]) - origin;
    rows.ltfLast = static_cast<std::int64_t>(ltf[1]) - origin;
    rows.dataFirst = static_cast<std::int64_t>(data[0]) - origin;
    rows.dataLast = static_cast<std::int64_t>(data[1]) - origin;
    return rows.ltfFirst >= 1 && rows.ltfLast >= rows.ltfFirst && rows.dataFirst > rows.ltfLast &&
           rows.dataLast >= rows.dataFirst;
}

// One user on its RU: the HE-LTF estimate into its CSI cell, the tracked and
// equalised data symbols reduced to the data tones, then its data bits into
// MPDUs with their FCS outcome, its EVM, scrambler state and the offsets of
// its pilots. Refusals of the kernels (signalling that does not fit the
// field) come out as std::invalid_argument.
void decodeUser(ReceiveStep& step, const MUFieldRows& rows, const ZD::wlanHERecoveryConfig& g, DecodedUser& user,
                ResidualOffsets& offsets)
{
    RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    const double ru[2] = {g.RUSize, g.RUIndex};
    double rate = 0, cp = 0, subchannels = 0, tones = 0;
    const double fft = ZD::wlanHEOFDMInfo(step.instance, g.ChannelBandwidth, g.GuardInterval, ru, w.active, w.bins,
                                          w.dataPositions, w.pilotPositions, rate, cp, subchannels, tones);
    const std::int64_t symbolLength = static_cast<std::int64_t>(std::round(fft + cp));
    const std::int64_t dataSamples = rows.dataLast - rows.dataFirst + 1;
    if (symbolLength <= 0 || dataSamples % symbolLength != 0) {
        throw std::invalid_argument("HE MU data field of " + std::to_string(dataSamples) + " samples");
    }
    const int n = static_cast<int>(dataSamples / symbolLength);

    copyRows(w.rotated, rows.ltfFirst, rows.ltfLast, w.dataField);
    ZD::wlanHEDemodulate(step.instance, w.dataField, g.ChannelBandwidth, g.GuardInterval, g.HELTFType, ru,
                         w.active, w.bins, w.dataPositions, w.pilotPositions, w.ltfDemodulated);
    user.csi.set_size(1, 1);
    coder::array<creal32_T, 3>& estimate = user.csi[0].f1;
    ZD::heLTFChannelEstimate(step.instance, w.ltfDemodulated, &g, estimate);

    copyRows(w.rotated, rows.dataFirst, rows.dataLast, w.dataField);
    demodulateWithPhaseTracking(step.instance, w.dataField, estimate, n, 0, &g, step.options.trackingConfig,
                                w.channelData, w.phase, w.slope);
    ZD::heEqualizeCombine(w.channelData, estimate, h.noiseVariance, &g, w.heEhtEqualise, w.channel);
    const int rowsPerSymbol = w.channel.size(0), nsym = w.channel.size(1), nss = w.channel.size(2);
    const int nd = w.dataPositions.numel();
    if (nsym != n || w.phase.numel() < n || w.slope.numel() < n) {
        throw std::invalid_argument("HE MU data symbols " + std::to_string(nsym));
    }
    w.equalised3.set_size(nd, n, nss);
    for (int ss = 0; ss < nss; ++ss) {
        for (int s = 0; s < n; ++s) {
            for (int j = 0; j < nd; ++j) {
                const int row = static_cast<int>(w.dataPositions[j]) - 1;
                if (row < 0 || row >= rowsPerSymbol) throw std::invalid_argument("HE MU data tone");
                w.equalised3[j + nd * (s + n * ss)] = w.channel[row + rowsPerSymbol * (s + nsym * ss)];
            }
        }
    }
    w.toneWeights3.set_size(nd, n, nss);
    placeDataToneWeights(w.heEhtEqualise.csi, h.noiseVariance, w.dataPositions, 0, n, w.toneWeights3);

    offsets = recoverUserData(step, g, user, w.equalised3, w.toneWeights3, w.phase, w.slope);
    describeUser(user, g.MCS, g.NumSpaceTimeStreams, w.active);
}

}  // namespace

StageOutcome runHEMUData(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    const ExtendedFieldRanges& f = h.heMUFieldIndices;
    const coder::array<ZD::wlanHERecoveryConfig, 2>& users = h.heMUUserConfigs;
    const int count = users.numel();
    // The window follows the HE-SIG-B symbols the signalling stage read; the
    // field indices must put the HE-STF right after them.
    double sigbSymbols = 0;
    h.heMUConfig.getSIGBLength(sigbSymbols);
    const std::int64_t origin = static_cast<std::int64_t>(f.pairs[4][1]) +
                                static_cast<std::int64_t>(sigbSymbols) * h.symbolLength;
    MUFieldRows rows;
    if (count == 0 || h.userFlags.numel() != count || !(sigbSymbols >= 1) ||
        fieldFirst(f.ranges[1]) != origin + 1 || !muFieldRows(f, origin, rows)) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    const std::int64_t c = h.consumedIndex;
    const std::int64_t pastEnd = dataLookAhead(step);
    if (!demandedWindowReady(h, c + 1, c + inputSamples(step, rows.dataLast) + pastEnd,
                             rowsSpareAtInputEnd(step, pastEnd))) {
        return StageOutcome::NeedInput;
    }
    readRotatedWindow(step, w.rotated);
    if (w.rotated.size(0) < rows.dataLast) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    DecodedPPDU& d = w.decoded;
    d.start(count);
    bool any = false;
    ResidualOffsets offsets;  // of the last decoded user
    try {
        for (int u = 0; u < count; ++u) {
            DecodedUser& user = d.users[static_cast<std::size_t>(u)];
            user.csi.set_size(1, 0);
            if (!h.userFlags[u]) continue;
            decodeUser(step, rows, users[u], user, offsets);
            any = true;
        }
    } catch (const std::invalid_argument&) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    if (!any) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    d.residualCFO = offsets.cfo;
    d.sfo = offsets.sfo;
    return closeDecodedPPDU(step, h.heMUConfig.GuardInterval, f.ranges[2],
                            &RxDecodingPerformanceTimer::set_HEMUPacketDecoded);
}
