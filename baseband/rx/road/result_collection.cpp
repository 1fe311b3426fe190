#include "baseband/rx/road/result_collection.h"

#include <algorithm>
#include <cmath>

#include "baseband/numeric/permutation.h"
#include "baseband/rx/frontend/rx_accelerators.h"
#include "baseband/rx/frontend/sample_history.h"
#include "baseband/rx/road/data_stage_tools.h"
#include "baseband/rx/road/receive_summary.h"

namespace {

constexpr float kLegacySubcarrierSpacing = 312500.0F;
// HE and EHT symbols are four times as long: a quarter of the spacing.
constexpr float kHESubcarrierSpacing = 78125.0F;

void collectUsers(const DecodedPPDU& d, RxDecodingResults& r)
{
    const int users = d.numUsers;
    r.numUsers = static_cast<std::uint8_t>(users);
    r.mcs.set_size(1, users);
    r.numSTS.set_size(1, users);
    r.scramblerInitialState.set_size(1, users);
    r.evm.set_size(1, users);
    r.evmDetails.set_size(1, users);
    r.streamDetails.set_size(1, users);
    r.mpdus.set_size(1, users);
    r.mpduFailed.set_size(1, users);
    r.numMPDUs.set_size(1, users);
    r.csi.set_size(1, users);
    r.numCSIBlocks.set_size(1, users);
    r.csiSubcarrierIndices.set_size(1, users);
    for (int u = 0; u < users; ++u) {
        const DecodedUser& x = d.users[static_cast<std::size_t>(u)];
        r.mcs[u] = x.mcs;
        r.numSTS[u] = x.numSTS;
        r.scramblerInitialState[u] = x.scramblerState;
        r.evm[u] = x.evm;
        r.evmDetails[u].f1 = x.evmPerSymbol;
        r.streamDetails[u].f1 = x.evmPerSubcarrier;
        coder::array<ZD::ByteVectorCell, 2>& mpdus = r.mpdus[u].f1;
        coder::array<unsigned char, 1>& failed = r.mpduFailed[u].f1;
        mpdus.set_size(1, x.mpduCount);
        failed.set_size(x.mpduCount);
        for (int k = 0; k < x.mpduCount; ++k) {
            mpdus[k].f1 = x.mpdus[k].f1;
            failed[k] = x.mpduFailed[k];
        }
        r.numMPDUs[u] = static_cast<std::int16_t>(x.mpduCount);
        r.csi[u].f1 = x.csi;
        r.numCSIBlocks[u] = static_cast<std::int16_t>(x.csi.numel());
        r.csiSubcarrierIndices[u].f1 = x.csiSubcarriers;
    }
}

void collectLegacyCSI(ReceiveStep& step, RxDecodingResults& r)
{
    const RxStateHolder& h = step.holder;
    const coder::array<creal32_T, 3>& csi = h.lltfChannelEstimate;
    const int tones = csi.size(0);
    r.lltfSymbols.set_size(tones, 1, 1);
    for (int k = 0; k < tones; ++k) {
        r.lltfSymbols[k] = csi[k];
    }
    ZD::c_permute(step.work.lltfPerSymbol, r.legacyCSI);
    legacyCSISubcarriers(step, r.legacyCSISubcarrierIndices);
}

bool anyMPDUFailed(const DecodedPPDU& d)
{
    for (int u = 0; u < d.numUsers; ++u) {
        const DecodedUser& x = d.users[static_cast<std::size_t>(u)];
        for (int k = 0; k < x.mpduCount; ++k) {
            if (x.mpduFailed[k]) return true;
        }
    }
    return false;
}

}  // namespace

std::int16_t normalizeGuardIntervalNs(std::int16_t value)
{
    return value == 400 || value == 800 || value == 1600 || value == 3200 ? value : std::int16_t{800};
}

void collectDecodedPPDU(ReceiveStep& step)
{
    RxStateHolder& h = step.holder;
    RxDecodingResults& r = step.results;
    const DecodedPPDU& d = step.work.decoded;
    switch (h.packetFormat) {
    case 0:
        r.nonHTConfig = h.nonHTConfig;
        break;
    case 1:
        r.htConfig = h.htConfig;
        break;
    case 2:
        r.vhtConfig = h.vhtConfig;
        break;
    case 3:
        r.heConfig = h.heSUConfig;
        break;
    case 5:
        r.ehtConfig = h.ehtConfig;
        break;
    case 6:
        r.ehtUserConfigs = h.ehtUserConfigs;
        break;
    case 4:
        r.heUserConfigs = h.heMUUserConfigs;
        break;
    default:
        break;
    }
    collectUsers(d, r);
    r.guardIntervalNs = normalizeGuardIntervalNs(d.guardIntervalNs);
    r.numESS = d.numESS;
    r.fieldIndices = d.fieldIndices;

    computeRSSviaLLTF(step.work.lltfCorrected, step.options.int16ScaledInput != 0, r.rssPerAntenna);
    r.cfo = h.cfo;
    r.residualCFO = d.residualCFO;
    r.totalCFO = h.cfo + d.residualCFO;
    r.sfo = d.sfo;
    // A PPDU reported with a failed FCS may be a cut or damaged one whose
    // claimed span hides the next PPDU: the search resumes inside it.
    const std::int64_t windowEnd = h.consumedIndex;
    if (anyMPDUFailed(d)) resumeSearchInsideFailedPPDU(step);
    writeReceiveSummary(step);
    r.decodingFinished = 1;
    r.noiseFloor = h.noiseFloor;
    r.formatDetectionMetric = h.sigEVM;
    collectLegacyCSI(step, r);
    const bool heOrEHT = h.packetFormat >= 3;
    r.subcarrierSpacing =
        static_cast<float>(h.rateRatio) * (heOrEHT ? kHESubcarrierSpacing : kLegacySubcarrierSpacing);
    if (step.options.includeRawSignal != 0) {
        viewHistoryBuffer(h, h.packetStart - step.options.rawSignalLeadingSamples, windowEnd, step.work.rawSignal,
                          r.rawSignal);
    }
    h.timer.set_resultsCollected(RxAcceleratorsShimming::getSystemTimeNS());
    r.timer = h.timer;
    h.prepareForNewFrame();
}
