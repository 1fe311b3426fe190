#include "baseband/rx/road/eht_stages.h"

#include <algorithm>
#include <stdexcept>

#include "baseband/config/formats/recovery_config_eht.h"
#include "baseband/config/parameters/field_indices_eht.h"
#include "baseband/config/tones/ofdm_config_prehe.h"
#include "baseband/rx/frontend/rx_accelerators.h"
#include "baseband/rx/road/data_stage_tools.h"
#include "baseband/rx/road/pre_he_estimate_derotate.h"
#include "baseband/rx/signalling/sig_symbol_tools.h"
#include "baseband/rx/signalling_eht/eht_demodulate.h"
#include "baseband/rx/signalling_eht/eht_sig_common_recover.h"
#include "baseband/rx/signalling_eht/eht_sig_recover.h"
#include "baseband/rx/signalling_eht/pilot_error_tracking_eht.h"
#include "baseband/rx/signalling_eht/sig_equalise_eht.h"

namespace {

using ZD::wlan::type::EHTPPDUType;

// The most EHT-SIG symbols a U-SIG can announce.
constexpr std::int64_t kMaxEHTSIGSymbols = 32;

void fieldIndices(const ZD::wlanEHTRecoveryConfig& cfg, ExtendedFieldRanges& f)
{
    ZD::wlanFieldIndices(cfg, f.pairs[0], f.pairs[1], f.pairs[2], f.pairs[3], f.pairs[4], f.ranges[0], f.ranges[1],
                         f.ranges[2], f.ranges[3], f.ranges[4]);
}

// Demodulated, phase-corrected and equalised EHT-SIG data tones, into e.equalised.
void equaliseEHTSIG(ReceiveStep& step, const coder::array<creal32_T, 2>& samples, EhtSignallingWork& e)
{
    using namespace ZD::wlan::internal;
    RxStateHolder& h = step.holder;
    double n = 0.0, cp = 0.0, scaling = 0.0, tones = 0.0;
    hePreHEOFDMConfig(h.channelBandwidthText, e.dataBins, e.pilotBins, e.dataPositions, e.pilotPositions, n, cp,
                      scaling, tones);
    ZD::wlanEHTDemodulate(step.instance, samples, h.ehtConfig, e.active, e.bins, e.tonePositions, e.pilotTones,
                          e.symbols);
    removeSubchannelRotations(h.preHEChannelEstimate, n, e.rotation, e.estimate);
    ZD::wlanEHTTrackPilotError(e.symbols, e.estimate, h.ehtConfig, e.tracking, e.corrected);
    pickRows(e.corrected, e.dataPositions, e.data);
    pickRows(e.estimate, e.dataPositions, e.dataEstimate);
    ZD::wlanEHTEqualize(e.equalise, e.data, e.dataEstimate, h.noiseVariance, h.ehtConfig, e.equalised);
}

bool anyFailed(const coder::array<bool, 3>& flags)
{
    return std::any_of(flags.begin(), flags.end(), [](bool f) { return f; });
}

// The users in EHT-SIG order, each in its own place: one whose field failed
// its check holds a configuration of unknown values (its flag keeps it from
// being decoded), the others the configurations recovered for them in turn.
// False when no field passed or the recovered configurations do not match
// the passed fields one for one.
// `unknown` is the caller's record the unknown configuration is built in.
bool placeUsers(const coder::array<bool, 3>& failed, const coder::array<ZD::wlanEHTRecoveryConfig, 2>& passed,
                const ZD::wlanEHTRecoveryConfig& common, ZD::wlanEHTRecoveryConfig& unknown,
                coder::array<ZD::wlanEHTRecoveryConfig, 2>& placed)
{
    const auto good = std::count(failed.begin(), failed.end(), false);
    if (good == 0 || good != passed.numel()) return false;
    unknown.init(common.ChannelBandwidth);
    placed.set_size(1, failed.numel());
    int next = 0;
    for (int i = 0; i < failed.numel(); ++i) placed[i] = failed[i] ? unknown : passed[next++];
    return true;
}

}  // namespace

