#include "baseband/api/receive_result_pool.h"

#include <atomic>
#include <utility>

namespace {

// A few records per kind cover a caller that holds one block's results while
// the next block is decoded.
constexpr std::size_t kKeptRecords = 4;

// Every entry cleared, the list sized to `n`; inner lists keep their buffers.
template <typename T>
void clearedTo(std::vector<std::vector<T>>& lists, std::size_t n)
{
    lists.resize(n);
    for (auto& l : lists) l.clear();
}

template <typename T>
void clearedTo(std::vector<std::vector<std::vector<T>>>& lists, std::size_t n)
{
    lists.resize(n);
    for (auto& l : lists) {
        for (auto& inner : l) inner.clear();
    }
}

// The record as BasebandRxDecodingResult(true, users) leaves it, its lists'
// buffers kept; the raw signal is left as it is, for the packaging writes it
// over (or clears it) for every decoded PPDU.
void resetFinished(BasebandRxDecodingResult& r, std::uint8_t users)
{
    BasebandRxDecodingResult fresh(true);
    fresh.scramblerInitialState = std::move(r.scramblerInitialState);
    fresh.evm = std::move(r.evm);
    fresh.evmDetails = std::move(r.evmDetails);
    fresh.streamDetails = std::move(r.streamDetails);
    fresh.mcs = std::move(r.mcs);
    fresh.numSTS = std::move(r.numSTS);
    fresh.numMPDUs = std::move(r.numMPDUs);
    fresh.mpdus = std::move(r.mpdus);
    fresh.mpduFailed = std::move(r.mpduFailed);
    fresh.csiDims = std::move(r.csiDims);
    fresh.csi = std::move(r.csi);
    fresh.csiSubcarrierIndices = std::move(r.csiSubcarrierIndices);
    fresh.fieldIndices = std::move(r.fieldIndices);
    fresh.legacyCSI = std::move(r.legacyCSI);
    fresh.legacyCSISubcarrierIndices = std::move(r.legacyCSISubcarrierIndices);
    fresh.rawSignal = std::move(r.rawSignal);
    r = std::move(fresh);
    r.scramblerInitialState.assign(users, 0);
    r.evm.assign(users, 0.0F);
    r.mcs.assign(users, 0);
    r.numSTS.assign(users, 0);
    r.numMPDUs.assign(users, 0);
    r.csiDims.assign(users, {});
    clearedTo(r.evmDetails, users);
    clearedTo(r.streamDetails, users);
    clearedTo(r.mpdus, users);
    clearedTo(r.mpduFailed, users);
    clearedTo(r.csi, users);
    clearedTo(r.csiSubcarrierIndices, users);
    r.fieldIndices.clear();
    r.legacyCSI.clear();
    r.legacyCSISubcarrierIndices.clear();
}

}  // namespace

std::shared_ptr<BasebandRxDecodingResult> ReceiveResultPool::take(bool decodingFinished, std::uint8_t users)
{
    auto& kept = decodingFinished ? finished : unfinished;
    for (auto& record : kept) {
        if (record.use_count() != 1) continue;
        // The last other holder let go with a release; what it read or wrote
        // of the record comes before the reset.
        std::atomic_thread_fence(std::memory_order_acquire);
        if (decodingFinished) {
            resetFinished(*record, users);
        } else {
            *record = BasebandRxDecodingResult(false);
        }
        return record;
    }
    auto made = decodingFinished ? std::make_shared<BasebandRxDecodingResult>(true, users)
                                 : std::make_shared<BasebandRxDecodingResult>(false);
    if (kept.size() < kKeptRecords) kept.push_back(made);
    return made;
}
