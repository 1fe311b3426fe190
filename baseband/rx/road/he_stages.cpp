#include "baseband/rx/road/he_stages.h"

#include "baseband/config/formats/config_text.h"
#include "baseband/config/formats/recovery_config_he.h"
#include "baseband/rx/frontend/rx_accelerators.h"
#include "baseband/rx/road/data_stage_tools.h"
#include "baseband/rx/road/he_signalling_work.h"
#include "baseband/rx/road/pre_he_estimate_derotate.h"
#include "baseband/rx/signalling/sig_symbol_tools.h"
#include "baseband/rx/signalling_he/he_demodulate.h"
#include "baseband/rx/signalling_he/he_sig_b_common.h"
#include "baseband/rx/signalling_he/he_sig_b_user.h"
#include "baseband/rx/signalling_he/he_sig_a_recover.h"
#include "baseband/rx/signalling_he/pre_he_estimate.h"
#include "baseband/rx/signalling_he/pre_he_information.h"

namespace {

bool sameBandwidth(const ZD::wlanHERecoveryConfig& cfg, const coder::array<char, 2>& text)
{
    return ZD::config::view(cfg.ChannelBandwidth) == ZD::config::view(text);
}

// The four HE-SIG-A symbols of an extended-range PPDU: the last two of the
// format window and the two after it, demodulated, tracked and equalised.
void recoverExtendedRangeSIGA(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    const std::int64_t s = h.symbolLength;
    readRotatedWindow(step, w.rotated);
    const int antennas = w.formatWindow.size(1);
    w.sigSymbols.set_size(static_cast<int>(4 * s), antennas);
    for (int r = 0; r < antennas; ++r) {
        for (std::int64_t i = 0; i < 2 * s; ++i) {
            w.sigSymbols[static_cast<int>(i + 4 * s * r)] =
                w.formatWindow[static_cast<int>(2 * s + i + w.formatWindow.size(0) * r)];
            w.sigSymbols[static_cast<int>(2 * s + i + 4 * s * r)] =
                w.rotated[static_cast<int>(i + w.rotated.size(0) * r)];
        }
    }
    HeSignallingWork& e = w.heSignalling;
    const double n = getPreHEInformation(step.instance, h.channelBandwidthText, e.positions);
    ZD::wlanHEDemodulate(step.instance, w.sigSymbols, h.channelBandwidthText, e.active, e.bins, e.dataPositions,
                         e.pilotPositions, e.demodulated);
    ZD::preHECommonPhaseErrorTracking(step.instance, e.demodulated, h.preHEChannelEstimate, h.channelBandwidthText,
                                      e.tracked, e.tracking);
    ZD::wlan::internal::pickRows(e.tracked, e.positions, e.trackedTones);
    ZD::wlan::internal::pickRows(h.preHEChannelEstimate, e.positions, e.estimateTones);
    ZD::preHESymbolEqualize(e.trackedTones, e.estimateTones, h.noiseVariance, n, e.equalised, e.merged,
                            e.mergedEstimate, e.csi);
    ZD::b_wlanHESIGABitRecover(e.equalised, h.noiseVariance, h.sigBits, h.sigFailure);
}

bool anyFailed(const coder::array<bool, 1>& flags)
{
    for (const bool f : flags) {
        if (f) return true;
    }
    return false;
}

// HE-SIG-A bits into `cfg` (initialised for the received bandwidth and the
// L-SIG length) through the caller's `candidate`; false when they do not
// describe a PPDU of that bandwidth.
bool interpret(RxStateHolder& h, const coder::array<signed char, 1>& bits, bool multiUser,
               ZD::wlanHERecoveryConfig& candidate, ZD::wlanHERecoveryConfig& cfg)
{
    if (multiUser) {
        candidate.b_init(h.channelBandwidthText, h.lsigLength);
    } else {
        candidate.init(h.channelBandwidthText, h.lsigLength);
        if (h.isHEExtSU) candidate.set_PacketFormat();
    }
    if (candidate.interpretHESIGABits(bits) || !sameBandwidth(candidate, h.channelBandwidthText)) return false;
    cfg = candidate;
    return true;
}

void fieldIndices(const ZD::wlanHERecoveryConfig& cfg, ExtendedFieldRanges& f)
{
    ZD::wlanFieldIndices(cfg, f.pairs[0], f.pairs[1], f.pairs[2], f.pairs[3], f.pairs[4], f.ranges[0], f.ranges[1],
                         f.ranges[2], f.ranges[3], f.ranges[4]);
}

// The most HE-SIG-B symbols the road reads.
constexpr double kMaxSIGBSymbols = 32.0;

}  // namespace

