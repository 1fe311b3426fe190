// Frames through the whole radio: NIC transmit pipeline, baseband waveform,
// the virtual medium with its noise floor, the receiving radio's decoder and
// the NIC's receive loop. What the standard fixes is written out: the formats'
// tone counts (Non-HT 52 tones, HT and VHT 56 at 20 MHz and 114 at 40 MHz, HE SU
// and EHT SU 242 on the 20 MHz RU and 484 on the 40 MHz RU) and
// their stream counts per MCS (HT MCS 8-15 carry two streams).
// Multi-user PPDUs carry an RU allocation the NIC's Tx parameters do not hold,
// so the baseband builds them and a radio replays them from a signal file. The
// standard's 20 MHz allocation codes used: HE 96 = two 106-tone RUs of one user
// each; EHT 48 = a 106+26-tone MRU (132 tones) and a 106-tone RU, one user each.
#include <gtest/gtest.h>

#include <bit>

#include "baseband/api/baseband_wrapper.h"
#include "frame/signal_file.h"
#include "platform/castrelle/virtual_tx_mapping.h"
#include "nic_test_support.h"
#include "waveform_nic.h"
#include "scratch_folder.h"

namespace {

using namespace nic_test;

struct PPDU {
    const char* name;
    PacketFormatEnum format;
    uint8_t mcs;
    ChannelBandwidthEnum cbw;
    std::size_t antennas;
    uint8_t streams;
    uint16_t tones;  // CSI tones of the format and bandwidth
    bool ldpc = false;  // HE and EHT code RUs above 242 tones with LDPC only
};

const PPDU kPPDUs[] = {
    {"Non-HT 24 Mbit/s", PacketFormatEnum::PacketFormat_NonHT, 4, ChannelBandwidthEnum::CBW_20, 1, 1, 52},
    {"HT MCS 3", PacketFormatEnum::PacketFormat_HT, 3, ChannelBandwidthEnum::CBW_20, 1, 1, 56},
    {"HT MCS 7", PacketFormatEnum::PacketFormat_HT, 7, ChannelBandwidthEnum::CBW_20, 1, 1, 56},
    {"HT MCS 7, 40 MHz", PacketFormatEnum::PacketFormat_HT, 7, ChannelBandwidthEnum::CBW_40, 1, 1, 114},
    // The standard's HT MCS 9: the modulation and rate of MCS 1 on two streams.
    {"HT MCS 1 on two streams", PacketFormatEnum::PacketFormat_HT, 1, ChannelBandwidthEnum::CBW_20, 2, 2, 56},
    {"VHT MCS 5", PacketFormatEnum::PacketFormat_VHT, 5, ChannelBandwidthEnum::CBW_20, 1, 1, 56},
    {"VHT MCS 7, 40 MHz", PacketFormatEnum::PacketFormat_VHT, 7, ChannelBandwidthEnum::CBW_40, 1, 1, 114},
    {"VHT MCS 2, two streams", PacketFormatEnum::PacketFormat_VHT, 2, ChannelBandwidthEnum::CBW_20, 2, 2, 56},
    {"HE SU MCS 5", PacketFormatEnum::PacketFormat_HESU, 5, ChannelBandwidthEnum::CBW_20, 1, 1, 242},
    {"HE SU MCS 7, 40 MHz", PacketFormatEnum::PacketFormat_HESU, 7, ChannelBandwidthEnum::CBW_40, 1, 1, 484, true},
    {"EHT SU MCS 9", PacketFormatEnum::PacketFormat_EHTSU, 9, ChannelBandwidthEnum::CBW_20, 1, 1, 242},
    {"EHT SU MCS 4, 40 MHz", PacketFormatEnum::PacketFormat_EHTSU, 4, ChannelBandwidthEnum::CBW_40, 1, 1, 484, true},
};
// The 20 MHz HT PPDU the other tests send.
const PPDU& kHT20 = kPPDUs[1];

ModularZuvevuriruTxFrame frameOf(const AbstractNIC& nic, const PPDU& p, uint16_t taskId) {
    auto frame = taskFrame(taskId, 0, 200);
    frame.txParameters = nic.getUserSpecifiedTxParameters();
    frame.txParameters.frameFormat = p.format;
    frame.txParameters.mcs = {p.mcs};
    frame.txParameters.numSTS = {p.streams};
    frame.txParameters.cbw = p.cbw;
    frame.txParameters.samplingRate = static_cast<double>(p.cbw) * 1e6;
    if (p.ldpc) frame.txParameters.coding = {ChannelCodingEnum::LDPC};
    return frame;
}

// What a decoded frame must show: the format, bandwidth, MCS and streams sent,
// the MPDU sent (without its FCS), and the CSI of the format's tones.
void expectReceived(const ModularZuvevuriruRxFrame& rx, const PPDU& p, const ModularZuvevuriruTxFrame& tx) {
    ASSERT_TRUE(rx.rxSBasicSegment);
    const auto& basic = rx.rxSBasicSegment->getBasic();
    EXPECT_EQ(basic.deviceType, ZuvevuriruDeviceType::VirtualSDR);
    EXPECT_EQ(basic.packetFormat, p.format);
    const ChannelBandwidthEnum cbw = basic.cbw;  // a copy: the packed record's field is unaligned
    EXPECT_EQ(cbw, p.cbw);
    EXPECT_EQ(basic.numRx, p.antennas);
    ASSERT_TRUE(rx.sdrExtraSegment);
    ASSERT_EQ(rx.mpdus.size(), 1U);
    EXPECT_EQ(rx.mpdus.front(), tx.toBuffer().front());
    EXPECT_EQ(basic.mcs, p.mcs);
    EXPECT_EQ(basic.numSTS, p.streams);
    ASSERT_TRUE(rx.csiSegment && rx.csiSegment->getCSI());
    EXPECT_EQ(rx.csiSegment->getCSI()->numTones, p.tones);
    ASSERT_TRUE(rx.legacyCSISegment && rx.legacyCSISegment->getCSI());
    EXPECT_EQ(rx.legacyCSISegment->getCSI()->numTones, p.cbw == ChannelBandwidthEnum::CBW_40 ? 104 : 52);
}

TEST(BasebandLoop, EveryFormatArrivesAsAReceivedFrameAndOtherFrequenciesHearNothing) {
    int next = 720;  // fresh radios for every case
    for (const auto& p : kPPDUs) {
        SCOPED_TRACE(p.name);
        WaveformNIC sender("virtualsdr" + std::to_string(next++), 5300e6, p.antennas);
        WaveformNIC receiver("virtualsdr" + std::to_string(next++), 5300e6, p.antennas, "", static_cast<uint16_t>(p.cbw));
        WaveformNIC elsewhere("virtualsdr" + std::to_string(next++), 5320e6, p.antennas);
        const auto frame = frameOf(*sender.nic, p, 40);
        sender.nic->transmitZuvevuriruFrame(frame);
        ASSERT_TRUE(receiver.received->waitForCount(1, 10s));
        expectReceived(receiver.received->snapshot().front(), p, frame);
        EXPECT_EQ(sender.radio->getRefusedFrameCount(), 0U);
        EXPECT_EQ(receiver.radio->getDecodingErrorCount(), 0U);
        std::this_thread::sleep_for(50ms);
        EXPECT_TRUE(elsewhere.received->snapshot().empty());
    }
}

struct MUUser {
    uint8_t mcs;
    ChannelCodingEnum coding;
    uint16_t tones;  // of the user's RU or MRU
};

struct MUPPDU {
    const char* name;
    PacketFormatEnum format;
    uint8_t allocation;  // the 20 MHz subchannel's allocation code
    std::vector<MUUser> users;
};

const MUPPDU kMUPPDUs[] = {
    {"HE MU, two 106-tone RUs", PacketFormatEnum::PacketFormat_HEMU, 96,
     {{3, ChannelCodingEnum::BCC, 106}, {5, ChannelCodingEnum::BCC, 106}}},
    {"EHT MU, a 106+26-tone MRU and a 106-tone RU", PacketFormatEnum::PacketFormat_EHTMU, 48,
     {{4, ChannelCodingEnum::LDPC, 132}, {6, ChannelCodingEnum::BCC, 106}}},
};

// The PPDU's int16 waveform with one MPDU per user, built from the NIC's Tx
// parameters as the radio maps them, with the allocation and the users' lists.
std::vector<std::complex<int16_t>> muWaveform(const AbstractNIC& nic, const MUPPDU& p,
                                              const std::vector<std::vector<uint8_t>>& mpdus) {
    auto tx = nic.getUserSpecifiedTxParameters();
    tx.frameFormat = p.format;
    tx.mcs.clear();
    tx.numSTS.clear();
    tx.coding.clear();
    for (const auto& user : p.users) {
        tx.mcs.push_back(user.mcs);
        tx.numSTS.push_back(1);
        tx.coding.push_back(user.coding);
    }
    auto parameters = basebandTxParameters(tx, VirtualSDRSettings{}, 1);
    parameters.allocationIndex = {p.allocation};
    std::vector<std::vector<std::vector<uint8_t>>> perUser;
    for (const auto& mpdu : mpdus) perUser.push_back({mpdu});
    std::vector<std::complex<int16_t>> samples;
    std::string refusal;
    BasebandWrapper().frame2BasebandSignal(perUser, parameters, nullptr, &samples, &refusal);
    EXPECT_TRUE(refusal.empty()) << refusal;
    return samples;
}

// One received frame per user: the user's index, MPDU, MCS and RU tones, the
// PPDU's format, bandwidth and user count.
TEST(BasebandLoop, MultiUserPPDUArrivesAsOneFramePerUser) {
    int next = 760;
    for (const auto& p : kMUPPDUs) {
        SCOPED_TRACE(p.name);
        std::vector<std::vector<uint8_t>> sent;
        for (uint16_t u = 0; u < p.users.size(); ++u) sent.push_back(taskFrame(70 + u, 0, 120 + 40 * u).toBuffer().front());
        const auto path = scratchFolder().file("loop-mu-" + std::to_string(next) + ".bbsignals");
        WaveformNIC receiver("virtualsdr" + std::to_string(next++), 5440e6);
        WaveformNIC player("virtualsdr" + std::to_string(next++), 5440e6);
        std::size_t samplesSent = 0;
        {
            const auto samples = muWaveform(*player.nic, p, sent);
            samplesSent = samples.size();
            ASSERT_FALSE(samples.empty());
            SignalFileWriter file(path, {20e6, 5440e6, 1});
            file.appendBurst({0, 0}, samples.data(), samples.size());
            file.flush();
        }
        player.radio->transmitSignalsFromFile(path, 1);
        ASSERT_TRUE(receiver.received->waitForCount(p.users.size(), 10s)) << receiver.received->snapshot().size();
        std::this_thread::sleep_for(50ms);
        const auto frames = receiver.received->snapshot();
        ASSERT_EQ(frames.size(), p.users.size());
        EXPECT_EQ(receiver.radio->getDecodingErrorCount(), 0U);
        for (std::size_t u = 0; u < frames.size(); ++u) {
            SCOPED_TRACE(u);
            const auto& rx = frames[u];
            ASSERT_TRUE(rx.rxSBasicSegment && rx.sdrExtraSegment);
            const auto& basic = rx.rxSBasicSegment->getBasic();
            EXPECT_EQ(basic.packetFormat, p.format);
            const ChannelBandwidthEnum cbw = basic.cbw;
            EXPECT_EQ(cbw, ChannelBandwidthEnum::CBW_20);
            EXPECT_EQ(basic.numUser, p.users.size());
            ASSERT_EQ(basic.userIndex, u);
            EXPECT_EQ(basic.mcs, p.users[u].mcs);
            EXPECT_EQ(basic.numSTS, 1);
            ASSERT_EQ(rx.mpdus.size(), 1U);
            EXPECT_EQ(rx.mpdus.front(), sent[u]);
            ASSERT_TRUE(rx.csiSegment && rx.csiSegment->getCSI());
            EXPECT_EQ(rx.csiSegment->getCSI()->numTones, p.users[u].tones);
            ASSERT_TRUE(rx.legacyCSISegment && rx.legacyCSISegment->getCSI());
            EXPECT_EQ(rx.legacyCSISegment->getCSI()->numTones, 52);
            // The PPDU's samples, the same in every user's record.
            ASSERT_TRUE(rx.basebandSignalSegment && frames.front().basebandSignalSegment);
            EXPECT_GT(rx.basebandSignalSegment->getSignals().values.size(), samplesSent / 2);
            EXPECT_EQ(rx.basebandSignalSegment->getSignals().values,
                      frames.front().basebandSignalSegment->getSignals().values);
        }
    }
}

// A waveform the baseband cannot build is logged once with the reason and not
// sent; the radio goes on with the next frame. The Tx parameters hold no RU
// allocation, so a multi-user format asked of them is refused too: the radio
// makes none up.
TEST(BasebandLoop, RefusedWaveformIsLoggedOnceAndNotSent) {
    struct Refusal {
        const char* name;
        PacketFormatEnum format;
        uint8_t mcs;
        const char* reason;
    };
    const Refusal refusals[] = {
        {"HT MCS 77", PacketFormatEnum::PacketFormat_HT, 77, "HT: MCS 77 outside 0..7"},
        // The baseband's words for a PPDU without users may change; the format it names may not.
        {"HE MU", PacketFormatEnum::PacketFormat_HEMU, 3, "HE MU: "},
        {"EHT MU", PacketFormatEnum::PacketFormat_EHTMU, 3, "EHT MU: "},
    };
    int next = 790;
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        LogCapture log;
        WaveformNIC sender("virtualsdr" + std::to_string(next++), 5340e6);
        WaveformNIC receiver("virtualsdr" + std::to_string(next++), 5340e6);
        auto bad = frameOf(*sender.nic, kHT20, 41);
        bad.txParameters.frameFormat = refusal.format;
        bad.txParameters.mcs = {refusal.mcs};
        sender.nic->transmitZuvevuriruFrameSync(bad);
        EXPECT_EQ(sender.radio->getRefusedFrameCount(), 1U);
        EXPECT_EQ(log.count(std::string("frame not transmitted, the baseband refuses it: ") + refusal.reason), 1U);
        sender.nic->transmitZuvevuriruFrameSync(frameOf(*sender.nic, kHT20, 42));
        ASSERT_TRUE(receiver.received->waitForCount(1, 10s));
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(receiver.received->snapshot().size(), 1U);
    }
}

