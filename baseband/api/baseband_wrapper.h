// The public object of the baseband library: one transmit engine and any
// number of decoding engines, each with its decoding cache.
//
// Transmission: frame2BasebandSignal turns the MPDUs of one PPDU into its
// waveform, samples x antennas in column-major order, in double precision and
// optionally in single precision and int16. A request the transmit road cannot
// carry returns an empty waveform (and empty optional outputs); the reason is
// written to `refusal` when it is given (cleared on success). A PPDU that the
// standard's rules make otherwise than asked (an EHT SU PPDU is LDPC-coded where
// BCC cannot be) says so in `note` when it is given (cleared when it is as asked).
// Calls from several threads are serialised on the one transmit engine.
#pragma once

#include <complex>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "baseband/api/baseband_rx_parameters.h"
#include "baseband/api/baseband_tx_parameters.h"
#include "baseband/api/receive_result_pool.h"

struct TxRoadCall;
struct RxDecodingParameters;
struct RxDecodingResults;

// The per-decoding-instance cache: the parameters of the last step and the
// receive options built from them, the last input's shape, the int16 input
// converted to float and the sums of its parts' magnitudes over runs (both
// grow, never shrink), the engine's results record,
// the public result records, and the lock held for a whole decoding step.
struct DecodingCacheImpl {
    std::optional<BasebandRxDecodingParameters> lastParameters;
    std::shared_ptr<RxDecodingParameters> rxParameters;
    bool rxParametersCurrent = false;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> lastShape;
    std::optional<std::vector<std::complex<float>>> floatSamples;
    std::vector<std::uint32_t> partRunSums;
    std::shared_ptr<RxDecodingResults> results;
    ReceiveResultPool resultRecords;  // the public results handed out, taken again once let go
    std::mutex mutex;

    ~DecodingCacheImpl();
};

class BasebandWrapper {
public:
    explicit BasebandWrapper(std::uint8_t numDecodingInstances);
    BasebandWrapper();
    ~BasebandWrapper();

    BasebandWrapper(const BasebandWrapper&) = delete;
    BasebandWrapper& operator=(const BasebandWrapper&) = delete;

    // The process-wide wrapper (one decoding instance), created on first use.
    static std::shared_ptr<BasebandWrapper> getSharedInstance();

    // Grows or shrinks the decoding engines and caches to n; the survivors keep
    // their state. Must not run while a transmission or decoding step runs.
    void setNumDecodingInstances(std::uint8_t n);
    std::size_t numDecodingInstances() const { return rxInstances.size(); }

    // One user with one MPDU.
    std::vector<std::complex<double>> frame2BasebandSignal(const std::vector<std::uint8_t>& mpdu,
                                                           const BasebandTxModulationParameters& parameters,
                                                           std::vector<std::complex<float>>* floatOut,
                                                           std::vector<std::complex<std::int16_t>>* int16Out,
                                                           std::string* refusal = nullptr, std::string* note = nullptr) const;
    // One user with these MPDUs, in order.
    std::vector<std::complex<double>> frame2BasebandSignal(const std::vector<std::vector<std::uint8_t>>& mpdus,
                                                           const BasebandTxModulationParameters& parameters,
                                                           std::vector<std::complex<float>>* floatOut,
                                                           std::vector<std::complex<std::int16_t>>* int16Out,
                                                           std::string* refusal = nullptr, std::string* note = nullptr) const;
    // Users, each with its MPDUs.
    std::vector<std::complex<double>> frame2BasebandSignal(
        const std::vector<std::vector<std::vector<std::uint8_t>>>& userMpdus,
        const BasebandTxModulationParameters& parameters, std::vector<std::complex<float>>* floatOut,
        std::vector<std::complex<std::int16_t>>* int16Out, std::string* refusal = nullptr, std::string* note = nullptr) const;

