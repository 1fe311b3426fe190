#include "frame/extra_info_segment.h"

#include <stdexcept>

namespace {

ExtraInfo parsePayload(const uint8_t* p, uint32_t length) {
    const char* const mismatched = "ExtraInfoSegment cannot decode due to the mismatched buffer length.";
    ExtraInfo info;
    const int consumed = ExtraInfo::fromBinary(p, &info, 0, length);
    if (consumed < 0)  // shorter than the feature code requires
        throw std::runtime_error(mismatched);
    if (consumed != info.calculateBufferLength() + 4)
        throw std::runtime_error("ExtraInfoSegment cannot decode the given buffer.");
    if (length != static_cast<uint32_t>(consumed))
        throw std::runtime_error(mismatched);
    return info;
}

}  // namespace

AbstractZuvevuriruFrameSegment::SolutionMap<ExtraInfo> ExtraInfoSegment::initializeSolutionMap() {
    return {{1, parsePayload}, {2, parsePayload}};
}

const AbstractZuvevuriruFrameSegment::SolutionMap<ExtraInfo> ExtraInfoSegment::versionedSolutionMap =
    ExtraInfoSegment::initializeSolutionMap();

ExtraInfoSegment::ExtraInfoSegment() : AbstractZuvevuriruFrameSegment(kName, kCurrentVersion) {}

ExtraInfoSegment::ExtraInfoSegment(const ExtraInfo& info) : ExtraInfoSegment() { setExtraInfo(info); }

ExtraInfoSegment::ExtraInfoSegment(ExtraInfo&& info) : ExtraInfoSegment() {
    extraInfo = std::move(info);
    replacePayload(extraInfo.toBuffer(), kCurrentVersion);
}

ExtraInfoSegment::ExtraInfoSegment(const uint8_t* buffer, uint32_t bufferLength)
    : AbstractZuvevuriruFrameSegment(buffer, bufferLength) {
    extraInfo = parseVersionedPayload("ExtraInfoSegment", kName, versionedSolutionMap);
}

void ExtraInfoSegment::setExtraInfo(const ExtraInfo& info) {
    extraInfo = info;
    replacePayload(extraInfo.toBuffer(), kCurrentVersion);
}

std::string ExtraInfoSegment::toString() const { return extraInfo.toString(); }
