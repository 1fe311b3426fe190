// One received frame: the Rx segments the receiver measured, the MPDUs it
// received, and what was parsed out of them (MAC header, the platform's frame
// header and the Tx segments behind it). Its stored form is the
// received-frame record:
//
//   uint32 frameLength (record length - 4) | uint32 magic 0x20150315 |
//   uint16 version (1 or 2) | uint8 numRxSegments | uint16 numMPDU (version 2) |
//   Rx segments | MPDUs (version 2: uint32 length + bytes each; version 1: one
//   MPDU up to the end of the record)
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "frame/baseband_signal_segment.h"
#include "frame/cargo_segment.h"
#include "frame/csi_segment.h"
#include "frame/extra_info_segment.h"
#include "frame/frame_header.h"
#include "frame/mvm_extra_segment.h"
#include "frame/payload_segment.h"
#include "frame/rx_sbasic_segment.h"
#include "frame/sdr_extra_segment.h"

#pragma pack(push, 1)
struct ModularZuvevuriruRxFrameHeader {
    static constexpr uint32_t kMagicWord = 0x20150315;

    uint32_t frameLength = 0;
    uint32_t magicWord = kMagicWord;
    uint16_t frameVersion = 2;
    uint8_t numRxSegments = 0;
    uint16_t numMPDU = 1;
};
#pragma pack(pop)
static_assert(sizeof(ModularZuvevuriruRxFrameHeader) == 13);

class ModularZuvevuriruRxFrame {
public:
    ModularZuvevuriruRxFrameHeader rxFrameHeader;
    std::shared_ptr<RxSBasicSegment> rxSBasicSegment;
    std::shared_ptr<ExtraInfoSegment> rxExtraInfoSegment;
    std::shared_ptr<CSISegment> csiSegment;
    std::shared_ptr<MVMExtraSegment> mvmExtraSegment;
    std::shared_ptr<SDRExtraSegment> sdrExtraSegment;
    std::shared_ptr<CSISegment> legacyCSISegment;
    std::shared_ptr<BasebandSignalSegment> basebandSignalSegment;
    std::map<std::string, std::shared_ptr<AbstractZuvevuriruFrameSegment>> rxUnknownSegments;
    ieee80211_mac_frame_header standardHeader;
    std::vector<std::vector<uint8_t>> mpdus;
    bool isNDP = false;
    std::optional<ZuvevuriruFrameHeader> frameHeader;
    std::shared_ptr<ExtraInfoSegment> txExtraInfoSegment;
    std::vector<std::shared_ptr<PayloadSegment>> payloadSegments;
    std::vector<std::shared_ptr<CargoSegment>> cargoSegments;
    std::map<std::string, std::shared_ptr<AbstractZuvevuriruFrameSegment>> txUnknownSegments;
    std::vector<uint8_t> rawBuffer;

    ModularZuvevuriruRxFrame() = default;
    ModularZuvevuriruRxFrame(const ModularZuvevuriruRxFrame&) = default;
    ModularZuvevuriruRxFrame(ModularZuvevuriruRxFrame&&) noexcept = default;
    ModularZuvevuriruRxFrame& operator=(const ModularZuvevuriruRxFrame&) = default;
    ModularZuvevuriruRxFrame& operator=(ModularZuvevuriruRxFrame&&) noexcept = default;
    ~ModularZuvevuriruRxFrame() = default;

    // Never throws. A record whose length or magic does not match gives an
    // empty optional silently; one whose contents do not parse gives an empty
    // optional and one line on standard output. With `interpolateCSI` the CSI
    // of the "CSI" and "LegacyCSI" segments is preprocessed in place.
    static std::optional<ModularZuvevuriruRxFrame> fromBuffer(const uint8_t* buffer, uint32_t bufferLength,
                                                              bool interpolateCSI = false);
    // The same, the frame keeping `record` itself as its raw buffer.
    static std::optional<ModularZuvevuriruRxFrame> fromBuffer(std::vector<uint8_t>&& record,
                                                              bool interpolateCSI = false);
    // The same again, read into the memory of `spent`, a frame no longer
    // needed: its MPDU lists, and those of its payload segments that no one
    // else holds (a segment someone holds is left to them, untouched).
    static std::optional<ModularZuvevuriruRxFrame> fromBuffer(std::vector<uint8_t>&& record,
                                                              ModularZuvevuriruRxFrame&& spent,
                                                              bool interpolateCSI = false);

    // The raw buffer when there is one, otherwise a version-2 record composed
    // from the segments and MPDUs.
    std::vector<uint8_t> toBuffer() const;

    // The version-2 record composed from the segments and MPDUs, written over
    // `out` (whose memory is reused).
    void composeBuffer(std::vector<uint8_t>& out) const;

    // Rebuilds the MPDU from the parsed headers and Tx segments (when there is
    // a frame header) and then the raw buffer.
    void rebuildRawBuffer();

    std::string toString() const;

    // Joins the Cargo fragments of one task into one frame; empty unless the
    // fragments form a complete group (see PayloadCargo::isCompleteGroup),
    // whatever order they come in.
    static std::optional<ModularZuvevuriruRxFrame> concatenateFragmentedZuvevuriruRxFrames(
        const std::vector<ModularZuvevuriruRxFrame>& frames);

private:
    void addRxSegment(const uint8_t* segment, uint32_t length, std::size_t offsetInRecord, bool interpolateCSI);
    // `payloadsRead` counts the payload segments read so far; the list's
    // entries beyond them are an earlier frame's, to be read over or replaced.
    void addTxSegment(const uint8_t* segment, uint32_t length, std::size_t& payloadsRead);
    void parseMPDU(const std::vector<uint8_t>& mpdu, std::size_t& payloadsRead);
    // The frame read out of its raw buffer, which holds the whole record.
    static std::optional<ModularZuvevuriruRxFrame> parseRawBuffer(ModularZuvevuriruRxFrame&& frame,
                                                                  bool interpolateCSI);
    uint8_t countTxSegments() const;
};

std::ostream& operator<<(std::ostream& os, const ModularZuvevuriruRxFrame& frame);