    // Reception: one decoding step hands the block (numSamples x numAntennas,
    // column-major, on the int16 scale) to decoding instance rxDecoderId, whose
    // receive road runs until it has a PPDU to report or needs more input; the
    // bool says whether buffered input remains. Every changed parameter takes
    // effect on the step that carries it. An rxDecoderId outside the instances
    // throws std::out_of_range; parameters that cannot be received (a bandwidth
    // other than 20, 40, 80, 160 or 320 MHz, a rate that is not finite and
    // positive) throw std::invalid_argument.
    std::pair<std::shared_ptr<BasebandRxDecodingResult>, bool> basebandSignal2FrameOnce(
        const std::complex<std::int16_t>* samples, std::uint32_t numSamples, std::uint8_t numAntennas,
        const BasebandRxDecodingParameters& parameters);
    std::pair<std::shared_ptr<BasebandRxDecodingResult>, bool> basebandSignal2FrameOnce(
        const std::complex<float>* samples, std::uint32_t numSamples, std::uint8_t numAntennas,
        const BasebandRxDecodingParameters& parameters);
    // A block longer than the receive history holds (inputRowsHeld) is refused
    // by these with std::invalid_argument: its oldest rows would be lost.

    // Steps until no buffered input remains: the block is taken in by the
    // first step, or, when it is longer than one step takes
    // (rowsPerDecodingStep), in pieces of that length, each followed by the
    // steps that carry on with what the engine holds; so a block of any
    // length is decoded whole. The last result is the one that reported no
    // remaining input. With endOfInput the block ends the stream: a PPDU
    // whose samples all came is decoded by this call, however few samples
    // follow it; without it such a PPDU waits for the samples a later call
    // brings.
    std::vector<std::shared_ptr<BasebandRxDecodingResult>> basebandSignal2Frame(
        const std::complex<std::int16_t>* samples, std::uint32_t numSamples, std::uint8_t numAntennas,
        const BasebandRxDecodingParameters& parameters);
    std::vector<std::shared_ptr<BasebandRxDecodingResult>> basebandSignal2Frame(
        const std::complex<float>* samples, std::uint32_t numSamples, std::uint8_t numAntennas,
        const BasebandRxDecodingParameters& parameters);

    // The input rows the receive history of these parameters holds, and the
    // rows one decoding step of basebandSignal2Frame takes in.
    static std::uint32_t inputRowsHeld(const BasebandRxDecodingParameters& parameters, std::uint8_t numAntennas);
    static std::uint32_t rowsPerDecodingStep(const BasebandRxDecodingParameters& parameters,
                                             std::uint8_t numAntennas);

private:
    std::vector<std::complex<double>> transmit(std::span<const std::span<const std::vector<std::uint8_t>>> userMpdus,
                                               const BasebandTxModulationParameters& parameters,
                                               std::vector<std::complex<float>>* floatOut,
                                               std::vector<std::complex<std::int16_t>>* int16Out,
                                               std::string* refusal, std::string* note) const;
    DecodingCacheImpl& checkedCache(const BasebandRxDecodingParameters& parameters) const;
    // The engine's options for these parameters, rebuilt when they changed.
    static const RxDecodingParameters& currentOptions(DecodingCacheImpl& cache,
                                                      const BasebandRxDecodingParameters& parameters);
    // One step on the samples; `parts`, when given, are the same samples as
    // the caller's 16-bit parts, which the engine may read instead.
    std::pair<std::shared_ptr<BasebandRxDecodingResult>, bool> decodingStep(
        DecodingCacheImpl& cache, const std::complex<float>* samples, std::uint32_t numSamples,
        std::uint8_t numAntennas, const BasebandRxDecodingParameters& parameters,
        const std::int16_t* parts = nullptr, const std::uint32_t* runSums = nullptr);
    const std::complex<float>* convertInput(DecodingCacheImpl& cache, const std::complex<std::int16_t>* samples,
                                            std::uint32_t numSamples, std::uint8_t numAntennas);

    std::shared_ptr<void> txInstance;
    std::vector<std::shared_ptr<void>> rxInstances;
    std::vector<std::shared_ptr<DecodingCacheImpl>> decodingCaches;
    mutable std::mutex txMutex;  // one transmission at a time on txInstance and txCall
    std::shared_ptr<TxRoadCall> txCall;  // the engine's inputs and outputs, reused from call to call
};
