#include "frame/frame_segment.h"

#include "frame/byte_codec.h"

#include <algorithm>
#include <string_view>

using frame_bytes::readLE;
using frame_bytes::writeLE;

namespace {

const char* const kCorruptedSegment = "corrupted segment...";

// The name field of `nameLength` bytes at p: without its last byte when that byte is zero.
std::string_view segmentNameAt(const uint8_t* p, uint8_t nameLength) {
    std::size_t n = nameLength;
    if (n > 0 && p[n - 1] == 0)
        --n;
    return {reinterpret_cast<const char*>(p), n};
}
std::string readSegmentName(const uint8_t* p, uint8_t nameLength) { return std::string(segmentNameAt(p, nameLength)); }

}  // namespace

AbstractZuvevuriruFrameSegment::AbstractZuvevuriruFrameSegment(std::string name, uint16_t version)
    : segmentName(std::move(name)), segmentVersion(version) {}

AbstractZuvevuriruFrameSegment::AbstractZuvevuriruFrameSegment(const uint8_t* buffer, uint64_t length) {
    readSerialised(buffer, length);
}

void AbstractZuvevuriruFrameSegment::readSerialised(const uint8_t* buffer, uint64_t length) {
    if (length < 4)
        throw std::runtime_error(kCorruptedSegment);
    const uint64_t segmentLength = readLE<uint32_t>(buffer);
    if (length < segmentLength)
        throw std::runtime_error(kCorruptedSegment);
    if (length < 5)
        throw std::runtime_error(kCorruptedSegment);
    const uint8_t nameLength = buffer[4];
    const uint64_t headerLength = uint64_t{nameLength} + 7;
    if (headerLength > length)
        throw std::runtime_error(kCorruptedSegment);
    const uint16_t version = readLE<uint16_t>(buffer + 5 + nameLength);
    if (length < segmentLength + 4)
        throw std::underflow_error("Cannot parse the segment [" + readSegmentName(buffer + 5, nameLength) +
                                   "] version [" + std::to_string(version) + "[with less than " +
                                   std::to_string(segmentLength + 4) + "B.");
    segmentName.assign(segmentNameAt(buffer + 5, nameLength));
    segmentVersion = version;
    segmentPayload.assign(buffer + headerLength, buffer + length);
    rawBuffer.assign(buffer, buffer + length);
    rawBufferSynced = true;
}

std::string AbstractZuvevuriruFrameSegment::toString() const {
    return segmentName + "(" + std::to_string(segmentVersion) + "): " + std::to_string(totalLength()) + "B";
}

std::tuple<std::string, uint32_t, uint16_t, uint32_t> AbstractZuvevuriruFrameSegment::extractSegmentMetaData(
    const uint8_t* buffer, uint32_t length) {
    if (length < 4)
        throw std::runtime_error(kCorruptedSegment);
    const uint32_t segmentLength = readLE<uint32_t>(buffer);
    const uint64_t available = uint64_t{segmentLength} + 4;
    if (length < available || available < 5)
        throw std::runtime_error(kCorruptedSegment);
    const uint8_t nameLength = buffer[4];
    const uint32_t headerLength = uint32_t{nameLength} + 7;
    if (headerLength > available)
        throw std::runtime_error(kCorruptedSegment);
    return {readSegmentName(buffer + 5, nameLength), segmentLength, readLE<uint16_t>(buffer + 5 + nameLength),
            headerLength};
}

uint32_t AbstractZuvevuriruFrameSegment::totalLength() const {
    return static_cast<uint32_t>(segmentPayload.size() + segmentName.size() + 8);
}

uint32_t AbstractZuvevuriruFrameSegment::toBuffer(uint8_t* buffer, std::optional<uint32_t> capacity) const {
    const uint32_t total = totalLength();
    if (capacity && *capacity < total)
        throw std::invalid_argument("buffer not long enough...");
    std::copy(segmentPayload.begin(), segmentPayload.end(), writeHeader(buffer));
    return total;
}

uint8_t* AbstractZuvevuriruFrameSegment::writeHeader(uint8_t* buffer) const {
    writeLE<uint32_t>(buffer, totalLength() - 4);
    buffer[4] = static_cast<uint8_t>(segmentName.size() + 1);
    std::copy(segmentName.begin(), segmentName.end(), buffer + 5);
    uint8_t* p = buffer + 5 + segmentName.size();
    *p++ = 0;
    writeLE<uint16_t>(p, segmentVersion);
    return p + 2;
}

const std::vector<uint8_t>& AbstractZuvevuriruFrameSegment::getSyncedRawBuffer() const {
    if (!rawBufferSynced) {
        rawBuffer.assign(totalLength(), 0);
        toBuffer(rawBuffer.data(), static_cast<uint32_t>(rawBuffer.size()));
        rawBufferSynced = true;
    }
    return rawBuffer;
}

std::size_t AbstractZuvevuriruFrameSegment::serialisedLength() const {
    return rawBufferSynced ? rawBuffer.size() : totalLength();
}

void AbstractZuvevuriruFrameSegment::appendSerialised(std::vector<uint8_t>& out) const {
    if (rawBufferSynced) {
        out.insert(out.end(), rawBuffer.begin(), rawBuffer.end());
        return;
    }
    // The header, then the payload straight from its memory: the record is
    // written once, with no zero fill before it.
    const std::size_t start = out.size();
    out.resize(start + segmentName.size() + 8);
    writeHeader(out.data() + start);
    out.insert(out.end(), segmentPayload.begin(), segmentPayload.end());
}

void AbstractZuvevuriruFrameSegment::replacePayload(std::vector<uint8_t> payload, uint16_t version) {
    segmentPayload = std::move(payload);
    segmentVersion = version;
    rawBufferSynced = false;
}

std::vector<uint8_t>& AbstractZuvevuriruFrameSegment::rewrittenPayload(uint16_t version) {
    segmentPayload.clear();
    segmentVersion = version;
    rawBufferSynced = false;
    return segmentPayload;
}

void AbstractZuvevuriruFrameSegment::requireSegmentName(const std::string& className,
                                                        const std::string& expectedName) const {
    if (segmentName != expectedName)
        throw std::runtime_error(className + " cannot parse the segment named " + segmentName + ".");
}

void AbstractZuvevuriruFrameSegment::throwUnsupportedVersion(const std::string& className) const {
    throw std::runtime_error(className + " cannot parse the segment with version v" + std::to_string(segmentVersion) +
                             ".");
}

std::ostream& operator<<(std::ostream& os, const AbstractZuvevuriruFrameSegment& segment) {
    return os << segment.toString();
}

void checkExactPayloadLength(const std::string& readerName, uint32_t length, uint32_t expected) {
    if (length < expected)
        throw std::runtime_error(readerName + " cannot parse the segment with insufficient buffer length.");
    if (length != expected)
        throw std::runtime_error(readerName + " cannot parse the segment with mismatched buffer length.");
}
