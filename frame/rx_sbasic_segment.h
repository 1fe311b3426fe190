#pragma once
// The receive summary of a received frame and its segment "RxSBasic" (versions 1 to 6 read,
// version 6, the 77-byte record itself, written).

#include "frame/frame_enums.h"
#include "frame/frame_segment.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct RxSBasic {
    ZuvevuriruDeviceType deviceType;
    uint64_t timestamp;
    uint64_t systemNs;  // host time of reception, ns
    int16_t centerFreq;
    int16_t centerFreq2;
    int16_t controlFreq;
    ChannelBandwidthEnum cbw;
    PacketFormatEnum packetFormat;
    ChannelBandwidthEnum pktCbw;
    GuardIntervalEnum guardInterval;
    uint8_t mcs;
    uint8_t numSTS;
    uint8_t numESS;
    uint8_t numRx;
    uint8_t numUser;
    uint8_t userIndex;
    float noiseFloor;      // dBm
    float rss;             // dBm
    float rssPerChain[8];  // dBm; the first numRx entries are used

    std::vector<uint8_t> toBuffer() const;
    // Throws for a device type, packet format or guard interval that has no text.
    std::string toString() const;
};
#pragma pack(pop)
static_assert(sizeof(RxSBasic) == 77);

std::ostream& operator<<(std::ostream& os, const RxSBasic& basic);

class RxSBasicSegment : public AbstractZuvevuriruFrameSegment {
public:
    static constexpr const char* kName = "RxSBasic";
    static constexpr uint16_t kCurrentVersion = 6;

    RxSBasicSegment();
    explicit RxSBasicSegment(const RxSBasic& basic);
    RxSBasicSegment(const uint8_t* buffer, uint32_t bufferLength);

    const RxSBasic& getBasic() const { return basic; }
    void setBasic(const RxSBasic& newBasic);

    std::string toString() const override;

private:
    static const SolutionMap<RxSBasic> versionedSolutionMap;
    static SolutionMap<RxSBasic> initializeSolutionMap();

    RxSBasic basic{};
};
