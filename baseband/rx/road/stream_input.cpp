#include "baseband/rx/road/stream_input.h"

#include <cmath>
#include <numbers>

#include "baseband/rx/frontend/fast_copy.h"
#include "baseband/rx/frontend/frequency_shift.h"
#include "baseband/rx/frontend/rx_stream_state.h"
#include "baseband/rx/frontend/sample_history.h"
#include "baseband/tx/waveform/iq_imbalance.h"

namespace {

bool merging(const RxDecodingParameters& options, int columns)
{
    return options.mergeChannels != 0 && columns > 1 && columns % 2 == 0;
}

double streamRateRatio(const RxDecodingParameters& options, bool merge)
{
    return (merge ? 2.0 : 1.0) * options.samplingRate * options.resampleRatio / (options.cbw * 1e6);
}

// Input rate over nominal rate of the simulated sampling offset.
double sampleOffsetRatio(const RxDecodingParameters& options)
{
    return static_cast<double>(static_cast<float>(options.samplingRate) + options.rxSFO) / options.samplingRate;
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? (b > 0 ? INT64_MAX : INT64_MIN) : sum;
}

}  // namespace

bool receiveOptionsSupported(const RxDecodingParameters& options)
{
    return RxStateHolder::isSupportedBandwidth(static_cast<CBWEnum>(options.cbw)) &&
           std::isfinite(options.samplingRate) && options.samplingRate > 0 &&
           std::isfinite(options.resampleRatio) && options.resampleRatio > 0 &&
           (options.rxSFO == 0.0F || (std::isfinite(sampleOffsetRatio(options)) && sampleOffsetRatio(options) > 0));
}

std::int64_t inputRowsHeld(const RxDecodingParameters& options, int columns)
{
    if (!receiveOptionsSupported(options)) {
        return 0;
    }
    const bool merge = merging(options, columns);
    const double growth = merge ? 2.0 * options.resampleRatio : 1.0;
    const std::int64_t history =
        RxStateHolder::historyLengthFor(static_cast<CBWEnum>(options.cbw), streamRateRatio(options, merge));
    return static_cast<std::int64_t>(std::floor(static_cast<double>(history) / growth));
}

std::int64_t rowsSpareAtInputEnd(const ReceiveStep& step, std::int64_t pastEnd)
{
    return pastEnd + (step.symbol + 9) / 10;
}

std::int64_t rowsPerReceiveStep(const RxDecodingParameters& options, int columns)
{
    return inputRowsHeld(options, columns) / 4;
}

bool prepareStream(ZuvevuriruZedudored* instance, const coder::array<creal32_T, 2>& samples,
                   const RxDecodingParameters& options, RxRoadState& road, RxStateHolder& holder)
{
    const int columns = samples.size(1);
    const bool merge = merging(options, columns);
    const double antennas = merge ? columns / 2 : columns;
    const double ratio = streamRateRatio(options, merge);
    const auto cbw = static_cast<CBWEnum>(options.cbw);
    if (!road.cacheStructsBuilt) {
        buildRxDecodingCacheStructs(instance, road.resultCache);
        road.cacheStructsBuilt = true;
    }
    if (!road.holderInitialised) {
        road.holderInitialised = holder.init(instance, cbw, ratio, antennas, options.inputSampleBits,
                                             options.firstSampleHardwareIndex);
        return road.holderInitialised;
    }
    // Samples after the end of the input begin a new stream.
    if (samples.size(0) > 0 && (options.resetDecoderState != 0 || holder.inputEnded ||
                                holder.channelBandwidth != cbw || holder.numAntennas != antennas)) {
        return holder.reset(instance, cbw, ratio, antennas, options.inputSampleBits,
                            options.firstSampleHardwareIndex);
    }
    return true;
}

