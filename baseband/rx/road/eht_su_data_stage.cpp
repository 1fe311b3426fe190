#include "baseband/rx/road/eht_su_data_stage.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "baseband/config/parameters/ltf_symbol_counts.h"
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

using ZD::wlan::type::EHTPPDUType;

// Row 0 of an n x 2 field table: its first and last sample (1-based).
std::int64_t fieldFirst(const ZD::FieldRows& rows) { return rows[0]; }

// Symbols of the data field.
int dataSymbols(const ZD::FieldRows& data, double symbolLength)
{
    return static_cast<int>(
        std::round(static_cast<double>(fieldLast(data) - fieldFirst(data) + 1) / symbolLength));
}

// The rows of the rotated window that the EHT-LTF and the tracked data
// field (none in a sounding NDP) read.
WindowRows rowsRead(const ExtendedFieldRanges& f, std::int64_t origin, double symbolLength)
{
    const ZD::FieldRows& ltf = f.ranges[2];
    const ZD::FieldRows& data = f.ranges[3];
    std::int64_t end = fieldLast(ltf) - origin;
    if (data.numel() > 0) {
        end = std::max(end, trackedRowsEnd(fieldFirst(data) - origin, dataSymbols(data, symbolLength),
                                           static_cast<std::int64_t>(symbolLength)));
    }
    return {fieldFirst(ltf) - origin - 1, end};
}

// The first sample (0-based) of every EHT-LTF symbol, and the extra EHT-LTF
// symbols beyond those the space-time streams need.
void describeLTF(const ZD::wlanEHTRecoveryConfig& cfg, const ZD::FieldRows& ltf, DecodedPPDU& d)
{
    const int symbols = static_cast<int>(std::max(1.0, cfg.NumEHTLTFSymbols));
    const std::int64_t first = fieldFirst(ltf) - 1;
    const std::int64_t step = static_cast<std::int64_t>(
        std::round(static_cast<double>(fieldLast(ltf) - fieldFirst(ltf) + 1) / symbols));
    d.fieldIndices.set_size(1, symbols);
    for (int k = 0; k < symbols; ++k) d.fieldIndices[k] = static_cast<std::uint32_t>(first + k * step);
    const double extra = cfg.NumEHTLTFSymbols - ZD::wlan::internal::numVHTLTFSymbols(cfg.NumSpaceTimeStreams);
    d.numESS = static_cast<unsigned char>(std::max(0.0, extra));
}

// The EHT-LTF estimate into the user's single CSI cell; `origin` is the
// sample (1-based) before the window's first row.
void estimateChannel(ReceiveStep& step, std::int64_t origin, double fft, double cp, double tones, DecodedUser& user)
{
    const RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    const ZD::wlanEHTRecoveryConfig& cfg = h.ehtConfig;
    const ZD::FieldRows& ltf = h.ehtFieldIndices.ranges[2];
    const coder::array<creal32_T, 2>& field =
        rowsOf(w.rotated, fieldFirst(ltf) - origin, fieldLast(ltf) - origin, w.dataView, w.dataField);
    ZD::wlan::internal::ehtLTFDemodulate(step.instance, field, cfg.EHTLTFType, fft, cp, tones, w.bins,
                                         w.ltfDemodulated);
    user.csi.set_size(1, 1);
    ZD::wlanEHTLTFChannelEstimate_mod(step.instance, w.ltfDemodulated, &cfg, user.csi[0].f1);
}

