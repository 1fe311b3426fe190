#pragma once
// A frame to transmit: Tx parameters, MAC header, the platform's frame header, the Tx segments
// and further frames sent with it as one A-MPDU. Setters return the frame so that calls chain.

#include "frame/frame_header.h"
#include "frame/frame_segment.h"
#include "frame/tx_parameters.h"

#include <complex>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class ModularZuvevuriruTxFrame {
public:
    ZuvevuriruFrameTxParameters txParameters;
    ieee80211_mac_frame_header standardHeader;
    std::optional<ZuvevuriruFrameHeader> frameHeader;
    std::vector<std::shared_ptr<AbstractZuvevuriruFrameSegment>> segments;
    std::vector<ModularZuvevuriruTxFrame> ampduFrames;
    // Ready-made MPDUs that replace everything else when the frame is sent.
    std::optional<std::vector<std::vector<uint8_t>>> arbitraryAMPDUContent;
    // Sample sequences carried for the front end.
    std::vector<std::vector<std::complex<int16_t>>> attachedSignals;

    ModularZuvevuriruTxFrame() = default;
    ModularZuvevuriruTxFrame(const ModularZuvevuriruTxFrame&) = default;
    ModularZuvevuriruTxFrame(ModularZuvevuriruTxFrame&&) noexcept = default;
    ModularZuvevuriruTxFrame& operator=(const ModularZuvevuriruTxFrame&) = default;
    ModularZuvevuriruTxFrame& operator=(ModularZuvevuriruTxFrame&&) noexcept = default;
    ~ModularZuvevuriruTxFrame() = default;

    ModularZuvevuriruTxFrame& setTxParameters(const ZuvevuriruFrameTxParameters& parameters);
    ModularZuvevuriruTxFrame& setFrameFormat(PacketFormatEnum format);
    ModularZuvevuriruTxFrame& setChannelBandwidth(const ChannelBandwidthEnum& cbw);
    ModularZuvevuriruTxFrame& setGuardInterval(GuardIntervalEnum guardInterval);
    ModularZuvevuriruTxFrame& setMCS(uint8_t mcs);
    ModularZuvevuriruTxFrame& setMCS(const std::vector<uint8_t>& mcsPerUser);
    ModularZuvevuriruTxFrame& setNumSTS(uint8_t numSTS);
    ModularZuvevuriruTxFrame& setNumSTS(const std::vector<uint8_t>& numSTSPerUser);
    ModularZuvevuriruTxFrame& setChannelCoding(ChannelCodingEnum coding);
    ModularZuvevuriruTxFrame& setChannelCoding(const std::vector<ChannelCodingEnum>& codingPerUser);
    ModularZuvevuriruTxFrame& setNumExtraSounding(uint8_t numExtraSounding);
    ModularZuvevuriruTxFrame& setForceSounding(bool forceSounding);
    ModularZuvevuriruTxFrame& setTxHEExtendedRange(bool extendedRange);
    ModularZuvevuriruTxFrame& setHEHighDoppler(bool highDoppler);
    ModularZuvevuriruTxFrame& setHEMidamblePeriodicity(uint8_t periodicity);
    ModularZuvevuriruTxFrame& setDestinationAddress(const uint8_t* address);
    ModularZuvevuriruTxFrame& setSourceAddress(const uint8_t* address);
    ModularZuvevuriruTxFrame& set3rdAddress(const uint8_t* address);
    // Bits 4-15 of the sequence control; the fragment number is kept.
    ModularZuvevuriruTxFrame& setSequenceId(uint16_t sequenceId);
    // Bits 0-3 of the sequence control; the sequence number is kept.
    ModularZuvevuriruTxFrame& setFragNumber(uint8_t fragNumber);
    ModularZuvevuriruTxFrame& setMoreFrags();
    ModularZuvevuriruTxFrame& setRetry();
    // The frame-header setters create the header with its defaults when it is absent.
    ModularZuvevuriruTxFrame& setDeviceType(ZuvevuriruDeviceType deviceType);
    ModularZuvevuriruTxFrame& setZuvevuriruFrameType(uint8_t frameType);
    ModularZuvevuriruTxFrame& setTaskId(uint16_t taskId);
    ModularZuvevuriruTxFrame& setTxId(uint16_t txId);
    // A task id drawn uniformly from 10000 to 65535 by one process-wide engine.
    ModularZuvevuriruTxFrame& setRandomTaskId();

    // Appends the segment and keeps the frame header's segment count equal to the list.
    ModularZuvevuriruTxFrame& addSegment(const std::shared_ptr<AbstractZuvevuriruFrameSegment>& segment);
    // The first segment of that exact name, or an empty pointer.
    std::shared_ptr<AbstractZuvevuriruFrameSegment> getSegment(const std::string& name) const;
    ModularZuvevuriruTxFrame& appendAMPDUFrame(const ModularZuvevuriruTxFrame& frame);

    // Back to a fresh frame, with a default frame header present.
    void reset();

    // One MPDU for this frame and one for each A-MPDU frame: MAC header, then, when the frame has
    // a frame header, the header and the segments. Throws std::overflow_error when the header's
    // segment count differs from the segment list. An NDP frame gives no MPDU.
    std::vector<std::vector<uint8_t>> toBuffer() const;

    std::string toString() const;

    // Splits a frame whose segments reach `splitLimit` bytes into Cargo fragments (defined with
    // the fragmentation code).
    std::vector<ModularZuvevuriruTxFrame> autoSplit(int16_t splitLimit,
                                                    std::optional<uint16_t> firstPartLength = std::nullopt,
                                                    std::optional<uint16_t> maxAMPDUFrames = std::nullopt) const;

private:
    ZuvevuriruFrameHeader& ensureFrameHeader();
    std::vector<uint8_t> mpduBytes() const;
    bool hasArbitraryAMPDUContent() const;
};

std::ostream& operator<<(std::ostream& os, const ModularZuvevuriruTxFrame& frame);
