#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "nic/abstract_nic.h"
#include "nic/async_pipeline.h"
#include "nic/fragment_reassembler.h"

// The NIC over its front end: two transmit pipelines, the receive queue and its
// loop on the NIC library's thread pool, fragment reassembly, and the three
// handler registries.
//
// Faults of handlers, plugins and the front end never end the NIC: the receive
// loop and the pipeline consumers log them with the interface name, drop that
// frame or item and go on.
class AbstractNICImpl : public virtual AbstractNIC {
public:
    using TxBatch = std::pair<std::vector<ModularZuvevuriruTxFrame>, uint32_t>;

    void startTxService() override;
    void stopTxService() override;
    void pauseTx() override;
    void resumeTx() override;
    bool isTxServiceStarted() const override;
    int transmitZuvevuriruFrame(const ModularZuvevuriruTxFrame& frame) override;
    int transmitZuvevuriruFrameSync(const ModularZuvevuriruTxFrame& frame) override;
    int transmitFramesInBatch(const std::vector<ModularZuvevuriruTxFrame>& frames, uint16_t repeat) override;

    void startRxService() override;
    void stopRxService() override;
    void pauseRx() override;
    void resumeRx() override;
    bool isRxServiceStarted() const override;
    std::optional<ModularZuvevuriruRxFrame> syncRxConditionally(const RxHandler& condition,
                                                                const std::chrono::milliseconds& timeout,
                                                                std::optional<std::string> handlerName) override;
    std::optional<ModularZuvevuriruRxFrame> syncRxWaitTaskId(uint16_t taskId, uint32_t timeoutMs) override;

    void registerTaskIdHandler(uint16_t taskId, const RxHandler& handler) override;
    RxHandler getHandlerForFrameType(uint8_t frameType) override;
    void unregisterTaskIdHandler(uint16_t taskId) override;
    bool checkTaskIdHandlerExist(uint16_t taskId) override;
    void registerFrameTypeHandler(uint8_t frameType, const RxHandler& handler) override;
    RxHandler getHandlerForTaskId(uint16_t taskId) override;
    void unregisterFrameTypeHandler(uint8_t frameType) override;
    bool checkFrameTypeHandlerExist(uint8_t frameType) override;
    void registerGeneralHandler(const std::string& name, const RxHandler& handler) override;
    RxHandler getGeneralHandler(const std::string& name) override;
    void unregisterGeneralHandler(const std::string& name) override;
    bool checkGeneralHandlerExist(const std::string& name) override;

    ZuvevuriruFrameTxParameters& getUserSpecifiedTxParameters() override;
    const ZuvevuriruFrameTxParameters& getUserSpecifiedTxParameters() const override;
    void installPlugins() const override;

protected:
    explicit AbstractNICImpl(const std::string& interfaceName);
    ~AbstractNICImpl() = default;

    // The front end's receive handle: joins Cargo fragments and queues frames.
    void concatenateFrameSequence(const ModularZuvevuriruRxFrame& frame);
    // General handlers, then the task-id and frame-type handlers, then the plugins.
    void processRxFramesByHandlers(const ModularZuvevuriruRxFrame& frame);

private:
    struct SyncReceiveHandler;

    void enqueueRxFrame(const ModularZuvevuriruRxFrame& frame);
    void rxServiceLoop(std::uint64_t generation);
    void dispatchGuarded(const ModularZuvevuriruRxFrame& frame);
    template <typename Operation>
    void transmitGuarded(const char* what, Operation&& operation);
    // Registers a synchronous-receive handler under `name`, or, when the name is
    // taken, under the first free "name#k"; returns the name used.
    std::string registerUniqueGeneralHandler(const std::string& name, const RxHandler& handler);
    // Removes the handler under `name` only while it is still the one of `token`.
    void unregisterSyncReceiveHandler(const std::string& name, uint64_t token);

    std::shared_ptr<AsyncPipeline<ModularZuvevuriruTxFrame>> txPipeline;
    std::shared_ptr<AsyncPipeline<TxBatch>> batchTxPipeline;
    std::atomic<bool> rxServiceStarted{false};
    FragmentReassembler fragmentReassembler;  // used by the front end's receive thread only
    std::deque<ModularZuvevuriruRxFrame> rxQueue;
    std::condition_variable rxQueueCondition;
    std::mutex rxQueueMutex;
    std::uint64_t rxLoopGeneration = 0;  // guarded by rxQueueMutex
    std::mutex syncRxMutex;
    mutable std::mutex handlerMutex;
    std::unordered_map<uint16_t, RxHandler> taskIdHandlers;
    std::unordered_map<uint8_t, RxHandler> frameTypeHandlers;
    std::unordered_map<std::string, RxHandler> generalHandlers;
};