// The data field demodulated with pilot tracking, equalised, and its data
// tones placed in w.equalised3 [data tones x symbols x streams].
void equaliseData(ReceiveStep& step, std::int64_t origin, double symbolLength, const DecodedUser& user)
{
    const RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    const ZD::wlanEHTRecoveryConfig& cfg = h.ehtConfig;
    const ZD::FieldRows& data = h.ehtFieldIndices.ranges[3];
    const int n = dataSymbols(data, symbolLength);
    const coder::array<creal32_T, 2>& field =
        rowsOf(w.rotated, fieldFirst(data) - origin, w.rotated.size(0), w.dataView, w.dataField);
    const coder::array<creal32_T, 3>& estimate = user.csi[0].f1;
    coder::array<creal32_T, 3>& demodulated = w.demodulatedTones;
    coder::array<creal32_T, 3>& equalised = w.equalisedTones;
    const float noise = ehtTrackingOFDMDemodulate(step.instance, field, estimate, n, cfg,
                                                  step.options.trackingConfig, demodulated, w.phase, w.slope);
    ZD::wlanEHTEqualize(demodulated, estimate, noise, &cfg, w.heEhtEqualise, equalised);
    const int nd = w.dataPositions.numel();
    const int rows = equalised.size(0), nsym = equalised.size(1), nss = equalised.size(2);
    if (nsym != n || w.phase.numel() < n || w.slope.numel() < n) {
        throw std::invalid_argument("EHT data field symbols");
    }
    w.equalised3.set_size(nd, n, nss);
    for (int k = 0; k < n * nss; ++k) {
        for (int j = 0; j < nd; ++j) {
            w.equalised3[j + nd * k] = equalised[static_cast<int>(w.dataPositions[j]) - 1 + rows * k];
        }
    }
    w.toneWeights3.set_size(nd, n, nss);
    placeDataToneWeights(w.heEhtEqualise.csi, noise, w.dataPositions, 0, n, w.toneWeights3);
}

}  // namespace

StageOutcome runEHTSUData(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    const ZD::wlanEHTRecoveryConfig& cfg = h.ehtConfig;
    const ExtendedFieldRanges& f = h.ehtFieldIndices;
    const bool hasData = cfg.get_PPDUType() != EHTPPDUType::NDP;
    if (f.ranges[0].numel() == 0 || f.ranges[2].numel() == 0 || (hasData && f.ranges[3].numel() == 0)) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    // The EHT-SIG stage consumed the samples up to the end of EHT-SIG.
    const std::int64_t origin = fieldLast(f.ranges[0]);
    const std::int64_t last = hasData ? fieldLast(f.ranges[3]) : fieldLast(f.ranges[2]);
    const std::int64_t c = h.consumedIndex;
    const std::int64_t pastEnd = dataLookAhead(step);
    if (!demandedWindowReady(h, c + 1, c + inputSamples(step, last - origin) + pastEnd,
                             rowsSpareAtInputEnd(step, pastEnd))) {
        return StageOutcome::NeedInput;
    }
    double rate = 0, cp = 0, subchannels = 0, tones = 0;
    const double fft = ZD::wlanEHTOFDMInfo(step.instance, &cfg, w.active, w.bins, w.dataPositions, w.pilotPositions,
                                           rate, cp, subchannels, tones);
    readRotatedWindow(step, w.rotated, rowsRead(f, origin, fft + cp));
    DecodedPPDU& d = w.decoded;
    d.start(1);
    DecodedUser& user = d.users[0];
    try {
        estimateChannel(step, origin, fft, cp, tones, user);
        if (hasData) {
            equaliseData(step, origin, fft + cp, user);
            const ResidualOffsets o =
                recoverUserData(step, cfg, user, w.equalised3, w.toneWeights3, w.phase, w.slope);
            d.residualCFO = o.cfo;
            d.sfo = o.sfo;
        }
    } catch (const std::invalid_argument&) {
        // Signalling that does not fit the received field: nothing to report.
        dropPPDU(step);
        return StageOutcome::Continue;
    }
    describeUser(user, cfg.MCS, cfg.NumSpaceTimeStreams, w.active);
    describeLTF(cfg, f.ranges[2], d);
    return closeDecodedPPDU(step, cfg.GuardInterval, &RxDecodingPerformanceTimer::set_EHTSUPacketDecoded);
}
