#include "platform/castrelle/virtual_rx_decoding.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>

#include "baseband/api/baseband_wrapper.h"
#include "frame/byte_codec.h"
#include "platform/castrelle/abstract_sdr_front_end.h"

BasebandRxDecodingParameters basebandRxParameters(const VirtualSDRSettings& radio, std::uint8_t decoderId,
                                                  bool includeRawSignal) {
    BasebandRxDecodingParameters p;
    p.rxDecoderId = decoderId;
    p.cbw = radio.rxChannelBandwidthMHz.value_or(20);
    p.samplingRate = radio.rxSamplingRateHz.value_or(p.cbw * 1e6);
    p.resampleRatio = radio.rxResampleRatio;
    p.bypassFIR = radio.bypassFIR ? 1 : 0;
    p.mergeChannels = radio.mergeMode ? 1 : 0;
    p.rxSensitivity = radio.rxSensitivityDb.value_or(AbstractSDRFrontEnd::kDefaultRxSensitivityDb);
    p.rxCFO = static_cast<float>(radio.rxCFO);
    p.rxSFO = static_cast<float>(radio.rxSFO);
    p.rxIQAmplitudeImbalance = static_cast<float>(radio.rxIQMismatch.first);
    p.rxIQPhaseImbalance = static_cast<float>(radio.rxIQMismatch.second);
    p.includeRawSignal = includeRawSignal ? 1 : 0;
    return p;
}

namespace {

bool holdsSummary(const std::array<std::uint8_t, 77>& bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; });
}

RxSBasic summaryOf(const BasebandRxDecodingResult& r, std::size_t user, const VirtualReception& reception) {
    RxSBasic basic{};
    if (holdsSummary(r.rxSummary)) {
        std::memcpy(&basic, r.rxSummary.data(), sizeof(basic));
    } else {
        // A result without its summary: what the preamble told.
        basic.cbw = static_cast<ChannelBandwidthEnum>(r.cbw);
        basic.packetFormat = static_cast<PacketFormatEnum>(r.packetFormat);
        basic.pktCbw = basic.cbw;
        basic.guardInterval = GuardIntervalEnum::GI_800;
        basic.mcs = user < r.mcs.size() ? r.mcs[user] : 0;
        basic.numSTS = user < r.numSTS.size() ? r.numSTS[user] : 1;
        basic.numUser = static_cast<std::uint8_t>(std::max<std::uint16_t>(1, r.numUsers));
        basic.noiseFloor = r.noiseFloor;
        basic.rss = reception.rssDbm;
        for (std::size_t chain = 0; chain < std::min<std::size_t>(reception.numRx, 8); ++chain)
            basic.rssPerChain[chain] = reception.rssDbm;
    }
    // The summary is the PPDU's, with its first user's MCS and streams; each
    // user's record carries its own.
    if (user < r.mcs.size()) basic.mcs = r.mcs[user];
    if (user < r.numSTS.size()) basic.numSTS = r.numSTS[user];
    // What only the radio knows.
    basic.deviceType = reception.deviceType;
    basic.timestamp = reception.timestampNs;
    basic.systemNs = reception.systemNs;
    basic.centerFreq = basic.centerFreq2 = basic.controlFreq = reception.centerFreqMHz;
    basic.numRx = reception.numRx;
    basic.userIndex = static_cast<std::uint8_t>(user);
    return basic;
}

// Fills `csi` when the values and tones fit the dimensions, taking them over
// (they get the memory of the CSI's former lists); false when they do not fit.
bool filledCSI(CSI& csi, const BasebandRxDecodingResult& r, const std::array<std::uint16_t, 4>& dims,
               std::vector<std::complex<float>>& values, std::vector<std::int16_t>& tones,
               const VirtualReception& reception) {
    // Dimensions beyond the array's own read as 0: they are single.
    std::array<uint16_t, 4> shape = dims;
    for (std::size_t d = 1; d < shape.size(); ++d) shape[d] = std::max<uint16_t>(1, shape[d]);
    std::size_t count = 1;
    for (const auto d : shape) count *= d;
    if (values.empty() || count != values.size()) return false;
    if (tones.size() != shape[0]) return false;
    csi.deviceType = reception.deviceType;
    csi.packetFormat = static_cast<PacketFormatEnum>(r.packetFormat);
    csi.cbw = static_cast<ChannelBandwidthEnum>(r.cbw);
    csi.carrierFreq = static_cast<uint64_t>(std::max<int16_t>(0, reception.centerFreqMHz)) * 1000000ULL;
    csi.samplingRate = static_cast<uint64_t>(r.cbw) * 1000000ULL;
    csi.subcarrierBandwidth = static_cast<uint32_t>(r.subcarrierSpacing);
    csi.numTones = shape[0];
    csi.numTx = static_cast<uint8_t>(shape[1]);
    csi.numRx = static_cast<uint8_t>(shape[2]);
    csi.numCSI = shape[3];
    csi.subcarrierIndices.swap(tones);
    csi.CSIArray.values.swap(values);
    csi.CSIArray.dimensions.assign(shape.begin(), shape.end());
    csi.CSIArray.majority = SignalMatrixStorageMajority::ColumnMajor;
    return true;
}

// The user's entry of a per-user list, else the first (a list of the PPDU), else `none`.
template <typename T>
T entryOf(const std::vector<T>& perUser, std::size_t user, T none) {
    if (perUser.empty()) return none;
    return user < perUser.size() ? perUser[user] : perUser.front();
}

