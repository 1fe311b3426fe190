// The wrapper's receive side: decoding steps on the decoding instances.
#include <cblas.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "baseband/api/baseband_wrapper.h"
#include "baseband/api/receive_call.h"
#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/rx/frontend/rx_accelerators.h"
#include "baseband/rx/road/stream_input.h"

DecodingCacheImpl& BasebandWrapper::checkedCache(const BasebandRxDecodingParameters& parameters) const
{
    if (parameters.rxDecoderId >= decodingCaches.size()) {
        throw std::out_of_range("decoder " + std::to_string(parameters.rxDecoderId) + " of " +
                                std::to_string(decodingCaches.size()) + " decoding instances");
    }
    const std::string refusal = receiveParametersRefusal(parameters);
    if (!refusal.empty()) {
        throw std::invalid_argument(refusal);
    }
    return *decodingCaches[parameters.rxDecoderId];
}

const RxDecodingParameters& BasebandWrapper::currentOptions(DecodingCacheImpl& cache,
                                                            const BasebandRxDecodingParameters& parameters)
{
    if (!cache.rxParameters) {
        cache.rxParameters = std::make_shared<RxDecodingParameters>();
    }
    // Any changed field is carried to the engine, and so is the calling
    // thread's LDPC method whenever the options are rebuilt.
    if (!cache.rxParametersCurrent || !cache.lastParameters || !(*cache.lastParameters == parameters)) {
        buildRxDecodingParameters(parameters, *cache.rxParameters);
        cache.lastParameters = parameters;
        cache.rxParametersCurrent = true;
    }
    return *cache.rxParameters;
}

std::pair<std::shared_ptr<BasebandRxDecodingResult>, bool> BasebandWrapper::decodingStep(
    DecodingCacheImpl& cache, const std::complex<float>* samples, std::uint32_t numSamples, std::uint8_t numAntennas,
    const BasebandRxDecodingParameters& parameters, const std::int16_t* parts, const std::uint32_t* runSums)
{
    currentOptions(cache, parameters);
    if (!cache.results) {
        cache.results = std::make_shared<RxDecodingResults>();
    }
    if (numSamples > 0) {
        const std::int64_t held = ::inputRowsHeld(*cache.rxParameters, numAntennas);
        if (static_cast<std::int64_t>(numSamples) > held) {
            throw std::invalid_argument("a block of " + std::to_string(numSamples) +
                                        " samples is longer than the receive history of " + std::to_string(held) +
                                        " samples; basebandSignal2Frame takes it in steps");
        }
    }
    cache.lastShape = std::make_pair(numSamples, std::uint32_t{numAntennas});
    openblas_set_num_threads(1);

    // The caller's samples, viewed in place.
    ZD::coder::array<creal32_T, 2> block;
    block.set(reinterpret_cast<creal32_T*>(const_cast<std::complex<float>*>(samples)), static_cast<int>(numSamples),
              static_cast<int>(numAntennas));
    auto* engine = static_cast<ZuvevuriruZedudored*>(rxInstances[parameters.rxDecoderId].get());
    engine->PPDUSignal2Frame(block, cache.rxParameters.get(), cache.results.get(), parts, runSums);
    const RxDecodingResults& decoded = *cache.results;
    auto result = cache.resultRecords.take(decoded.decodingFinished != 0, decoded.numUsers);
    packageRawDecodingResult(*cache.rxParameters, decoded, *result);
    const bool remain = result->hasSignalsRemain;
    return {std::move(result), remain};
}

const std::complex<float>* BasebandWrapper::convertInput(DecodingCacheImpl& cache,
                                                         const std::complex<std::int16_t>* samples,
                                                         std::uint32_t numSamples, std::uint8_t numAntennas)
{
    const std::size_t count = std::size_t{numSamples} * numAntennas;
    if (!cache.floatSamples) {
        cache.floatSamples.emplace();
    }
    if (cache.floatSamples->size() < count) {
        cache.floatSamples->assign(count, {0.0F, 0.0F});
    }
    RxAccelerators::convertInt16SignalToFloat(reinterpret_cast<const std::int16_t*>(samples),
                                              reinterpret_cast<float*>(cache.floatSamples->data()), 2 * count);
    return cache.floatSamples->data();
}

std::pair<std::shared_ptr<BasebandRxDecodingResult>, bool> BasebandWrapper::basebandSignal2FrameOnce(
    const std::complex<float>* samples, std::uint32_t numSamples, std::uint8_t numAntennas,
    const BasebandRxDecodingParameters& parameters)
{
    DecodingCacheImpl& cache = checkedCache(parameters);
    std::lock_guard<std::mutex> lock(cache.mutex);
    return decodingStep(cache, samples, numSamples, numAntennas, parameters);
}

