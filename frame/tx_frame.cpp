#include "frame/tx_frame.h"

#include <cstring>
#include <mutex>
#include <random>
#include <stdexcept>

using Frame = ModularZuvevuriruTxFrame;

ZuvevuriruFrameHeader& Frame::ensureFrameHeader() {
    if (!frameHeader)
        frameHeader.emplace();
    return *frameHeader;
}

Frame& Frame::setTxParameters(const ZuvevuriruFrameTxParameters& parameters) {
    txParameters = parameters;
    return *this;
}
Frame& Frame::setFrameFormat(PacketFormatEnum format) {
    txParameters.frameFormat = format;
    return *this;
}
Frame& Frame::setChannelBandwidth(const ChannelBandwidthEnum& cbw) {
    txParameters.cbw = cbw;
    return *this;
}
Frame& Frame::setGuardInterval(GuardIntervalEnum guardInterval) {
    txParameters.guardInterval = guardInterval;
    return *this;
}
Frame& Frame::setMCS(uint8_t mcs) { return setMCS(std::vector<uint8_t>{mcs}); }
Frame& Frame::setMCS(const std::vector<uint8_t>& mcsPerUser) {
    txParameters.mcs = mcsPerUser;
    return *this;
}
Frame& Frame::setNumSTS(uint8_t numSTS) { return setNumSTS(std::vector<uint8_t>{numSTS}); }
Frame& Frame::setNumSTS(const std::vector<uint8_t>& numSTSPerUser) {
    txParameters.numSTS = numSTSPerUser;
    return *this;
}
Frame& Frame::setChannelCoding(ChannelCodingEnum coding) {
    return setChannelCoding(std::vector<ChannelCodingEnum>{coding});
}
Frame& Frame::setChannelCoding(const std::vector<ChannelCodingEnum>& codingPerUser) {
    txParameters.coding = codingPerUser;
    return *this;
}
Frame& Frame::setNumExtraSounding(uint8_t numExtraSounding) {
    txParameters.numExtraSounding = numExtraSounding;
    return *this;
}
Frame& Frame::setForceSounding(bool forceSounding) {
    txParameters.forceSounding = forceSounding;
    return *this;
}
Frame& Frame::setTxHEExtendedRange(bool extendedRange) {
    txParameters.txHEExtendedRange = extendedRange;
    return *this;
}
Frame& Frame::setHEHighDoppler(bool highDoppler) {
    txParameters.heHighDoppler = highDoppler;
    return *this;
}
Frame& Frame::setHEMidamblePeriodicity(uint8_t periodicity) {
    txParameters.heMidamblePeriodicity = periodicity;
    return *this;
}
Frame& Frame::setDestinationAddress(const uint8_t* address) {
    std::memcpy(standardHeader.addr1, address, 6);
    return *this;
}
Frame& Frame::setSourceAddress(const uint8_t* address) {
    std::memcpy(standardHeader.addr2, address, 6);
    return *this;
}
Frame& Frame::set3rdAddress(const uint8_t* address) {
    std::memcpy(standardHeader.addr3, address, 6);
    return *this;
}
Frame& Frame::setSequenceId(uint16_t sequenceId) {
    standardHeader.seq = static_cast<uint16_t>((standardHeader.seq & 0x000F) | ((sequenceId & 0x0FFF) << 4));
    return *this;
}
Frame& Frame::setFragNumber(uint8_t fragNumber) {
    standardHeader.seq = static_cast<uint16_t>((standardHeader.seq & 0xFFF0) | (fragNumber & 0x0F));
    return *this;
}
Frame& Frame::setMoreFrags() {
    standardHeader.fc.moreFrags = 1;
    return *this;
}
Frame& Frame::setRetry() {
    standardHeader.fc.retry = 1;
    return *this;
}
Frame& Frame::setDeviceType(ZuvevuriruDeviceType deviceType) {
    ensureFrameHeader().deviceType = deviceType;
    return *this;
}
Frame& Frame::setZuvevuriruFrameType(uint8_t frameType) {
    ensureFrameHeader().frameType = frameType;
    return *this;
}
Frame& Frame::setTaskId(uint16_t taskId) {
    ensureFrameHeader().taskId = taskId;
    return *this;
}
Frame& Frame::setTxId(uint16_t txId) {
    ensureFrameHeader().txId = txId;
    return *this;
}

