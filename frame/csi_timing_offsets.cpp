#include "frame/csi_timing_offsets.h"

std::vector<uint32_t> computeTimingOffsetPreEHT(PacketFormatEnum format, ChannelBandwidthEnum cbw, uint8_t numStreams)
{
    // Preamble lengths in samples at 20 MHz, scaled to the bandwidth.
    const uint32_t b = static_cast<uint16_t>(cbw);
    switch (format) {
    case PacketFormatEnum::PacketFormat_NonHT:
        return {b * 160 / 20};
    case PacketFormatEnum::PacketFormat_HT: {
        std::vector<uint32_t> offsets;
        for (uint32_t i = 0; i < numStreams; ++i) offsets.push_back(b * (640 + 80 * i) / 20);
        return offsets;
    }
    case PacketFormatEnum::PacketFormat_VHT:
        return {b * 640 / 20};
    case PacketFormatEnum::PacketFormat_HESU:
        return {b * 720 / 20};
    default:
        return {};
    }
}
