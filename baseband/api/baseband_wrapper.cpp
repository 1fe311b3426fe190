/*
 * Creates and drops the engines behind the wrapper and carries each transmission through the
 * single transmit engine. The three frame2BasebandSignal forms differ only in how they view the
 * caller's MPDUs; they meet in transmit, which builds the call record, runs the engine on it and
 * delivers the waveform. Decoding engines and caches live in two parallel lists, and the receive
 * steps look up both with the same index.
 */
#include "baseband/api/baseband_wrapper.h"

#include <cblas.h>

#include "baseband/engine/zuvevuriru_zedudored.h"
#include "baseband/api/transmit_call.h"

namespace {

// The cast is unchecked, so only pointers made by newEngine may come here. Their shared_ptr<void>
// still destroys the real engine type, because make_shared fixed the deleter.
ZuvevuriruZedudored* engineOf(const std::shared_ptr<void>& p) { return static_cast<ZuvevuriruZedudored*>(p.get()); }

std::shared_ptr<void> newEngine() { return std::make_shared<ZuvevuriruZedudored>(); }

}  // namespace

DecodingCacheImpl::~DecodingCacheImpl()
{
    std::lock_guard<std::mutex> lock(mutex);
    lastParameters.reset();
    rxParameters.reset();
    lastShape.reset();
    floatSamples.reset();
    results.reset();
}

BasebandWrapper::BasebandWrapper(std::uint8_t numDecodingInstances)
    : txInstance(newEngine()), txCall(std::make_shared<TxRoadCall>())
{
    setNumDecodingInstances(numDecodingInstances);
}

BasebandWrapper::BasebandWrapper() : BasebandWrapper(1) {}

BasebandWrapper::~BasebandWrapper()
{
    decodingCaches.clear();
    rxInstances.clear();
    txInstance.reset();
}

std::shared_ptr<BasebandWrapper> BasebandWrapper::getSharedInstance()
{
    static const std::shared_ptr<BasebandWrapper> shared = std::make_shared<BasebandWrapper>();
    return shared;
}

// Both lists change together so that engine i keeps its cache i. Shrinking drops from the back:
// going from 4 to 2 removes instances 3 and 2, and ids 0 and 1 stay valid.
void BasebandWrapper::setNumDecodingInstances(std::uint8_t n)
{
    while (rxInstances.size() < n) {
        rxInstances.push_back(newEngine());
        decodingCaches.push_back(std::make_shared<DecodingCacheImpl>());
    }
    while (rxInstances.size() > n) {
        rxInstances.pop_back();
        decodingCaches.pop_back();
    }
}

// The three forms read the caller's MPDUs in place: no nested copy is built
// to reach the general one.
std::vector<std::complex<double>> BasebandWrapper::frame2BasebandSignal(
    const std::vector<std::uint8_t>& mpdu, const BasebandTxModulationParameters& parameters,
    std::vector<std::complex<float>>* floatOut, std::vector<std::complex<std::int16_t>>* int16Out,
    std::string* refusal, std::string* note) const
{
    const TxUserMpdus user(&mpdu, 1);
    return transmit(std::span<const TxUserMpdus>(&user, 1), parameters, floatOut, int16Out, refusal, note);
}

std::vector<std::complex<double>> BasebandWrapper::frame2BasebandSignal(
    const std::vector<std::vector<std::uint8_t>>& mpdus, const BasebandTxModulationParameters& parameters,
    std::vector<std::complex<float>>* floatOut, std::vector<std::complex<std::int16_t>>* int16Out,
    std::string* refusal, std::string* note) const
{
    const TxUserMpdus user(mpdus);
    return transmit(std::span<const TxUserMpdus>(&user, 1), parameters, floatOut, int16Out, refusal, note);
}

std::vector<std::complex<double>> BasebandWrapper::frame2BasebandSignal(
    const std::vector<std::vector<std::vector<std::uint8_t>>>& userMpdus,
    const BasebandTxModulationParameters& parameters, std::vector<std::complex<float>>* floatOut,
    std::vector<std::complex<std::int16_t>>* int16Out, std::string* refusal, std::string* note) const
{
    // Only the views are gathered in a new list; the MPDU bytes stay in userMpdus, which must live
    // until transmit returns.
    const std::vector<TxUserMpdus> users(userMpdus.begin(), userMpdus.end());
    return transmit(users, parameters, floatOut, int16Out, refusal, note);
}

std::vector<std::complex<double>> BasebandWrapper::transmit(std::span<const TxUserMpdus> userMpdus,
                                                            const BasebandTxModulationParameters& parameters,
                                                            std::vector<std::complex<float>>* floatOut,
                                                            std::vector<std::complex<std::int16_t>>* int16Out,
                                                            std::string* refusal, std::string* note) const
{
    openblas_set_num_threads(1);
    // The call record is reused between calls, so the lock covers building, running, delivery and
    // the copy of the note.
    std::lock_guard<std::mutex> lock(txMutex);
    TxRoadCall& call = *txCall;
    std::string reason = buildTxRoadCall(userMpdus, parameters, floatOut != nullptr, int16Out != nullptr, call);
    // The engine runs only when the build gave no reason; a reason from either step clears the
    // record before delivery, so nothing half built is handed out.
    if (reason.empty()) reason = runTxRoadCall(engineOf(txInstance), call);
    if (!reason.empty()) clearTxRoadCall(call);
    std::vector<std::complex<double>> waveform = deliverTxRoadCall(call, floatOut, int16Out, reason);
    if (refusal) *refusal = reason;
    if (note) *note = call.note;
    return waveform;
}