// Transmissions recorded with tx-to-file read back as one burst per waveform;
// replayed to another radio they are decoded again. A receiver's recording,
// replayed by a third radio, decodes the same PPDUs.
TEST(BasebandLoop, RecordingAndReplay) {
    const auto txFile = scratchFolder().file("loop-tx.bbsignals");
    const auto rxFile = scratchFolder().file("loop-rx.bbsignals");
    const PPDU& p = kHT20;
    std::vector<std::vector<uint8_t>> sentMPDUs;
    {
        WaveformNIC sender("virtualsdr705", 5360e6);
        WaveformNIC recorder("virtualsdr706", 5360e6);
        sender.radio->setTxSignalDumpFilePath(txFile);
        recorder.nic->stopRxService();
        recorder.radio->setRxSignalDumpFilePath(rxFile);
        recorder.nic->startRxService();
        for (uint16_t task = 50; task < 53; ++task) {
            const auto frame = frameOf(*sender.nic, p, task);
            sentMPDUs.push_back(frame.toBuffer().front());
            sender.nic->transmitZuvevuriruFrameSync(frame);
        }
        std::this_thread::sleep_for(300ms);
    }
    const auto sent = readSignalFile(txFile);
    EXPECT_EQ(sent.bursts.size(), 3U);
    EXPECT_EQ(sent.info.numChannels, 1U);
    EXPECT_EQ(readSignalFile(rxFile).bursts.size(), 3U);

    WaveformNIC receiver("virtualsdr707", 5380e6);
    WaveformNIC player("virtualsdr708", 5380e6);
    player.radio->transmitSignalsFromFile(txFile, 2);
    EXPECT_TRUE(receiver.received->waitForCount(6, 10s)) << receiver.received->snapshot().size();
    const auto replayed = receiver.received->snapshot();
    for (std::size_t i = 0; i < replayed.size(); ++i) {
        EXPECT_EQ(replayed[i].rxSBasicSegment->getBasic().packetFormat, p.format);
        // The file twice over: the MPDUs in the order sent.
        ASSERT_EQ(replayed[i].mpdus.size(), 1U);
        EXPECT_EQ(replayed[i].mpdus.front(), sentMPDUs[i % 3]);
    }

    WaveformNIC replaying("virtualsdr709", 5400e6, 1, rxFile);
    EXPECT_TRUE(replaying.received->waitForCount(3, 10s)) << replaying.received->snapshot().size();
    const auto fromRecording = replaying.received->snapshot();
    for (std::size_t i = 0; i < fromRecording.size(); ++i) {
        EXPECT_EQ(fromRecording[i].rxSBasicSegment->getBasic().packetFormat, p.format);
        ASSERT_EQ(fromRecording[i].mpdus.size(), 1U);
        EXPECT_EQ(fromRecording[i].mpdus.front(), sentMPDUs[i]);
    }
}

// A recording that can no longer be written stops with one error line; the
// radio goes on transmitting, and the file keeps the bursts written before.
TEST(BasebandLoop, RecordingThatFailsStopsWithOneErrorLine) {
    const auto path = scratchFolder().file("loop-stopped.bbsignals");
    WaveformNIC sender("virtualsdr710", 5420e6);
    WaveformNIC receiver("virtualsdr711", 5420e6);
    sender.radio->setTxSignalDumpFilePath(path);
    sender.nic->transmitZuvevuriruFrameSync(frameOf(*sender.nic, kHT20, 60));
    LogCapture log;
    // Two Tx channels no longer fit the one-channel file.
    sender.radio->setTxChannels({0, 1});
    for (uint16_t task = 61; task < 64; ++task) sender.nic->transmitZuvevuriruFrameSync(frameOf(*sender.nic, kHT20, task));
    EXPECT_EQ(log.count("Tx recording stopped: "), 1U);
    EXPECT_TRUE(receiver.received->waitForCount(4, 10s));
    EXPECT_EQ(readSignalFile(path).bursts.size(), 1U);
}

}  // namespace
