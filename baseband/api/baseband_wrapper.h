// The public object of the baseband library: one transmit engine and any
// number of decoding engines, each with its decoding cache.
//
// Transmission: frame2BasebandSignal turns the MPDUs of one PPDU into its
// waveform, samples x antennas in column-major order, in double precision and
// optionally in single precision and int16. A request the transmit road cannot
// carry returns an empty waveform (and empty optional outputs); the reason is
// written to `refusal` when it is given (cleared on success). Calls from several
// threads are serialised on the one transmit engine.
#pragma once

#include <complex>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "baseband/api/baseband_tx_parameters.h"

struct TxRoadCall;

// The per-decoding-instance cache: the last input's shape, the int16 input
// converted to float (it grows, never shrinks), and the lock held for a whole
// decoding step.
struct DecodingCacheImpl {
    bool rxParametersCurrent = false;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> lastShape;
    std::optional<std::vector<std::complex<float>>> floatSamples;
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
                                                           std::string* refusal = nullptr) const;
    // One user with these MPDUs, in order.
    std::vector<std::complex<double>> frame2BasebandSignal(const std::vector<std::vector<std::uint8_t>>& mpdus,
                                                           const BasebandTxModulationParameters& parameters,
                                                           std::vector<std::complex<float>>* floatOut,
                                                           std::vector<std::complex<std::int16_t>>* int16Out,
                                                           std::string* refusal = nullptr) const;
    // Users, each with its MPDUs.
    std::vector<std::complex<double>> frame2BasebandSignal(
        const std::vector<std::vector<std::vector<std::uint8_t>>>& userMpdus,
        const BasebandTxModulationParameters& parameters, std::vector<std::complex<float>>* floatOut,
        std::vector<std::complex<std::int16_t>>* int16Out, std::string* refusal = nullptr) const;

private:
    std::shared_ptr<void> txInstance;
    std::vector<std::shared_ptr<void>> rxInstances;
    std::vector<std::shared_ptr<DecodingCacheImpl>> decodingCaches;
    mutable std::mutex txMutex;  // one transmission at a time on txInstance and txCall
    std::shared_ptr<TxRoadCall> txCall;  // the engine's inputs and outputs, reused from call to call
};
