#include "platform/castrelle/virtual_rx_decoding.h"

#include <algorithm>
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

// The CSI takes over `values` and `tones` when they fit the dimensions.
std::shared_ptr<CSI> csiOf(const BasebandRxDecodingResult& r, const std::array<std::uint16_t, 4>& dims,
                           std::vector<std::complex<float>>&& values, std::vector<std::int16_t>&& tones,
                           const VirtualReception& reception) {
    // Dimensions beyond the array's own read as 0: they are single.
    std::array<uint16_t, 4> shape = dims;
    for (std::size_t d = 1; d < shape.size(); ++d) shape[d] = std::max<uint16_t>(1, shape[d]);
    std::size_t count = 1;
    for (const auto d : shape) count *= d;
    if (values.empty() || count != values.size()) return nullptr;
    if (tones.size() != shape[0]) return nullptr;
    auto csi = std::make_shared<CSI>();
    csi->deviceType = reception.deviceType;
    csi->packetFormat = static_cast<PacketFormatEnum>(r.packetFormat);
    csi->cbw = static_cast<ChannelBandwidthEnum>(r.cbw);
    csi->carrierFreq = static_cast<uint64_t>(std::max<int16_t>(0, reception.centerFreqMHz)) * 1000000ULL;
    csi->samplingRate = static_cast<uint64_t>(r.cbw) * 1000000ULL;
    csi->subcarrierBandwidth = static_cast<uint32_t>(r.subcarrierSpacing);
    csi->numTones = shape[0];
    csi->numTx = static_cast<uint8_t>(shape[1]);
    csi->numRx = static_cast<uint8_t>(shape[2]);
    csi->numCSI = shape[3];
    csi->subcarrierIndices = std::move(tones);
    csi->CSIArray = SignalMatrix<std::complex<float>>(std::move(values),
                                                      std::vector<int64_t>{shape[0], shape[1], shape[2], shape[3]},
                                                      SignalMatrixStorageMajority::ColumnMajor);
    return csi;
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

// The user's MPDUs that passed their frame check, without the 4-octet FCS, as the
// transmitter's frame gave them; a failed MPDU would not parse as a frame.
std::vector<std::span<const uint8_t>> checkedMPDUs(const BasebandRxDecodingResult& r, std::size_t user) {
    std::vector<std::span<const uint8_t>> kept;
    if (user >= r.mpdus.size()) return kept;
    for (std::size_t k = 0; k < r.mpdus[user].size(); ++k) {
        const auto& mpdu = r.mpdus[user][k];
        const bool failed = user < r.mpduFailed.size() && k < r.mpduFailed[user].size() && r.mpduFailed[user][k];
        if (failed || mpdu.size() < 4) continue;
        kept.emplace_back(mpdu.data(), mpdu.size() - 4);
    }
    return kept;
}

// What the frame library reads out of the MPDUs (their MAC header, frame header
// and Tx segments), from a record in `record` that holds only them; empty, with
// the library's line on standard output, when they do not parse.
std::optional<ModularZuvevuriruRxFrame> frameOfMPDUs(std::span<const std::span<const uint8_t>> mpdus,
                                                     std::vector<uint8_t>& record) {
    ModularZuvevuriruRxFrameHeader header;
    header.numRxSegments = 0;
    header.numMPDU = static_cast<uint16_t>(mpdus.size());
    record.assign(sizeof(header), 0);
    for (const auto mpdu : mpdus) {
        frame_bytes::appendLE<uint32_t>(record, static_cast<uint32_t>(mpdu.size()));
        record.insert(record.end(), mpdu.begin(), mpdu.end());
    }
    header.frameLength = static_cast<uint32_t>(record.size() - 4);
    std::memcpy(record.data(), &header, sizeof(header));
    return ModularZuvevuriruRxFrame::fromBuffer(record.data(), static_cast<uint32_t>(record.size()));
}

}  // namespace

std::vector<ModularZuvevuriruRxFrame> decodedRxFrames(BasebandRxDecodingResult&& r, const VirtualReception& reception,
                                                      RxRecordBuffers& buffers) {
    std::vector<ModularZuvevuriruRxFrame> frames;
    // Only a decoded PPDU becomes frames: a report of a PPDU's length while its
    // data are still ahead (or never decoded) carries no MPDUs.
    if (!r.decodingFinished || r.packetFormat < 0 || r.ppduLength < 1 || r.packetDetectedOnly ||
        r.longPacketSkipped)
        return frames;
    // The PPDU's legacy CSI and raw signal, built once and shared by the users' records.
    std::shared_ptr<CSISegment> legacyCSI;
    if (auto legacy = csiOf(r, r.legacyCSIDims, std::move(r.legacyCSI), std::move(r.legacyCSISubcarrierIndices),
                            reception)) {
        legacy->packetFormat = PacketFormatEnum::PacketFormat_NonHT;
        legacyCSI = std::make_shared<CSISegment>(legacy);
        legacyCSI->segmentName = "LegacyCSI";
        legacyCSI->rawBufferSynced = false;
    }
    std::shared_ptr<BasebandSignalSegment> rawSignal;
    if (r.includesRawSignal && !r.rawSignal.empty() &&
        std::size_t(std::max(0, r.rawSignalDims[0])) * std::size_t(std::max(0, r.rawSignalDims[1])) ==
            r.rawSignal.size()) {
        rawSignal = std::make_shared<BasebandSignalSegment>(BasebandSignalSegment::Signals(
            std::move(r.rawSignal), std::vector<int64_t>{r.rawSignalDims[0], r.rawSignalDims[1]},
            SignalMatrixStorageMajority::ColumnMajor));
    }
    const std::size_t users = std::max<std::size_t>(1, r.numUsers);
    frames.reserve(users);
    for (std::size_t user = 0; user < users; ++user) {
        // The frame is what its record reads back as: the MPDUs' parts as the
        // frame library reads them, the Rx segments as built, and the record
        // composed from both.
        const auto mpdus = checkedMPDUs(r, user);
        auto record = buffers.take();
        auto frame = frameOfMPDUs(mpdus, record);
        if (!frame) {
            buffers.giveBack(std::move(record));
            continue;
        }
        frame->rxSBasicSegment = std::make_shared<RxSBasicSegment>(summaryOf(r, user, reception));
        if (user < r.csi.size() && user < r.csiDims.size() && user < r.csiSubcarrierIndices.size()) {
            if (auto csi = csiOf(r, r.csiDims[user], std::move(r.csi[user]), std::move(r.csiSubcarrierIndices[user]),
                                 reception))
                frame->csiSegment = std::make_shared<CSISegment>(csi);
        }
        frame->legacyCSISegment = legacyCSI;
        frame->sdrExtraSegment = std::make_shared<SDRExtraSegment>(sdrExtraOf(r, user));
        frame->basebandSignalSegment = rawSignal;
        frame->composeBuffer(record);
        frame->rawBuffer = std::move(record);
        frame->rxFrameHeader.frameLength = static_cast<uint32_t>(frame->rawBuffer.size() - 4);
        frame->rxFrameHeader.numRxSegments = frame->rawBuffer[offsetof(ModularZuvevuriruRxFrameHeader, numRxSegments)];
        frames.push_back(std::move(*frame));
    }
    return frames;
}
