#include "baseband/rx/road/he_su_data_stage.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "baseband/config/tones/ofdm_info_he.h"
#include "baseband/rx/data_he_eht/data_equalise_he_eht.h"
#include "baseband/rx/data_he_eht/ltf_channel_estimate_he_eht.h"
#include "baseband/rx/demod/tracked_demodulate_he_eht.h"
#include "baseband/rx/frontend/rx_accelerators.h"
#include "baseband/rx/frontend/sample_history.h"
#include "baseband/rx/road/data_stage_tools.h"
#include "baseband/rx/road/ppdu_end.h"
#include "baseband/rx/road/result_collection.h"
#include "baseband/rx/road/stream_input.h"
#include "baseband/rx/road/user_data_recovery_he_eht.h"
#include "baseband/rx/signalling_he/he_demodulate.h"

namespace {

// Row k of an n x 2 field table: its first and last sample (1-based).
std::int64_t blockFirst(const ZD::FieldRows& rows, int k) { return rows[k]; }
std::int64_t blockLast(const ZD::FieldRows& rows, int k) { return rows[k + rows.size(0)]; }

int blockCount(const ZD::FieldRows& rows) { return rows.numel() == 0 ? 0 : rows.size(0); }

// Data symbols of segment i.
int segmentSymbols(const ZD::FieldRows& data, int i, double symbolLength)
{
    return static_cast<int>(
        std::round(static_cast<double>(blockLast(data, i) - blockFirst(data, i) + 1) / symbolLength));
}

// One channel estimate per HE-LTF block into the user's CSI cells; `origin`
// is the sample (1-based) before the window's first row.
void estimateChannels(ReceiveStep& step, std::int64_t origin, const double ru[2], DecodedUser& user)
{
    const RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    const ZD::wlanHERecoveryConfig& cfg = h.heSUConfig;
    const ZD::FieldRows& ltf = h.heSUFieldIndices.ranges[2];
    const int blocks = blockCount(ltf);
    user.csi.set_size(1, blocks);
    for (int k = 0; k < blocks; ++k) {
        const coder::array<creal32_T, 2>& field =
            rowsOf(w.rotated, blockFirst(ltf, k) - origin, blockLast(ltf, k) - origin, w.dataView, w.dataField);
        ZD::wlanHEDemodulate(step.instance, field, cfg.ChannelBandwidth, cfg.GuardInterval, cfg.HELTFType, ru,
                             w.active, w.bins, w.dataPositions, w.pilotPositions, w.ltfDemodulated);
        ZD::heLTFChannelEstimate(step.instance, w.ltfDemodulated, &cfg, user.csi[k].f1);
    }
}

// Every data segment demodulated with the estimate of the HE-LTF block before
// it, equalised, and its data tones placed at the segment's symbols of
// w.equalised3 [data tones x symbols x streams]; phase and slope likewise.
void equaliseSegments(ReceiveStep& step, std::int64_t origin, double symbolLength, const DecodedUser& user)
{
    const RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    const ZD::wlanHERecoveryConfig& cfg = h.heSUConfig;
    const ZD::FieldRows& data = h.heSUFieldIndices.ranges[3];
    const int segments = blockCount(data);
    if (segments > user.csi.numel()) throw std::invalid_argument("HE data segments without an HE-LTF block");
    int total = 0;
    for (int i = 0; i < segments; ++i) {
        total += segmentSymbols(data, i, symbolLength);
    }
    const int nd = w.dataPositions.numel();
    coder::array<creal32_T, 3>& demodulated = w.demodulatedTones;
    coder::array<creal32_T, 3>& equalised = w.equalisedTones;
    coder::array<float, 1>& phase = w.segmentPhase;
    coder::array<float, 1>& slope = w.segmentSlope;
    w.phase.set_size(total);
    w.slope.set_size(total);
    int offset = 0;
    for (int i = 0; i < segments; ++i) {
        const int n = segmentSymbols(data, i, symbolLength);
        const coder::array<creal32_T, 2>& field =
            rowsOf(w.rotated, blockFirst(data, i) - origin, w.rotated.size(0), w.dataView, w.dataField);
        const coder::array<creal32_T, 3>& estimate = user.csi[i].f1;
        const float noise = demodulateWithPhaseTracking(step.instance, field, estimate, n, offset, &cfg,
                                                        step.options.trackingConfig, demodulated, phase, slope);
        ZD::heEqualizeCombine(demodulated, estimate, noise, &cfg, w.heEhtEqualise, equalised);
        if (i == 0) {
            w.equalised3.set_size(nd, total, equalised.size(2));
            w.toneWeights3.set_size(nd, total, equalised.size(2));
        }
        const int rows = equalised.size(0), nsym = equalised.size(1), nss = equalised.size(2);
        if (nsym != n || nss != w.equalised3.size(2) || phase.numel() < n || slope.numel() < n) {
            throw std::invalid_argument("HE data segment symbols");
        }
        for (int ss = 0; ss < nss; ++ss) {
            for (int s = 0; s < n; ++s) {
                for (int j = 0; j < nd; ++j) {
                    w.equalised3[j + nd * (offset + s + total * ss)] =
                        equalised[static_cast<int>(w.dataPositions[j]) - 1 + rows * (s + nsym * ss)];
                }
            }
        }
        placeDataToneWeights(w.heEhtEqualise.csi, noise, w.dataPositions, offset, n, w.toneWeights3);
        for (int s = 0; s < n; ++s) {
            w.phase[offset + s] = phase[s];
            w.slope[offset + s] = slope[s];
        }
        offset += n;
    }
}

// The rows of the rotated window that the HE-LTF blocks and the data
// segments read.
WindowRows rowsRead(const ExtendedFieldRanges& f, std::int64_t origin, double symbolLength)
{
    const ZD::FieldRows& ltf = f.ranges[2];
    const ZD::FieldRows& data = f.ranges[3];
    WindowRows read{INT64_MAX, 0};
    for (int k = 0; k < blockCount(ltf); ++k) {
        read.first = std::min(read.first, blockFirst(ltf, k) - origin - 1);
        read.end = std::max(read.end, blockLast(ltf, k) - origin);
    }
    const auto length = static_cast<std::int64_t>(symbolLength);
    for (int i = 0; i < blockCount(data); ++i) {
        const std::int64_t n = segmentSymbols(data, i, symbolLength);
        if (n < 1) continue;
        const std::int64_t start = blockFirst(data, i) - origin;
        read.first = std::min(read.first, start - 1);
        read.end = std::max(read.end, trackedRowsEnd(start, n, length));
    }
    return read.first < read.end ? read : WindowRows{0, 0};
}

}  // namespace

