#include "frame/rx_sbasic_segment.h"

#include "frame/byte_codec.h"

#include <cstring>
#include <sstream>

using frame_bytes::readLE;

namespace {

// Where an older payload version keeps each field. Negative offsets name what the parser fills in.
constexpr int kZero = -1;
constexpr int kSameAsCenterFreq = -2;
constexpr int kSameAsCbw = -3;
constexpr int kOne = -4;

enum class LevelCoding { RelativeToNoiseFloor, AbsoluteInt8 };

struct PayloadLayout {
    uint16_t version;
    uint32_t size;
    int systemNs, centerFreq, centerFreq2, controlFreq, cbw, packetFormat, pktCbw, guardInterval, mcs, numSTS,
        numESS, numRx, numUser, userIndex, noiseFloor, rss, rssPerChain;
    int numChainLevels;
    LevelCoding levels;
};

// clang-format off
constexpr PayloadLayout kLayouts[] = {
    // ver size  sysNs  cf  cf2                ctrl               cbw pf  pktCbw      gi  mcs sts ess rx  nUsr  uIdx   nf  rss chains n
    {1, 26, kZero, 10, kSameAsCenterFreq, kSameAsCenterFreq, 13, 12, kSameAsCbw, 15, 17, 18, 19, 20, kOne, kZero, 21, 22, 23, 3, LevelCoding::RelativeToNoiseFloor},
    {2, 28, kZero, 10, kSameAsCenterFreq, kSameAsCenterFreq, 13, 12, kSameAsCbw, 15, 17, 18, 19, 20, 21,   22,    23, 24, 25, 3, LevelCoding::RelativeToNoiseFloor},
    {3, 32, kZero, 10, kZero,             12,                14, 16, 17,         19, 21, 22, 23, 24, 25,   26,    27, 28, 29, 3, LevelCoding::AbsoluteInt8},
    {4, 40, 10,    18, kSameAsCenterFreq, 20,                22, 24, 25,         27, 29, 30, 31, 32, 33,   34,    35, 36, 37, 3, LevelCoding::AbsoluteInt8},
    {5, 47, 10,    18, 20,                22,                24, 26, 27,         29, 31, 32, 33, 34, 35,   36,    37, 38, 39, 8, LevelCoding::AbsoluteInt8},
};
// clang-format on

RxSBasic parseOlderVersion(const PayloadLayout& layout, const uint8_t* p, uint32_t length) {
    checkExactPayloadLength("RxSBasicSegment v" + std::to_string(layout.version) + "Parser", length, layout.size);
    auto u8 = [&](int offset, uint8_t fill) { return offset >= 0 ? p[offset] : fill; };
    auto level = [&](int offset) { return static_cast<float>(static_cast<int8_t>(p[offset])); };
    RxSBasic r{};
    r.deviceType = readLE<ZuvevuriruDeviceType>(p);
    r.timestamp = readLE<uint64_t>(p + 2);
    r.systemNs = layout.systemNs >= 0 ? readLE<uint64_t>(p + layout.systemNs) : 0;
    r.centerFreq = readLE<int16_t>(p + layout.centerFreq);
    r.centerFreq2 = layout.centerFreq2 >= 0              ? readLE<int16_t>(p + layout.centerFreq2)
                    : layout.centerFreq2 == kSameAsCenterFreq ? r.centerFreq
                                                              : int16_t{0};
    r.controlFreq = layout.controlFreq >= 0 ? readLE<int16_t>(p + layout.controlFreq) : r.centerFreq;
    r.cbw = readLE<ChannelBandwidthEnum>(p + layout.cbw);
    r.packetFormat = static_cast<PacketFormatEnum>(p[layout.packetFormat]);
    r.pktCbw = layout.pktCbw >= 0 ? readLE<ChannelBandwidthEnum>(p + layout.pktCbw) : r.cbw;
    r.guardInterval = readLE<GuardIntervalEnum>(p + layout.guardInterval);
    r.mcs = p[layout.mcs];
    r.numSTS = p[layout.numSTS];
    r.numESS = p[layout.numESS];
    r.numRx = p[layout.numRx];
    r.numUser = u8(layout.numUser, 1);
    r.userIndex = u8(layout.userIndex, 0);
    const float offset = layout.levels == LevelCoding::RelativeToNoiseFloor ? level(layout.noiseFloor) : 0.0f;
    r.noiseFloor = level(layout.noiseFloor);
    r.rss = level(layout.rss) + offset;
    for (int i = 0; i < layout.numChainLevels; ++i)
        r.rssPerChain[i] = level(layout.rssPerChain + i) + offset;
    return r;
}

RxSBasic parseVersion6(const uint8_t* p, uint32_t length) {
    checkExactPayloadLength("RxSBasicSegment v6Parser", length, sizeof(RxSBasic));
    return readLE<RxSBasic>(p);
}

}  // namespace

