#include "baseband/rx/road/eht_mu_data_stage.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "baseband/config/tones/ofdm_info_eht_config.h"
#include "baseband/rx/data_he_eht/data_equalise_he_eht.h"
#include "baseband/rx/data_he_eht/ltf_channel_estimate_he_eht.h"
#include "baseband/rx/demod/tracked_demodulate_he_eht.h"
#include "baseband/rx/frontend/rx_accelerators.h"
#include "baseband/rx/road/data_stage_tools.h"
#include "baseband/rx/road/result_collection.h"
#include "baseband/rx/road/stream_input.h"
#include "baseband/rx/road/user_data_recovery_he_eht.h"
#include "baseband/rx/signalling_eht/eht_demodulate.h"

namespace {

using ZD::coder::array;

// Whether the user list, the decodable flags and the field indices describe
// a PPDU whose fields the window can hold.
bool usable(const RxStateHolder& h)
{
    const ExtendedFieldRanges& f = h.ehtFieldIndices;
    const int users = h.ehtUserConfigs.numel();
    if (users == 0 || h.userFlags.numel() != users) return false;
    if (f.ranges[0].numel() == 0 || f.ranges[2].numel() == 0 || f.ranges[3].numel() == 0) return false;
    const std::int64_t sigLast = fieldLast(f.ranges[0]);
    return fieldFirst(f.ranges[2]) > sigLast && fieldLast(f.ranges[2]) >= fieldFirst(f.ranges[2]) &&
           fieldFirst(f.ranges[3]) > fieldLast(f.ranges[2]) && fieldLast(f.ranges[3]) >= fieldFirst(f.ranges[3]);
}

// One user decoded from the PPDU's EHT-LTF rows (w.ltfField) and data rows
// (w.dataField); returns the offsets its pilots give.
ResidualOffsets decodeUser(ReceiveStep& step, const ZD::wlanEHTRecoveryConfig& g, DecodedUser& user)
{
    RxRoadWork& w = step.work;
    array<creal32_T, 3>& demodulated = w.demodulatedTones;
    array<creal32_T, 3>& equalised = w.equalisedTones;
    const RxStateHolder& h = step.holder;
    const ZD::FieldRows& data = h.ehtFieldIndices.ranges[3];
    double rate = 0, cp = 0, subchannels = 0, tones = 0;
    const double fft = ZD::wlanEHTOFDMInfo(step.instance, &g, w.active, w.bins, w.dataPositions, w.pilotPositions,
                                           rate, cp, subchannels, tones);
    ZD::wlanEHTDemodulate(step.instance, w.ltfField, &g, w.active, w.bins, w.dataPositions, w.pilotPositions,
                          w.ltfDemodulated);
    user.csi.set_size(1, 1);
    const array<creal32_T, 3>& estimate = user.csi[0].f1;
    ZD::wlanEHTLTFChannelEstimate_mod(step.instance, w.ltfDemodulated, &g, user.csi[0].f1);

    const int n = static_cast<int>(
        std::round(static_cast<double>(fieldLast(data) - fieldFirst(data) + 1) / (fft + cp)));
    // The equaliser takes the noise the data field's own pilots show, at the
    // data field's numerology, like the single-user stage.
    const float noise = ehtTrackingOFDMDemodulate(step.instance, w.dataField, estimate, n, g,
                                                  step.options.trackingConfig, demodulated, w.phase, w.slope);
    ZD::wlanEHTEqualize(demodulated, estimate, noise, &g, w.heEhtEqualise, equalised);
    const int nd = w.dataPositions.numel();
    const int rows = equalised.size(0), nsym = equalised.size(1), nss = equalised.size(2);
    if (nsym != n || rows != w.active.numel() || w.phase.numel() < n || w.slope.numel() < n) {
        throw std::invalid_argument("EHT MU data field of " + std::to_string(rows) + " tones and " +
                                    std::to_string(nsym) + " symbols, " + std::to_string(w.active.numel()) +
                                    " and " + std::to_string(n) + " expected");
    }
    w.equalised3.set_size(nd, n, nss);
    for (int k = 0; k < n * nss; ++k) {
        for (int j = 0; j < nd; ++j) {
            w.equalised3[j + nd * k] = equalised[static_cast<int>(w.dataPositions[j]) - 1 + rows * k];
        }
    }
    w.toneWeights3.set_size(nd, n, nss);
    placeDataToneWeights(w.heEhtEqualise.csi, noise, w.dataPositions, 0, n, w.toneWeights3);
    const ResidualOffsets offsets = recoverUserData(step, g, user, w.equalised3, w.toneWeights3, w.phase, w.slope);
    describeUser(user, g.MCS, g.NumSpaceTimeStreams, w.active);
    return offsets;
}

}  // namespace

StageOutcome runEHTMUData(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    if (!usable(h)) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    const ExtendedFieldRanges& f = h.ehtFieldIndices;
    // The EHT-SIG stage consumed the samples up to the end of EHT-SIG.
    const std::int64_t origin = fieldLast(f.ranges[0]);
    const std::int64_t c = h.consumedIndex;
    const std::int64_t pastEnd = dataLookAhead(step);
    if (!demandedWindowReady(h, c + 1, c + inputSamples(step, fieldLast(f.ranges[3]) - origin) + pastEnd,
                             rowsSpareAtInputEnd(step, pastEnd))) {
        return StageOutcome::NeedInput;
    }
    readRotatedWindow(step, w.rotated);
    if (w.rotated.size(0) < fieldLast(f.ranges[3]) - origin) {
        // A window short of the data field: nothing of it is read.
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    copyRows(w.rotated, fieldFirst(f.ranges[2]) - origin, fieldLast(f.ranges[2]) - origin, w.ltfField);
    copyRows(w.rotated, fieldFirst(f.ranges[3]) - origin, w.rotated.size(0), w.dataField);

    const int users = h.ehtUserConfigs.numel();
    DecodedPPDU& d = w.decoded;
    d.start(users);
    ResidualOffsets offsets;
    int decoded = 0;
    for (int u = 0; u < users; ++u) {
        DecodedUser& user = d.users[static_cast<std::size_t>(u)];
        // A user that is not decoded keeps an empty entry, without CSI.
        user.csi.set_size(1, 0);
        if (!h.userFlags[u]) continue;
        try {
            offsets = decodeUser(step, h.ehtUserConfigs[u], user);
            ++decoded;
        } catch (const std::invalid_argument&) {
            // Signalling that does not fit the received field: this user only.
            user.clear();
            user.csi.set_size(1, 0);
        }
    }
    if (decoded == 0) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    // The offsets of the last user decoded.
    d.residualCFO = offsets.cfo;
    d.sfo = offsets.sfo;
    return closeDecodedPPDU(step, h.ehtConfig.GuardInterval, f.ranges[2],
                            &RxDecodingPerformanceTimer::set_EHTMUPacketDecoded);
}
