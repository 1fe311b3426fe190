#pragma once
// Named, versioned, length-prefixed segments: the common base of every segment a frame carries.
//
// Wire format (little-endian):
//   uint32 segmentLength   bytes after this field: nameLength + 2 + payload length
//   uint8  nameLength      name characters + 1 (terminating zero)
//   char   name[nameLength]
//   uint16 version
//   uint8  payload[...]

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

struct AbstractZuvevuriruFrameSegment {
    std::string segmentName;
    uint16_t segmentVersion = 0;
    std::vector<uint8_t> segmentPayload;
    mutable std::vector<uint8_t> rawBuffer;
    mutable bool rawBufferSynced = false;

    // Reads one whole segment of `length` bytes; the raw buffer then holds exactly these bytes.
    AbstractZuvevuriruFrameSegment(const uint8_t* buffer, uint64_t length);

    // What the constructor above reads, read over this segment (its buffers'
    // memory kept). Throws as the constructor does, the segment then unchanged.
    void readSerialised(const uint8_t* buffer, uint64_t length);

    virtual std::string toString() const;
    virtual ~AbstractZuvevuriruFrameSegment() = default;

    // (name, segmentLength, version, header length) of the segment at `buffer`; reads only the header.
    static std::tuple<std::string, uint32_t, uint16_t, uint32_t> extractSegmentMetaData(const uint8_t* buffer,
                                                                                     uint32_t length);

    // Writes the segment and returns its total length; throws std::invalid_argument when
    // `capacity` is given and too small.
    uint32_t toBuffer(uint8_t* buffer, std::optional<uint32_t> capacity = std::nullopt) const;

    // The serialised segment, rebuilt first when it is out of date.
    const std::vector<uint8_t>& getSyncedRawBuffer() const;

    // The length of the serialised segment, and the serialised segment appended
    // to `out`, written straight from the payload when the raw buffer is out of
    // date (which stays so).
    std::size_t serialisedLength() const;
    void appendSerialised(std::vector<uint8_t>& out) const;

    // segmentLength + 4.
    uint32_t totalLength() const;

protected:
    AbstractZuvevuriruFrameSegment(std::string name, uint16_t version);

    // Replaces the payload with `payload` under `version` and marks the raw buffer out of date.
    void replacePayload(std::vector<uint8_t> payload, uint16_t version);

    // The payload emptied for the caller to write anew (its memory kept), under `version`.
    std::vector<uint8_t>& rewrittenPayload(uint16_t version);

    // The per-version payload parsers of one concrete segment class.
    template <typename PayloadT>
    using SolutionMap = std::map<uint16_t, std::function<PayloadT(const uint8_t*, uint32_t)>>;

    // Checks the name read against `expectedName` and parses the payload with the parser of the
    // version read. `className` starts both error messages.
    template <typename PayloadT>
    PayloadT parseVersionedPayload(const std::string& className, const std::string& expectedName,
                                   const SolutionMap<PayloadT>& solutions) const {
        requireSegmentName(className, expectedName);
        const auto it = solutions.find(segmentVersion);
        if (it == solutions.end())
            throwUnsupportedVersion(className);
        return it->second(segmentPayload.data(), static_cast<uint32_t>(segmentPayload.size()));
    }

    void requireSegmentName(const std::string& className, const std::string& expectedName) const;
    [[noreturn]] void throwUnsupportedVersion(const std::string& className) const;

private:
    // Writes the header (lengths, name, version) at `buffer`; returns where the payload goes.
    uint8_t* writeHeader(uint8_t* buffer) const;
};

std::ostream& operator<<(std::ostream& os, const AbstractZuvevuriruFrameSegment& segment);

// Failures of the fixed-size payload readers: "<reader> cannot parse the segment with
// insufficient buffer length." for a short payload, "... mismatched buffer length." for any other
// wrong length.
void checkExactPayloadLength(const std::string& readerName, uint32_t length, uint32_t expected);