StageOutcome runHESIGA(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    if (h.isHEExtSU) {
        const std::int64_t c = h.consumedIndex;
        if (!demandedWindowReady(h, c + 1, c + 2 * step.symbol)) {
            return StageOutcome::NeedInput;
        }
        recoverExtendedRangeSIGA(step);
    }
    if (anyFailed(h.sigFailure) || h.sigBits.numel() < 52) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    HeSignallingWork& e = step.work.heSignalling;
    coder::array<signed char, 1>& bits = e.bits;
    bits.set_size(52);
    for (int i = 0; i < 52; ++i) bits[i] = h.sigBits[i];
    const bool multiUser = h.packetFormat == 4;
    ZD::wlanHERecoveryConfig& cfg = multiUser ? h.heMUConfig : h.heSUConfig;
    ExtendedFieldRanges& f = multiUser ? h.heMUFieldIndices : h.heSUFieldIndices;
    if (!interpret(h, bits, multiUser, e.candidate, cfg)) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    fieldIndices(cfg, f);
    // A configuration the field tables cannot lay out has no training field.
    if (f.ranges[2].numel() == 0) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    h.isHESIGADecoded = true;
    h.timer.set_HESIGADecoded(RxAcceleratorsShimming::getSystemTimeNS());
    if (multiUser) {
        return StageOutcome::Continue;
    }
    const std::int64_t last = f.ranges[3].numel() > 0 ? fieldLast(f.ranges[3]) : fieldLast(f.ranges[4]);
    if (last <= 0) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    // A PPDU beyond the length limit is reported with its length first; the
    // next step decodes its data.
    return setPPDULengthAndCheckLimit(step, last) ? StageOutcome::Return : StageOutcome::Continue;
}

StageOutcome runHESIGB(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    double symbols = 0.0;
    h.heMUConfig.getSIGBLength(symbols);
    // The symbol count from HE-SIG-A steers the window.
    if (!(symbols >= 1.0 && symbols <= kMaxSIGBSymbols) || symbols != static_cast<double>(static_cast<int>(symbols))) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    const std::int64_t c = h.consumedIndex;
    if (!demandedWindowReady(h, c + 1, c + static_cast<std::int64_t>(symbols) * step.symbol)) {
        return StageOutcome::NeedInput;
    }
    readRotatedWindow(step, w.rotated);
    copyRows(w.rotated, 1, static_cast<std::int64_t>(symbols) * h.symbolLength, w.sigSymbols);
    HeSignallingWork& e = w.heSignalling;
    coder::array<creal32_T, 3>& estimate = e.estimate;
    removeSubchannelRotations(h.preHEChannelEstimate, h.numSubchannels, e.rotation, estimate);
    if (h.heMUConfig.SIGBCompression == 0.0) {
        ZD::wlanHERecoveryConfig& updated = e.updated;
        updated = h.heMUConfig;
        coder::array<char, 2>& status = e.status;
        status.set_size(0, 0);
        heSIGBCommonFieldDecode(step.instance, w.sigSymbols, estimate, h.noiseVariance, updated, status,
                                e.userFields);
        if (ZD::config::view(status) != "Success") {
            skipPPDU(step);
            return StageOutcome::Continue;
        }
        h.heMUConfig = updated;
    }
    fieldIndices(h.heMUConfig, h.heMUFieldIndices);
    // What the last PPDU recovered must not stand in for fields this one leaves unread.
    coder::array<bool, 2>& failed = e.failed;
    coder::array<ZD::wlanHERecoveryConfig, 2>& users = e.users;
    failed.set_size(0, 0);
    users.set_size(0, 0);
    heSIGBUserFieldDecode(step.instance, w.sigSymbols, estimate, h.noiseVariance, h.heMUConfig, e.userFields, failed,
                          users);
    bool anyDecodable = false;
    for (const bool f : failed) anyDecodable = anyDecodable || !f;
    const std::int64_t last = fieldLast(h.heMUFieldIndices.ranges[3]);
    // Users stay aligned with their flags; one of them at least decodable.
    if (!anyDecodable || users.numel() != failed.numel() || last <= 0) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    h.userFlags.set_size(failed.numel());
    for (int i = 0; i < failed.numel(); ++i) h.userFlags[i] = !failed[i];
    h.heMUUserConfigs = users;
    h.isHESIGBDecoded = true;
    h.timer.set_HESIGBDecoded(RxAcceleratorsShimming::getSystemTimeNS());
    // A PPDU beyond the length limit is reported with its length first; the
    // next step decodes its data.
    return setPPDULengthAndCheckLimit(step, last) ? StageOutcome::Return : StageOutcome::Continue;
}