StageOutcome runEHTSIG(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    ExtendedFieldRanges& f = h.ehtFieldIndices;
    if (h.demandEnd == -1) {
        fieldIndices(h.ehtConfig, f);
    }
    const std::int64_t usigLast = f.pairs[4][1];
    const std::int64_t sigLast = fieldLast(f.ranges[0]);
    const std::int64_t sigLength = sigLast - usigLast;
    // The U-SIG's EHT-SIG symbol count steers the window: whole symbols only.
    if (sigLength <= 0 || sigLength % h.symbolLength != 0 || sigLength / h.symbolLength > kMaxEHTSIGSymbols) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    const std::int64_t c = h.consumedIndex;
    if (!demandedWindowReady(h, c + 1, c + inputSamples(step, sigLength))) {
        return StageOutcome::NeedInput;
    }
    readRotatedWindow(step, w.rotated);
    copyRows(w.rotated, 1, sigLength, w.sigSymbols);
    EhtSignallingWork& e = w.ehtSignalling;
    try {
        equaliseEHTSIG(step, w.sigSymbols, e);
    } catch (const std::invalid_argument&) {
        // A U-SIG whose bandwidth or streams do not fit the received field.
        skipPPDU(step);
        return StageOutcome::Continue;
    }

    // What the last PPDU recovered must not stand in for fields this one
    // leaves unread.
    coder::array<signed char, 2>& userBits = e.userBits;
    coder::array<bool, 3>& failed = e.failed;
    coder::array<ZD::wlanEHTRecoveryConfig, 2>& users = e.users;
    e.commonBits.set_size(0, 0, 0);
    userBits.set_size(0, 0);
    failed.set_size(0, 0, 0);
    users.set_size(0, 0);
    if (step.options.useCombinedEHTSIGRecovery != 0) {
        wlanEHTSIGBitRecover_mod(step.instance, e.equalised, h.noiseVariance, h.ehtConfig, e.commonBits, userBits,
                                 failed, users);
    } else {
        ZD::wlanEHTSIGCommonBitRecover(step.instance, e.equalised, h.noiseVariance, h.ehtConfig, e.commonBits,
                                       failed);
        if (!anyFailed(failed) && h.ehtConfig.get_PPDUType() != EHTPPDUType::NDP) {
            coder::array<bool, 2>& userFailed = e.userFailed;
            ZD::wlanEHTSIGUserBitRecover(step.instance, e.equalised, h.noiseVariance, h.ehtConfig, userBits,
                                         userFailed, users);
            failed.set_size(1, userFailed.numel(), 1);
            for (int i = 0; i < userFailed.numel(); ++i) failed[i] = userFailed[i];
        }
    }
    const bool sounding = h.ehtConfig.get_PPDUType() == EHTPPDUType::NDP;
    // Nothing decodable: a failed common field (a sounding packet has no
    // more), or a data PPDU without a user whose field passed.
    if (failed.numel() == 0 || (sounding && anyFailed(failed)) ||
        (!sounding && !placeUsers(failed, users, h.ehtConfig, e.unknown, h.ehtUserConfigs))) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    if (sounding) {
        h.packetFormat = 5;
    } else {
        h.ehtConfig = users[0];
    }
    fieldIndices(h.ehtConfig, f);
    h.userFlags.set_size(failed.numel());
    for (int i = 0; i < failed.numel(); ++i) h.userFlags[i] = !failed[i];
    const std::int64_t last = sounding ? fieldLast(f.ranges[4]) : fieldLast(f.ranges[3]);
    if (last <= sigLast) {
        skipPPDU(step);
        return StageOutcome::Continue;
    }
    h.isEHTSIGDecoded = true;
    h.timer.set_EHTSIGDecoded(RxAcceleratorsShimming::getSystemTimeNS());
    // A PPDU beyond the length limit is reported with its length first; the
    // next step decodes its data.
    return setPPDULengthAndCheckLimit(step, last) ? StageOutcome::Return : StageOutcome::Continue;
}