Frame& Frame::setRandomTaskId() {
    static std::mutex engineMutex;
    static std::mt19937 engine{std::random_device{}()};
    static std::uniform_int_distribution<int> distribution(10000, 65535);
    uint16_t taskId;
    {
        std::lock_guard lock(engineMutex);
        taskId = static_cast<uint16_t>(distribution(engine));
    }
    return setTaskId(taskId);
}

Frame& Frame::addSegment(const std::shared_ptr<AbstractZuvevuriruFrameSegment>& segment) {
    segments.push_back(segment);
    ensureFrameHeader().numSegments = static_cast<uint8_t>(segments.size());
    return *this;
}

std::shared_ptr<AbstractZuvevuriruFrameSegment> Frame::getSegment(const std::string& name) const {
    for (const auto& segment : segments)
        if (segment->segmentName == name)
            return segment;
    return {};
}

Frame& Frame::appendAMPDUFrame(const ModularZuvevuriruTxFrame& frame) {
    ampduFrames.push_back(frame);
    return *this;
}

void Frame::reset() {
    standardHeader = {};
    txParameters = {};
    frameHeader.emplace();
    segments.clear();
    ampduFrames.clear();
    attachedSignals.clear();
    arbitraryAMPDUContent.reset();
}

bool Frame::hasArbitraryAMPDUContent() const {
    return arbitraryAMPDUContent && !arbitraryAMPDUContent->empty() && !arbitraryAMPDUContent->front().empty();
}

std::vector<uint8_t> Frame::mpduBytes() const {
    constexpr std::size_t kMacLength = sizeof(ieee80211_mac_frame_header);
    constexpr std::size_t kHeaderLength = sizeof(ZuvevuriruFrameHeader);
    if (!frameHeader) {
        std::vector<uint8_t> mpdu(kMacLength);
        std::memcpy(mpdu.data(), &standardHeader, kMacLength);
        return mpdu;
    }
    if (frameHeader->numSegments != segments.size())
        throw std::overflow_error("ModularZuvevuriruTxFrame toBuffer method segment number in-consistent!");
    std::size_t total = kMacLength + kHeaderLength;
    for (const auto& segment : segments)
        total += segment->getSyncedRawBuffer().size();
    std::vector<uint8_t> mpdu(total);
    std::memcpy(mpdu.data(), &standardHeader, kMacLength);
    std::memcpy(mpdu.data() + kMacLength, &*frameHeader, kHeaderLength);
    std::size_t offset = kMacLength + kHeaderLength;
    for (const auto& segment : segments) {
        const auto& raw = segment->getSyncedRawBuffer();
        std::memcpy(mpdu.data() + offset, raw.data(), raw.size());
        offset += raw.size();
    }
    return mpdu;
}

std::vector<std::vector<uint8_t>> Frame::toBuffer() const {
    if (txParameters.NDPFrame)
        return {};
    if (hasArbitraryAMPDUContent())
        return *arbitraryAMPDUContent;
    std::vector<std::vector<uint8_t>> mpdus;
    mpdus.reserve(1 + ampduFrames.size());
    mpdus.push_back(mpduBytes());
    for (const auto& frame : ampduFrames)
        mpdus.push_back(frame.mpduBytes());
    return mpdus;
}

std::string Frame::toString() const {
    std::string text;
    if (txParameters.NDPFrame) {
        text = "TxFrame:{NDP frame";
    } else {
        text = "TxFrame:{" + standardHeader.toString();
        if (frameHeader)
            text += ", " + frameHeader->toString();
    }
    text += ", " + txParameters.toString();
    if (hasArbitraryAMPDUContent())
        return text + ", ArbitraryAMPDU:" + std::to_string(arbitraryAMPDUContent->size()) + "Pkts}";
    if (!ampduFrames.empty())
        return text + ", AMPDU (incl. self):" + std::to_string(ampduFrames.size() + 1) + " Pkts}";
    if (!segments.empty()) {
        text += ", Segments:(";
        for (std::size_t i = 0; i < segments.size(); ++i)
            text += (i ? ", " : "") + segments[i]->toString();
        text += ")";
    }
    return text + "}";
}

std::ostream& operator<<(std::ostream& os, const ModularZuvevuriruTxFrame& frame) { return os << frame.toString(); }