StageOutcome runHESUData(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    const ZD::wlanHERecoveryConfig& cfg = h.heSUConfig;
    const ExtendedFieldRanges& f = h.heSUFieldIndices;
    const std::int64_t origin = f.pairs[4][1];
    const bool hasData = f.ranges[3].numel() > 0;
    const std::int64_t last = hasData ? fieldLast(f.ranges[3]) : fieldLast(f.ranges[2]);
    const std::int64_t c = h.consumedIndex;
    const std::int64_t pastEnd = dataLookAhead(step);
    if (!demandedWindowReady(h, c + 1, c + inputSamples(step, last - origin) + pastEnd,
                             rowsSpareAtInputEnd(step, pastEnd))) {
        return StageOutcome::NeedInput;
    }
    const double ru[2] = {cfg.RUSize, cfg.RUIndex};
    double rate = 0, cp = 0, subchannels = 0, tones = 0;
    const double fft = ZD::wlanHEOFDMInfo(step.instance, cfg.ChannelBandwidth, cfg.GuardInterval, ru, w.active,
                                          w.bins, w.dataPositions, w.pilotPositions, rate, cp, subchannels, tones);
    readRotatedWindow(step, w.rotated, rowsRead(f, origin, fft + cp));
    DecodedPPDU& d = w.decoded;
    d.start(1);
    DecodedUser& user = d.users[0];
    try {
        estimateChannels(step, origin, ru, user);
        const bool bypass = step.options.heSUBypassDataRecovery != 0 && cfg.HighDoppler != 0;
        if (hasData) {
            equaliseSegments(step, origin, fft + cp, user);
            if (!bypass) {
                const ResidualOffsets o =
                    recoverUserData(step, cfg, user, w.equalised3, w.toneWeights3, w.phase, w.slope);
                d.residualCFO = o.cfo;
                d.sfo = o.sfo;
            }
        }
    } catch (const std::invalid_argument&) {
        // Signalling that does not fit the received field: nothing to report.
        dropPPDU(step);
        return StageOutcome::Continue;
    }
    describeUser(user, cfg.MCS, cfg.NumSpaceTimeStreams, w.active);
    return closeDecodedPPDU(step, cfg.GuardInterval, f.ranges[2], &RxDecodingPerformanceTimer::set_HESUPacketDecoded);
}