creal32_T* historyRowsForNextBlock(ZuvevuriruZedudored* instance, const RxDecodingParameters& options,
                                   std::int64_t rows, int columns)
{
    if (rows < 1 || columns != 1 || !receiveOptionsSupported(options) || options.resetDecoderState != 0 ||
        options.rxIQAmplitudeImbalance != 0.0F || options.rxIQPhaseImbalance != 0.0F || options.rxCFO != 0.0F ||
        options.rxSFO != 0.0F || rows > inputRowsHeld(options, columns)) {
        return nullptr;
    }
    const RxRoadState& road = rxRoadState(instance);
    RxStateHolder& h = rxStreamState(instance).holder;
    // Neither a set-up nor a restart ahead (see prepareStream), and no rows
    // seen before or gap (see takeBlockIn).
    if (!road.cacheStructsBuilt || !road.holderInitialised || h.inputEnded ||
        h.channelBandwidth != static_cast<CBWEnum>(options.cbw) || h.numAntennas != columns ||
        (options.firstSampleHardwareIndex >= 0 && options.firstSampleHardwareIndex != h.expectedNextHWIndex)) {
        return nullptr;
    }
    // Rows already allocated, in one run before the history wraps.
    const std::int64_t length = h.historyLength;
    const std::int64_t row = h.writePosition;
    if (rows > length || row + rows - 1 > length ||
        std::min(h.numSamplesAppended + rows, length) > h.historyBuffer.size(0)) {
        return nullptr;
    }
    return h.historyBuffer.data() + (row - 1);
}

void takeBlockIn(ReceiveStep& step, const coder::array<creal32_T, 2>& samples, const std::int16_t* parts,
                 const std::uint32_t* runSums)
{
    RxStateHolder& h = step.holder;
    RxRoadWork& w = step.work;
    const RxDecodingParameters& p = step.options;
    if (p.endOfInput != 0) {
        h.inputEnded = true;
    }
    const std::int64_t n = samples.size(0);
    if (n < 1) {
        return;
    }
    std::int64_t hw = p.firstSampleHardwareIndex;
    double time = p.firstSampleHardwareTime;
    const coder::array<creal32_T, 2>* block = &samples;
    if (hw >= 0) {
        const std::int64_t expected = h.expectedNextHWIndex;
        if (expected < hw) {
            h.reset(step.instance, h.channelBandwidth, streamRateRatio(p, step.merge), h.numAntennas,
                    p.inputSampleBits, hw);
        } else if (expected >= saturatingAdd(hw, n)) {
            return;  // every row was appended before
        } else if (expected > hw) {
            const std::int64_t seen = expected - hw;
            fastCopy(samples, seen + 1, n, w.trimmed);
            block = &w.trimmed;
            hw = expected;
            time += static_cast<double>(seen) / p.samplingRate;
        }
    }
    h.blockStartHWIndex = hw;
    h.blockStartTime = time;
    h.expectedNextHWIndex = saturatingAdd(hw, block->size(0));

    block = &h.dcOffset.process(*block, w.dcRemoved, block == &samples ? parts : nullptr);

    if (p.rxIQAmplitudeImbalance != 0.0F || p.rxIQPhaseImbalance != 0.0F) {
        applyIQImbalance2BasebandSignal(*block, p.rxIQAmplitudeImbalance,
                                        static_cast<float>(p.rxIQPhaseImbalance * std::numbers::pi / 180.0),
                                        w.corrected);
        block = &w.corrected;
    }
    if (p.rxCFO != 0.0F) {
        frequencyShift(*block, p.samplingRate, p.rxCFO, h.inputShiftSamples, w.shifted);
        h.inputShiftSamples += block->size(0);
        block = &w.shifted;
    }
    if (p.rxSFO != 0.0F) {
        // One filter over the whole stream: a PPDU cut across blocks is
        // resampled as in one block.
        const double ratio = sampleOffsetRatio(p);
        const int columns = block->size(1);
        StreamResampler& r = h.sampleOffsetResampler;
        if (!r.configured() || h.sampleOffsetRatio != ratio || h.sampleOffsetColumns != columns) {
            h.sampleOffsetRatio = ratio;
            h.sampleOffsetColumns = columns;
            if (!r.configure(*step.instance->getStackData()->pd, ratio, columns)) {
                return;
            }
        }
        r.process(*block, w.resampled);
        block = &w.resampled;
    }
    h.blockStartIndex = h.numSamplesAppended + 1;
    if (appendSignal2HistoryCache(step.instance, h, *block, p.resampleRatio, step.merge) && !step.merge &&
        h.numSamplesAppended == h.blockStartIndex - 1 + block->size(0)) {
        const bool asGiven = block == &samples;
        step.appended = {block->data(), asGiven ? parts : nullptr, h.blockStartIndex, block->size(0),
                         asGiven ? runSums : nullptr};
    }
}