std::vector<uint8_t> RxSBasic::toBuffer() const {
    const auto* bytes = reinterpret_cast<const uint8_t*>(this);
    return std::vector<uint8_t>(bytes, bytes + sizeof(RxSBasic));
}

std::string RxSBasic::toString() const {
    // Packed fields are copied out before they are streamed.
    const ChannelBandwidthEnum channelCbw = cbw, packetCbw = pktCbw;
    const int16_t center = centerFreq, center2 = centerFreq2, control = controlFreq;
    const uint64_t time = timestamp, system = systemNs;
    const float nf = noiseFloor, level = rss;
    std::ostringstream os;
    os << "RxSBasic:[device=" << DeviceType2String(deviceType) << ", center=" << center;
    if (center2 != center)
        os << ", center2=" << center2;
    os << ", control=" << control << ", CBW=" << channelCbw << ", format=" << PacketFormat2String(packetFormat)
       << ", Pkt_CBW=" << packetCbw << ", MCS=" << unsigned{mcs} << ", numSTS=" << unsigned{numSTS}
       << ", GI=" << GuardInterval2String(guardInterval) << ", UsrIdx/NUsr=(" << unsigned{userIndex} << "/"
       << unsigned{numUser} << "), timestamp=" << time << ", system_ns=" << system << ", NF=" << nf
       << ", RSS=" << level << "]";
    return os.str();
}

std::ostream& operator<<(std::ostream& os, const RxSBasic& basic) { return os << basic.toString(); }

AbstractZuvevuriruFrameSegment::SolutionMap<RxSBasic> RxSBasicSegment::initializeSolutionMap() {
    SolutionMap<RxSBasic> map;
    for (const auto& layout : kLayouts)
        map.emplace(layout.version,
                    [&layout](const uint8_t* p, uint32_t n) { return parseOlderVersion(layout, p, n); });
    map.emplace(6, parseVersion6);
    return map;
}

const AbstractZuvevuriruFrameSegment::SolutionMap<RxSBasic> RxSBasicSegment::versionedSolutionMap =
    RxSBasicSegment::initializeSolutionMap();

RxSBasicSegment::RxSBasicSegment() : AbstractZuvevuriruFrameSegment(kName, kCurrentVersion) {}

RxSBasicSegment::RxSBasicSegment(const RxSBasic& basic) : RxSBasicSegment() { setBasic(basic); }

RxSBasicSegment::RxSBasicSegment(const uint8_t* buffer, uint32_t bufferLength)
    : AbstractZuvevuriruFrameSegment(buffer, bufferLength) {
    basic = parseVersionedPayload("RxSBasicSegment", kName, versionedSolutionMap);
}

void RxSBasicSegment::setBasic(const RxSBasic& newBasic) {
    basic = newBasic;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&basic);
    rewrittenPayload(kCurrentVersion).assign(bytes, bytes + sizeof(basic));
}

std::string RxSBasicSegment::toString() const { return basic.toString(); }
