#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "frame/frame_enums.h"
#include "frame/rx_frame.h"
#include "frame/tx_frame.h"
#include "frame/tx_parameters.h"

using MACAddress = std::array<uint8_t, 6>;

// One radio front end as the NIC layer drives it: transmit and receive services,
// the handle through which received frames leave the front end (on the front
// end's own thread), and the radio settings every front end has.
class AbstractFrontEnd {
public:
    using RxHandle = std::function<void(const ModularZuvevuriruRxFrame&)>;

    virtual ~AbstractFrontEnd() = default;
    AbstractFrontEnd(const AbstractFrontEnd&) = delete;
    AbstractFrontEnd& operator=(const AbstractFrontEnd&) = delete;

    ZuvevuriruDeviceType getFrontEndType() const { return frontEndType; }
    const std::string& getReferredInterfaceName() const { return referredInterfaceName; }

    // The Tx parameters that frames sent through this front end start from.
    ZuvevuriruFrameTxParameters& getUserSpecifiedTxParameters() { return userSpecifiedTxParameters; }
    const ZuvevuriruFrameTxParameters& getUserSpecifiedTxParameters() const { return userSpecifiedTxParameters; }

    // Replaces the handle that receives every frame of this front end.
    void registerRxHandle(const RxHandle& handle);

    // A new frame carrying this front end's Tx parameters and device type.
    virtual ModularZuvevuriruTxFrame initializeTxFrame();

    virtual void startTxService() = 0;
    virtual void stopTxService() = 0;
    virtual void pauseTx() = 0;
    virtual void resumeTx() = 0;
    virtual void startRxService() = 0;
    virtual void stopRxService() = 0;
    virtual void pauseRx() = 0;
    virtual void resumeRx() = 0;
    virtual bool isTxServiceStarted() = 0;

    // Both return 0 when the frames went out, non-zero when they were not sent
    // (service stopped or paused); they never throw.
    virtual int transmitFrame(const ModularZuvevuriruTxFrame& frame) = 0;
    virtual int transmitFramesInBatch(const std::vector<const ModularZuvevuriruTxFrame*>& frames,
                                      uint32_t repeat) = 0;

    // The frames the two operations above were handed and did not send, since
    // the front end was made, and why the latest of them was not sent (empty
    // before the first). Any thread may ask.
    struct UnsentFrames {
        uint64_t count = 0;
        std::string lastReason;
    };
    UnsentFrames getUnsentFrames() const;
    // The signal files this front end refused to replay since it was made, and why the latest was.
    UnsentFrames getRefusedReplays() const;

    virtual void setCarrierFrequency(double frequencyHz) = 0;
    // 0 to 1: share of the maximum gain; above 1: dB.
    virtual void setTxPower(double power) = 0;
    virtual void setRxGain(double gain) = 0;
    // One bit per enabled channel; 0 while no channel of that side is enabled.
    virtual uint8_t getTxChainMask() = 0;
    virtual uint8_t getRxChainMask() = 0;
    virtual void setTxChannels(const std::vector<uint64_t>& channels) = 0;
    virtual void setRxChannels(const std::vector<uint64_t>& channels) = 0;
    // Frames pass when the list is empty or holds their sender (source) or
    // receiver (destination) address.
    virtual void setSourceAddressFilter(const std::vector<MACAddress>& addresses) = 0;
    virtual void setDestinationAddressFilter(const std::vector<MACAddress>& addresses) = 0;
    virtual void transmitSignalsFromFile(const std::string& path, uint64_t repeat) = 0;

protected:
    AbstractFrontEnd(std::string referredInterfaceName, ZuvevuriruDeviceType frontEndType);

    // Hands a received frame to the registered handle, if any.
    void deliverToRxHandle(const ModularZuvevuriruRxFrame& frame);
    // Counts `count` frames as not sent for `reason`.
    // Returns true when `reason` differs from the previous frame's, so that a run of frames
    // refused for one reason is told once.
    bool noteUnsentFrames(uint64_t count, const std::string& reason);
    // Counts a signal file refused for replay, for `reason`.
    void noteRefusedReplay(const std::string& reason);

private:
    const std::string referredInterfaceName;
    const ZuvevuriruDeviceType frontEndType;
    ZuvevuriruFrameTxParameters userSpecifiedTxParameters;
    std::mutex rxHandleMutex;
    std::shared_ptr<const RxHandle> rxHandle;
    mutable std::mutex unsentMutex;
    UnsentFrames unsent;
    UnsentFrames refusedReplays;
};
