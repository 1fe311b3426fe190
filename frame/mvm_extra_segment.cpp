#include "frame/mvm_extra_segment.h"

#include "frame/byte_codec.h"
#include "frame/dynamic_content.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace {

constexpr std::size_t kPayloadHeaderOffset = 2;  // behind the uint16 header length
constexpr uint8_t kUint32TypeCode = 5;

IntelMVMExtraInfo parseVersion1(const uint8_t* p, uint32_t length) {
    constexpr std::size_t kMinimum = kPayloadHeaderOffset + IntelMVMParsedCSIHeader::kLength;
    if (length < kMinimum || length - 2 < frame_bytes::readLE<uint16_t>(p))
        throw std::runtime_error("MVMExtraSegment v1Parser cannot parse the segment with insufficient buffer length.");
    IntelMVMExtraInfo info;
    info.headerLength = frame_bytes::readLE<uint16_t>(p);
    std::copy_n(p + kPayloadHeaderOffset, IntelMVMParsedCSIHeader::kLength, info.parsedHeader.bytes.begin());
    MVMExtraSegment::manipulateHeader(info.parsedHeader);
    info.rawData.assign(info.parsedHeader.bytes.begin(), info.parsedHeader.bytes.end());
    info.rawData.insert(info.rawData.end(), p + kMinimum, p + length);
    return info;
}

}  // namespace

uint32_t IntelMVMParsedCSIHeader::field(uint32_t offset) const {
    return frame_bytes::readLE<uint32_t>(bytes.data() + offset);
}

void IntelMVMParsedCSIHeader::setField(uint32_t offset, uint32_t value) {
    frame_bytes::writeLE<uint32_t>(bytes.data() + offset, value);
}

IntelRateNFlag IntelMVMParsedCSIHeader::getRateNFlagInterpretation() const { return {field(kRateNFlagsOffset)}; }

void IntelMVMParsedCSIHeader::registerDefaultMVMHeaderInterpretation() {
    auto at = [](const char* name, uint32_t headerOffset) {
        return DynamicContentField{name, kUint32TypeCode, static_cast<uint32_t>(headerOffset + kPayloadHeaderOffset),
                                   1};
    };
    DynamicContentTypeDictionary::getInstance()->registerType(DynamicContentType(
        MVMExtraSegment::kName, 1,
        {at("IQDataSize", kIQDataSizeOffset), at("FTMClock", kFTMClockOffset), at("NumTones", kNumTonesOffset),
         at("RateNFlags", kRateNFlagsOffset)}));
}

std::vector<uint8_t> IntelMVMExtraInfo::toBuffer() const {
    std::vector<uint8_t> out(2 + rawData.size());
    frame_bytes::writeLE<uint16_t>(out.data(), headerLength);
    std::copy(rawData.begin(), rawData.end(), out.begin() + 2);
    return out;
}

MVMExtraSegment::HeaderManipulator MVMExtraSegment::headerManipulator;

void MVMExtraSegment::setHeaderManipulator(const HeaderManipulator& manipulator) {
    static std::once_flag installed;
    std::call_once(installed, [&] { headerManipulator = manipulator; });
}

void MVMExtraSegment::manipulateHeader(IntelMVMParsedCSIHeader& header) {
    if (headerManipulator)
        headerManipulator(header);
}

AbstractZuvevuriruFrameSegment::SolutionMap<IntelMVMExtraInfo> MVMExtraSegment::initializeSolutionMap() {
    return {{1, parseVersion1}};
}

const AbstractZuvevuriruFrameSegment::SolutionMap<IntelMVMExtraInfo> MVMExtraSegment::versionedSolutionMap =
    MVMExtraSegment::initializeSolutionMap();

MVMExtraSegment::MVMExtraSegment() : AbstractZuvevuriruFrameSegment(kName, kCurrentVersion) {}

MVMExtraSegment::MVMExtraSegment(const uint8_t* buffer, uint32_t bufferLength)
    : AbstractZuvevuriruFrameSegment(buffer, bufferLength) {
    // Kept through the setter, so a header rewritten by the hook is also what is written back.
    setMvmExtra(parseVersionedPayload("MVMExtraSegment", kName, versionedSolutionMap));
}

void MVMExtraSegment::setMvmExtra(const IntelMVMExtraInfo& extra) {
    mvmExtra = extra;
    replacePayload(mvmExtra.toBuffer(), kCurrentVersion);
}

std::string MVMExtraSegment::toString() const {
    const auto& header = mvmExtra.parsedHeader;
    return segmentName + ":[hdr_len=" + std::to_string(mvmExtra.headerLength) +
           ", csi_len=" + std::to_string(header.iqDataSize()) + "B, num_tone=" + std::to_string(header.numTones()) +
           ", ftm_clock=" + std::to_string(header.ftmClock()) + "]";
}
