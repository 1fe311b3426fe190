// CSI from outside: the payload parsers of every stored version, the raw
// decoders of the commodity NICs with header fields taken from the input, and
// preprocessing of whatever decodes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

#include "frame/csi.h"
#include "frame/csi_segment.h"

namespace {

// Wraps a payload in a "CSI" segment of the given version.
std::vector<uint8_t> segmentOf(uint16_t version, const uint8_t* payload, std::size_t length)
{
    // segmentLength counts the name (3), its terminator and length byte, the version and the payload.
    const uint32_t segmentLength = static_cast<uint32_t>(3 + 4 + length);
    std::vector<uint8_t> b(4);
    std::memcpy(b.data(), &segmentLength, 4);
    b.push_back(4);
    b.insert(b.end(), {'C', 'S', 'I', 0});
    b.push_back(static_cast<uint8_t>(version & 0xFF));
    b.push_back(static_cast<uint8_t>(version >> 8));
    b.insert(b.end(), payload, payload + length);
    return b;
}

void preprocess(const std::shared_ptr<CSI>& csi)
{
    if (!csi) return;
    try {
        csi->removeCSDAndInterpolateCSI();
        (void)csi->getCSI(0, 0, 0, 0);
    } catch (const std::invalid_argument&) {
        // Shapes outside the preprocessing limits are refused.
    } catch (const std::out_of_range&) {
        // Arrays smaller than the declared shape are reported.
    }
}

std::shared_ptr<CSI> decodeRaw(const uint8_t* data, std::size_t size)
{
    // Header: selector, numTx, numRx, numTones (2), format, cbw selector, offset (2), revision.
    if (size < 10) return nullptr;
    static const ChannelBandwidthEnum bandwidths[] = {ChannelBandwidthEnum::CBW_20, ChannelBandwidthEnum::CBW_40,
                                                      ChannelBandwidthEnum::CBW_80, ChannelBandwidthEnum::CBW_160,
                                                      ChannelBandwidthEnum::CBW_320};
    const uint8_t numTx = data[1], numRx = data[2];
    uint16_t numTones;
    std::memcpy(&numTones, data + 3, 2);
    const auto format = static_cast<PacketFormatEnum>(static_cast<int8_t>(data[5] % 8) - 1);
    const ChannelBandwidthEnum cbw = bandwidths[data[6] % 5];
    int16_t offset;
    std::memcpy(&offset, data + 7, 2);
    const uint8_t revision = data[9];
    const uint8_t* raw = data + 10;
    const auto length = static_cast<uint32_t>(size - 10);
    switch (data[0] % 3) {
    case 0: return CSI::fromIWL5300(raw, length, numTx, numRx, static_cast<uint8_t>(numTones), cbw, offset, revision);
    case 1: return CSI::fromQCA9300(raw, length, numTx, numRx, static_cast<uint8_t>(numTones), cbw, offset);
    default: return CSI::fromIWLMVM(raw, length, revision, numTx, numRx, numTones, format, cbw, offset, true, 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1U << 24)) return 0;
    const uint8_t mode = data[0];
    if (mode >= 0x80) {
        try {
            preprocess(decodeRaw(data + 1, size - 1));
        } catch (const std::runtime_error&) {
            // Refused raw data.
        } catch (const std::invalid_argument&) {
            // Refused shapes (signal-matrix checks).
        }
        return 0;
    }

    // Payload of version 1 to 7 (and some versions that do not exist).
    const std::vector<uint8_t> bytes = segmentOf(mode % 9, data + 1, size - 1);
    std::unique_ptr<CSISegment> segment;
    try {
        segment = std::make_unique<CSISegment>(bytes.data(), static_cast<uint32_t>(bytes.size()));
    } catch (const std::runtime_error&) {
        return 0;
    } catch (const std::invalid_argument&) {
        return 0;
    }
    const auto csi = segment->getCSI();
    try {
        (void)segment->toString();
    } catch (const std::runtime_error&) {
        // Unlisted device types and formats have no text.
    }
    // What was read is written in the current version and must read back.
    segment->setCSI(csi);
    const auto& written = segment->getSyncedRawBuffer();
    try {
        CSISegment again(written.data(), static_cast<uint32_t>(written.size()));
    } catch (const std::exception&) {
        __builtin_trap();
    }
    preprocess(csi);
    return 0;
}