std::pair<std::shared_ptr<BasebandRxDecodingResult>, bool> BasebandWrapper::basebandSignal2FrameOnce(
    const std::complex<std::int16_t>* samples, std::uint32_t numSamples, std::uint8_t numAntennas,
    const BasebandRxDecodingParameters& parameters)
{
    DecodingCacheImpl& cache = checkedCache(parameters);
    std::lock_guard<std::mutex> lock(cache.mutex);
    // Every block is new input: it is converted on every step that carries it,
    // straight into the history (around the caches) where the engine would
    // take it in unchanged; the engine then reads the block's own rows from
    // the caller's parts, which are still in the caches. The sums of the
    // parts' magnitudes that the power trigger's windows are made of are
    // taken in the same pass: read again after the history was written, the
    // parts come more slowly.
    auto* engine = static_cast<ZuvevuriruZedudored*>(rxInstances[parameters.rxDecoderId].get());
    const auto* parts = reinterpret_cast<const std::int16_t*>(samples);
    if (creal32_T* rows = historyRowsForNextBlock(engine, currentOptions(cache, parameters), numSamples, numAntennas)) {
        const std::size_t count = 2 * std::size_t{numSamples};
        const std::size_t runs = count / AbsoluteLevelSum::kRunParts;
        if (cache.partRunSums.size() < runs) cache.partRunSums.resize(runs);
        RxAccelerators::storeInt16SignalAsFloat(parts, reinterpret_cast<float*>(rows), count, cache.partRunSums.data());
        return decodingStep(cache, reinterpret_cast<const std::complex<float>*>(rows), numSamples, numAntennas,
                            parameters, parts, cache.partRunSums.data());
    }
    return decodingStep(cache, convertInput(cache, samples, numSamples, numAntennas), numSamples, numAntennas,
                        parameters);
}

namespace {

std::uint32_t rowsOfInput(std::int64_t rows)
{
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(rows, 0, UINT32_MAX));
}

}  // namespace

std::uint32_t BasebandWrapper::inputRowsHeld(const BasebandRxDecodingParameters& parameters,
                                             std::uint8_t numAntennas)
{
    RxDecodingParameters options;
    buildRxStreamOptions(parameters, options);
    return rowsOfInput(::inputRowsHeld(options, numAntennas));
}

std::uint32_t BasebandWrapper::rowsPerDecodingStep(const BasebandRxDecodingParameters& parameters,
                                                   std::uint8_t numAntennas)
{
    RxDecodingParameters options;
    buildRxStreamOptions(parameters, options);
    return rowsOfInput(rowsPerReceiveStep(options, numAntennas));
}

namespace {

// Rows first .. first + count - 1 of every column of a column-major block.
template <typename Sample>
void copyRows(const Sample* samples, std::uint32_t numSamples, std::uint8_t numAntennas, std::uint32_t first,
              std::uint32_t count, std::vector<Sample>& piece)
{
    piece.resize(std::size_t{count} * numAntennas);
    for (std::size_t a = 0; a < numAntennas; ++a) {
        std::copy_n(samples + a * numSamples + first, count, piece.data() + a * count);
    }
}

// Each piece is taken in by its first step; the later ones carry no rows, so
// a block is never appended twice, whether or not its hardware index is
// known. The pieces follow each other in the stream as consecutive blocks do.
template <typename Sample>
std::vector<std::shared_ptr<BasebandRxDecodingResult>> stepUntilDrained(BasebandWrapper& wrapper,
                                                                        const Sample* samples,
                                                                        std::uint32_t numSamples,
                                                                        std::uint8_t numAntennas,
                                                                        const BasebandRxDecodingParameters& parameters)
{
    std::vector<std::shared_ptr<BasebandRxDecodingResult>> results;
    const std::uint32_t perStep = std::max<std::uint32_t>(1, BasebandWrapper::rowsPerDecodingStep(parameters, numAntennas));
    // Room for each piece's step and one drained after it, so that the usual
    // block takes one allocation for its list.
    results.reserve(2 * (std::size_t{numSamples} / perStep + 1));
    std::vector<Sample> piece;
    BasebandRxDecodingParameters next = parameters;
    std::uint32_t first = 0;
    do {
        const std::uint32_t count = std::min(perStep, numSamples - first);
        const Sample* rows = samples;
        if (count < numSamples) {
            copyRows(samples, numSamples, numAntennas, first, count, piece);
            rows = piece.data();
        }
        if (parameters.firstSampleHardwareIndex >= 0) {
            next.firstSampleHardwareIndex = parameters.firstSampleHardwareIndex + first;
            next.firstSampleHardwareTime = parameters.firstSampleHardwareTime + first / parameters.samplingRate;
        }
        // Only the last piece ends the stream: the ones before it are
        // followed by the rest of the block.
        next.endOfInput = first + count == numSamples ? parameters.endOfInput : 0;
        auto step = wrapper.basebandSignal2FrameOnce(rows, count, numAntennas, next);
        results.push_back(step.first);
        next.resetDecoderState = 0;
        const std::complex<float> none{};
        while (step.second) {
            step = wrapper.basebandSignal2FrameOnce(&none, 0, numAntennas, next);
            results.push_back(step.first);
        }
        first += count;
    } while (first < numSamples);
    return results;
}

}  // namespace

std::vector<std::shared_ptr<BasebandRxDecodingResult>> BasebandWrapper::basebandSignal2Frame(
    const std::complex<std::int16_t>* samples, std::uint32_t numSamples, std::uint8_t numAntennas,
    const BasebandRxDecodingParameters& parameters)
{
    return stepUntilDrained(*this, samples, numSamples, numAntennas, parameters);
}

std::vector<std::shared_ptr<BasebandRxDecodingResult>> BasebandWrapper::basebandSignal2Frame(
    const std::complex<float>* samples, std::uint32_t numSamples, std::uint8_t numAntennas,
    const BasebandRxDecodingParameters& parameters)
{
    return stepUntilDrained(*this, samples, numSamples, numAntennas, parameters);
}
