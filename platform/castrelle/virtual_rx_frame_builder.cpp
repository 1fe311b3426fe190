#include "platform/castrelle/virtual_rx_frame_builder.h"

#include <algorithm>

#include "frame/byte_codec.h"
#include "frame/rx_sbasic_segment.h"

namespace {

constexpr uint32_t kRecordMagic = 0x20150315;
constexpr uint16_t kRecordVersion = 2;

RxSBasic receiveSummary(const VirtualTransmission& transmission, const VirtualReception& reception) {
    RxSBasic basic{};
    basic.deviceType = reception.deviceType;
    basic.timestamp = reception.timestampNs;
    basic.systemNs = reception.systemNs;
    basic.centerFreq = reception.centerFreqMHz;
    basic.centerFreq2 = reception.centerFreqMHz;
    basic.controlFreq = reception.centerFreqMHz;
    basic.cbw = transmission.cbw;
    basic.packetFormat = transmission.format;
    basic.pktCbw = transmission.cbw;
    basic.guardInterval = transmission.guardInterval;
    basic.mcs = transmission.mcs;
    basic.numSTS = transmission.numSTS;
    basic.numESS = transmission.numESS;
    basic.numRx = reception.numRx;
    basic.numUser = transmission.numUsers;
    basic.userIndex = 0;
    basic.noiseFloor = reception.noiseFloorDbm;
    basic.rss = reception.rssDbm;
    // Chains a little apart, as real receive chains are.
    for (std::size_t chain = 0; chain < std::min<std::size_t>(reception.numRx, 8); ++chain)
        basic.rssPerChain[chain] = reception.rssDbm - 1.5F * static_cast<float>(chain);
    return basic;
}

}  // namespace

std::optional<ModularZuvevuriruRxFrame> buildVirtualRxFrame(const VirtualTransmission& transmission,
                                                            const VirtualReception& reception) {
    const RxSBasicSegment summary(receiveSummary(transmission, reception));
    const auto& summaryBytes = summary.getSyncedRawBuffer();

    std::vector<uint8_t> record;
    std::size_t mpduBytes = 0;
    for (const auto& mpdu : transmission.mpdus) mpduBytes += 4 + mpdu.size();
    record.reserve(13 + summaryBytes.size() + mpduBytes);
    frame_bytes::appendLE<uint32_t>(record, 0);  // frame length, patched below
    frame_bytes::appendLE<uint32_t>(record, kRecordMagic);
    frame_bytes::appendLE<uint16_t>(record, kRecordVersion);
    record.push_back(1);  // one Rx segment: the receive summary
    frame_bytes::appendLE<uint16_t>(record, static_cast<uint16_t>(transmission.mpdus.size()));
    record.insert(record.end(), summaryBytes.begin(), summaryBytes.end());
    for (const auto& mpdu : transmission.mpdus) {
        frame_bytes::appendLE<uint32_t>(record, static_cast<uint32_t>(mpdu.size()));
        record.insert(record.end(), mpdu.begin(), mpdu.end());
    }
    frame_bytes::writeLE(record.data(), static_cast<uint32_t>(record.size() - 4));
    return ModularZuvevuriruRxFrame::fromBuffer(record.data(), static_cast<uint32_t>(record.size()), false);
}
