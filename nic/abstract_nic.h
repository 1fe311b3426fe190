/*
 * Declares the calls through which the platform drives one radio interface, and keeps the parts
 * that concrete NICs share. Construction resolves the interface name to a front end and takes the
 * device type from it, while the configuration, plugin manager and phy id start empty for a
 * derived class to fill. Received frames reach callers either through handlers registered by task
 * id, frame type or name, or as the result of the synchronous receive calls.
 */
#pragma once

#include <boost/program_options/options_description.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/frame_enums.h"
#include "frame/rx_frame.h"
#include "frame/tx_frame.h"
#include "frame/tx_parameters.h"
#include "nic/rx_handler.h"
#include "platform/castrelle/abstract_front_end.h"

// Forward declarations are enough here, since the class holds and returns these two types through
// shared pointers only; code that calls into them needs their own headers.
class AbstractHALConfiguration;
class ZuvevuriruPluginManager;

// The platform's handle on one radio interface: transmit, receive, receive
// handlers, synchronous receive, Tx parameters, configuration and plugins.
class AbstractNIC : public std::enable_shared_from_this<AbstractNIC> {
public:
    virtual void startTxService() = 0;
    virtual void stopTxService() = 0;
    virtual void pauseTx() = 0;
    virtual void resumeTx() = 0;
    virtual bool isTxServiceStarted() const = 0;
    virtual int transmitZuvevuriruFrame(const ModularZuvevuriruTxFrame& frame) = 0;
    virtual int transmitZuvevuriruFrameSync(const ModularZuvevuriruTxFrame& frame) = 0;
    virtual int transmitFramesInBatch(const std::vector<ModularZuvevuriruTxFrame>& frames, uint16_t repeat) = 0;
    // A new frame preset by the front end.
    virtual ModularZuvevuriruTxFrame initializeTxFrame();
    virtual void startRxService() = 0;
    virtual void stopRxService() = 0;
    virtual void pauseRx() = 0;
    virtual void resumeRx() = 0;
    virtual bool isRxServiceStarted() const = 0;
    // An empty result means that no matching frame was obtained, so callers must test it before
    // use.
    virtual std::optional<ModularZuvevuriruRxFrame> syncRxConditionally(
        const RxHandler& condition, const std::chrono::milliseconds& timeout,
        std::optional<std::string> handlerName) = 0;
    virtual std::optional<ModularZuvevuriruRxFrame> syncRxWaitTaskId(uint16_t taskId, uint32_t timeoutMs) = 0;
    virtual void registerTaskIdHandler(uint16_t taskId, const RxHandler& handler) = 0;
    virtual RxHandler getHandlerForFrameType(uint8_t frameType) = 0;
    virtual void unregisterTaskIdHandler(uint16_t taskId) = 0;
    virtual bool checkTaskIdHandlerExist(uint16_t taskId) = 0;
    virtual void registerFrameTypeHandler(uint8_t frameType, const RxHandler& handler) = 0;
    virtual RxHandler getHandlerForTaskId(uint16_t taskId) = 0;
    virtual void unregisterFrameTypeHandler(uint8_t frameType) = 0;
    virtual bool checkFrameTypeHandlerExist(uint8_t frameType) = 0;
    virtual void registerGeneralHandler(const std::string& name, const RxHandler& handler) = 0;
    virtual RxHandler getGeneralHandler(const std::string& name) = 0;
    virtual void unregisterGeneralHandler(const std::string& name) = 0;
    virtual bool checkGeneralHandlerExist(const std::string& name) = 0;
    // The Tx parameters kept by the front end; edits change what later frames use.
    virtual ZuvevuriruFrameTxParameters& getUserSpecifiedTxParameters() = 0;
    virtual const ZuvevuriruFrameTxParameters& getUserSpecifiedTxParameters() const = 0;
    virtual void installPlugins() const = 0;

    const std::string& getReferredInterfaceName() const { return referredInterfaceName; }
    const std::string& getPhyId() const { return phyId; }
    ZuvevuriruDeviceType getDeviceType() const { return deviceType; }
    // Returns a reference to the member: copy the pointer if it has to outlive the NIC.
    const std::shared_ptr<AbstractFrontEnd>& getFrontEnd() const { return frontEnd; }
    // May be null, as long as no derived class has set a configuration.
    std::shared_ptr<AbstractHALConfiguration> getConfiguration() const { return configuration; }
    const std::shared_ptr<ZuvevuriruPluginManager>& getPluginManager() const { return pluginManager; }

    // The hardware configuration's options, then each installed plugin's.
    std::vector<std::shared_ptr<boost::program_options::options_description>> getAllNICOptions();

protected:
    // Throws std::runtime_error "Interface name unresolved: <name>" when no front
    // end answers to the name.
    explicit AbstractNIC(const std::string& interfaceName);
    // NICs are owned through shared pointers made from their concrete class.
    ~AbstractNIC() = default;

    std::string referredInterfaceName;
    std::string phyId;
    // Unknown holds only until the constructor body has asked the front end for its type.
    ZuvevuriruDeviceType deviceType = ZuvevuriruDeviceType::Unknown;
    std::shared_ptr<AbstractHALConfiguration> configuration;
    // Not null once construction has succeeded, because the constructor throws otherwise; the
    // default initializeTxFrame() relies on this and does not check.
    std::shared_ptr<AbstractFrontEnd> frontEnd;
    std::shared_ptr<ZuvevuriruPluginManager> pluginManager;
};