SDRExtra sdrExtraOf(const BasebandRxDecodingResult& r, std::size_t user) {
    SDRExtra e{};
    // The stored record holds one octet: an EHT state keeps its low eight bits there.
    e.scrambler = static_cast<int8_t>(entryOf<std::int16_t>(r.scramblerInitialState, user, 0));
    e.packetStartInternal = r.packetStartHardwareIndex;
    e.rxIndex = r.packetStartHardwareIndex;
    e.rxTime = r.packetStartHardwareTime;
    e.sigEVM = entryOf<float>(r.evm, user, 0);
    e.initialCFO = r.cfo;
    e.residualCFO = r.residualCFO;
    return e;
}

// The record of the user's MPDUs that passed their frame check, without the
// 4-octet FCS, as the transmitter's frame gave them (a failed MPDU would not
// parse as a frame), written over a kept buffer; what the frame library reads
// out of them (their MAC header, frame header and Tx segments), in the memory
// of a handed-on frame, keeps the record as its raw buffer. Empty, with the
// library's line on standard output, when they do not parse.
std::optional<ModularZuvevuriruRxFrame> frameOfMPDUs(const BasebandRxDecodingResult& r, std::size_t user,
                                                     RxRecordBuffers& buffers) {
    auto record = buffers.take();
    ModularZuvevuriruRxFrameHeader header;
    header.numRxSegments = 0;
    header.numMPDU = 0;
    record.assign(sizeof(header), 0);
    if (user < r.mpdus.size()) {
        for (std::size_t k = 0; k < r.mpdus[user].size(); ++k) {
            const auto& mpdu = r.mpdus[user][k];
            const bool failed = user < r.mpduFailed.size() && k < r.mpduFailed[user].size() && r.mpduFailed[user][k];
            if (failed || mpdu.size() < 4) continue;
            frame_bytes::appendLE<uint32_t>(record, static_cast<uint32_t>(mpdu.size() - 4));
            record.insert(record.end(), mpdu.begin(), mpdu.end() - 4);
            ++header.numMPDU;
        }
    }
    header.frameLength = static_cast<uint32_t>(record.size() - 4);
    std::memcpy(record.data(), &header, sizeof(header));
    return ModularZuvevuriruRxFrame::fromBuffer(std::move(record), buffers.takeSpent());
}

}  // namespace

void appendDecodedRxFrames(BasebandRxDecodingResult& r, const VirtualReception& reception,
                           RxRecordBuffers& buffers, RxSegmentPool& segments,
                           std::vector<ModularZuvevuriruRxFrame>& frames) {
    // Only a decoded PPDU becomes frames: a report of a PPDU's length while its
    // data are still ahead (or never decoded) carries no MPDUs.
    if (!r.decodingFinished || r.packetFormat < 0 || r.ppduLength < 1 || r.packetDetectedOnly ||
        r.longPacketSkipped)
        return;
    // The PPDU's legacy CSI and raw signal, built once and shared by the users' records.
    const auto legacyCSI = segments.csi("LegacyCSI", [&](CSI& csi) {
        if (!filledCSI(csi, r, r.legacyCSIDims, r.legacyCSI, r.legacyCSISubcarrierIndices, reception)) return false;
        csi.packetFormat = PacketFormatEnum::PacketFormat_NonHT;
        return true;
    });
    std::shared_ptr<BasebandSignalSegment> rawSignal;
    if (r.includesRawSignal && !r.rawSignal.empty() &&
        std::size_t(std::max(0, r.rawSignalDims[0])) * std::size_t(std::max(0, r.rawSignalDims[1])) ==
            r.rawSignal.size()) {
        const std::array<int64_t, 2> dims{r.rawSignalDims[0], r.rawSignalDims[1]};
        rawSignal = segments.rawSignal(r.rawSignal, dims, SignalMatrixStorageMajority::ColumnMajor);
    }
    const std::size_t users = std::max<std::size_t>(1, r.numUsers);
    for (std::size_t user = 0; user < users; ++user) {
        // The frame is what its record reads back as: the MPDUs' parts as the
        // frame library reads them, the Rx segments as built, and the record
        // composed from both.
        auto frame = frameOfMPDUs(r, user, buffers);
        if (!frame) continue;
        frame->rxSBasicSegment = segments.summary(summaryOf(r, user, reception));
        if (user < r.csi.size() && user < r.csiDims.size() && user < r.csiSubcarrierIndices.size()) {
            frame->csiSegment = segments.csi("CSI", [&](CSI& csi) {
                return filledCSI(csi, r, r.csiDims[user], r.csi[user], r.csiSubcarrierIndices[user], reception);
            });
        }
        frame->legacyCSISegment = legacyCSI;
        frame->sdrExtraSegment = segments.sdrExtra(sdrExtraOf(r, user));
        frame->basebandSignalSegment = rawSignal;
        frame->composeBuffer(frame->rawBuffer);
        frame->rxFrameHeader.frameLength = static_cast<uint32_t>(frame->rawBuffer.size() - 4);
        frame->rxFrameHeader.numRxSegments = frame->rawBuffer[offsetof(ModularZuvevuriruRxFrameHeader, numRxSegments)];
        frames.push_back(std::move(*frame));
    }
}
