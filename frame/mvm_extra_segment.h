#pragma once
// The 272-byte CSI header of NICs driven by the MVM driver family and the data behind it, carried
// by the segment "MVMExtra" (version 1). A process-wide hook may rewrite every header read.

#include "frame/frame_segment.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The 32-bit rate-and-flags word of a header, carried whole.
struct IntelRateNFlag {
    uint32_t value = 0;
};

struct IntelMVMParsedCSIHeader {
    static constexpr std::size_t kLength = 272;
    // Header offsets of the named uint32 fields.
    static constexpr uint32_t kIQDataSizeOffset = 0;
    static constexpr uint32_t kFTMClockOffset = 8;
    static constexpr uint32_t kNumTonesOffset = 52;
    static constexpr uint32_t kRateNFlagsOffset = 92;

    std::array<uint8_t, kLength> bytes{};

    bool operator==(const IntelMVMParsedCSIHeader& other) const { return bytes == other.bytes; }
    bool operator!=(const IntelMVMParsedCSIHeader& other) const { return !(*this == other); }

    uint32_t field(uint32_t offset) const;
    void setField(uint32_t offset, uint32_t value);
    uint32_t iqDataSize() const { return field(kIQDataSizeOffset); }
    uint32_t ftmClock() const { return field(kFTMClockOffset); }
    uint32_t numTones() const { return field(kNumTonesOffset); }

    IntelRateNFlag getRateNFlagInterpretation() const;

    // Registers the layout "MVMExtra" version 1 (field offsets in the segment payload).
    static void registerDefaultMVMHeaderInterpretation();
};

struct IntelMVMExtraInfo {
    uint16_t headerLength = 0;     // as the payload announces it
    std::vector<uint8_t> rawData;  // the header as kept, then the CSI data
    IntelMVMParsedCSIHeader parsedHeader;

    // headerLength, then rawData.
    std::vector<uint8_t> toBuffer() const;
};

class MVMExtraSegment : public AbstractZuvevuriruFrameSegment {
public:
    static constexpr const char* kName = "MVMExtra";
    static constexpr uint16_t kCurrentVersion = 1;
    using HeaderManipulator = std::function<void(IntelMVMParsedCSIHeader&)>;

    MVMExtraSegment();
    MVMExtraSegment(const uint8_t* buffer, uint32_t bufferLength);

    const IntelMVMExtraInfo& getMvmExtra() const { return mvmExtra; }
    void setMvmExtra(const IntelMVMExtraInfo& extra);

    // Only the first call in the life of the process counts; an empty function given then leaves
    // the segment without hook for good.
    static void setHeaderManipulator(const HeaderManipulator& manipulator);
    static void manipulateHeader(IntelMVMParsedCSIHeader& header);

    std::string toString() const override;

private:
    static const SolutionMap<IntelMVMExtraInfo> versionedSolutionMap;
    static SolutionMap<IntelMVMExtraInfo> initializeSolutionMap();
    static HeaderManipulator headerManipulator;

    IntelMVMExtraInfo mvmExtra;
};
