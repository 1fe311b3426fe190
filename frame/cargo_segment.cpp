#include "frame/cargo_segment.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "frame/byte_codec.h"

using frame_bytes::appendLE;
using frame_bytes::readLE;

CargoCompression::Transform CargoCompression::compressor;
CargoCompression::Transform CargoCompression::decompressor;

std::vector<uint8_t> PayloadCargo::toBuffer() const
{
    std::vector<uint8_t> out;
    out.reserve(kHeaderLength + payloadData.size());
    appendLE(out, totalLength());
    appendLE(out, taskId);
    appendLE(out, numSegs);
    appendLE(out, sequence);
    appendLE(out, totalParts);
    appendLE(out, static_cast<uint8_t>(compressed ? 1 : 0));
    appendLE(out, totalPayloadLength);
    out.insert(out.end(), payloadData.begin(), payloadData.end());
    return out;
}

uint32_t PayloadCargo::totalLength() const { return static_cast<uint32_t>(payloadData.size() + kHeaderLength - 4); }

std::shared_ptr<PayloadCargo> PayloadCargo::fromBuffer(const uint8_t* buffer, uint32_t length)
{
    if (length < kHeaderLength || uint64_t{readLE<uint32_t>(buffer)} + 4 != length)
        throw std::runtime_error("cargo segment length inconsistent");
    auto cargo = std::make_shared<PayloadCargo>();
    cargo->taskId = readLE<uint16_t>(buffer + 4);
    cargo->numSegs = buffer[6];
    cargo->sequence = buffer[7];
    cargo->totalParts = buffer[8];
    cargo->compressed = buffer[9] != 0;
    cargo->totalPayloadLength = readLE<uint32_t>(buffer + 10);
    cargo->payloadData.assign(buffer + kHeaderLength, buffer + length);
    return cargo;
}

std::shared_ptr<PayloadCargo> PayloadCargo::fromBuffer(const std::vector<uint8_t>& buffer)
{
    return fromBuffer(buffer.data(), static_cast<uint32_t>(buffer.size()));
}

bool PayloadCargo::isCompleteGroup(const std::vector<std::shared_ptr<PayloadCargo>>& cargos)
{
    if (cargos.empty() || !cargos.front()) return false;
    const PayloadCargo& first = *cargos.front();
    if (cargos.size() != first.totalParts) return false;
    std::vector<bool> seen(first.totalParts, false);
    uint64_t bytes = 0;
    for (const auto& cargo : cargos) {
        if (!cargo || cargo->totalParts != first.totalParts || cargo->totalPayloadLength != first.totalPayloadLength ||
            cargo->sequence >= first.totalParts || seen[cargo->sequence])
            return false;
        seen[cargo->sequence] = true;
        bytes += cargo->payloadData.size();
    }
    return bytes == first.totalPayloadLength;
}

std::vector<uint8_t> PayloadCargo::mergeAndValidateCargo(const std::vector<std::shared_ptr<PayloadCargo>>& cargos)
{
    if (!isCompleteGroup(cargos))
        throw std::runtime_error("incomplete cargo group: every part from 0 to the total minus 1 must be present once.");
    std::vector<std::shared_ptr<PayloadCargo>> ordered = cargos;
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a->sequence < b->sequence; });

    std::vector<uint8_t> joined;
    joined.reserve(ordered.front()->totalPayloadLength);
    for (const auto& cargo : ordered) joined.insert(joined.end(), cargo->payloadData.begin(), cargo->payloadData.end());

    std::vector<uint8_t> result;
    if (ordered.front()->compressed && CargoCompression::enabled())
        result = CargoCompression::decompressor(joined.data(), joined.size()).value_or(std::vector<uint8_t>{});
    else
        result = std::move(joined);

    // Walk the segment headers only.
    uint64_t position = 0;
    uint32_t count = 0;
    const uint64_t end = result.size();
    while (position < end) {
        const uint64_t remaining = end - position;
        if (remaining < 5) throw std::runtime_error("corrupted segment...");
        const uint32_t segmentLength = readLE<uint32_t>(result.data() + position);
        const uint32_t headerLength = uint32_t{result[position + 4]} + 7;
        if (remaining < segmentLength || remaining < headerLength) throw std::runtime_error("corrupted segment...");
        ++count;
        position += uint64_t{segmentLength} + 4;
    }
    if (position != end && count != ordered.front()->numSegs) throw std::runtime_error("incorrect cargo length");
    return result;
}

CargoSegment::SolutionMap<std::shared_ptr<PayloadCargo>> CargoSegment::initializeSolutionMap()
{
    return {{1, [](const uint8_t* p, uint32_t length) { return PayloadCargo::fromBuffer(p, length); }}};
}

const CargoSegment::SolutionMap<std::shared_ptr<PayloadCargo>>& CargoSegment::versionedSolutionMap()
{
    static const SolutionMap<std::shared_ptr<PayloadCargo>> map = initializeSolutionMap();
    return map;
}

CargoSegment::CargoSegment() : AbstractZuvevuriruFrameSegment(kName, kCurrentVersion) {}

CargoSegment::CargoSegment(const std::shared_ptr<PayloadCargo>& cargo) : CargoSegment() { setCargo(cargo); }

CargoSegment::CargoSegment(const uint8_t* buffer, uint32_t length) : AbstractZuvevuriruFrameSegment(buffer, length)
{
    cargo = parseVersionedPayload("CargoSegment", kName, versionedSolutionMap());
}

void CargoSegment::setCargo(const std::shared_ptr<PayloadCargo>& newCargo)
{
    if (!newCargo) throw std::invalid_argument("CargoSegment needs a cargo.");
    std::vector<uint8_t> payload = newCargo->toBuffer();
    cargo = newCargo;
    replacePayload(std::move(payload), kCurrentVersion);
}

std::string CargoSegment::toString() const
{
    if (!cargo) return AbstractZuvevuriruFrameSegment::toString();
    std::stringstream ss;
    ss << segmentName << ":[taskId=" << cargo->taskId << ", numSeg=" << int{cargo->numSegs}
       << ", seq=" << int{cargo->sequence} << ", total_part=" << int{cargo->totalParts}
       << ", compressed=" << (cargo->compressed ? 1 : 0) << ", total_length=" << cargo->totalPayloadLength
       << ", part_len=" << cargo->payloadData.size() << "]";
    return ss.str();
}
