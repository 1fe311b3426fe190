// Every format the NIC sends at every bandwidth the baseband builds for it,
// through the NIC's transmit pipeline, the virtual medium and a receiving
// NIC: the first frame a fresh receiver hears, then a run of frames sent back
// to back, and the sender's recording of all of them replayed into a third
// radio. Each frame must arrive once, in order, with its MPDU intact. The
// outside anchor is the standard's tone plan: the CSI of each format and
// bandwidth covers the tones the standard fixes (Non-HT 52 per 20 MHz
// subchannel; HT and VHT 56, 114, 242 and 484 at 20, 40, 80 and 160 MHz; HE
// and EHT 242, 484, 996 and 2x996 on the whole-channel RU) and the legacy CSI
// 52 tones per 20 MHz subchannel.
#include <gtest/gtest.h>

#include "frame/signal_file.h"
#include "nic/abstract_hal_configuration.h"
#include "nic_test_support.h"
#include "scratch_folder.h"
#include "waveform_nic.h"

namespace {

using namespace nic_test;

// Frames in the back-to-back run of every cell; the sanitizers run the same
// cells with a shorter run.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr uint16_t kRunLength = 4;
#else
constexpr uint16_t kRunLength = 20;
#endif

struct Cell {
    const char* name;
    PacketFormatEnum format;
    ChannelBandwidthEnum cbw;
    uint8_t mcs;
    uint16_t tones;  // CSI tones
    bool ldpc = false;
    bool extendedRange = false;
};

using F = PacketFormatEnum;
using B = ChannelBandwidthEnum;
const Cell kCells[] = {
    {"Non-HT 20 MHz", F::PacketFormat_NonHT, B::CBW_20, 4, 52},
    {"Non-HT 40 MHz", F::PacketFormat_NonHT, B::CBW_40, 2, 104},
    {"Non-HT 80 MHz", F::PacketFormat_NonHT, B::CBW_80, 6, 208},
    {"Non-HT 160 MHz", F::PacketFormat_NonHT, B::CBW_160, 0, 416},
    {"HT 20 MHz", F::PacketFormat_HT, B::CBW_20, 7, 56},
    {"HT 40 MHz", F::PacketFormat_HT, B::CBW_40, 3, 114, true},
    {"VHT 20 MHz", F::PacketFormat_VHT, B::CBW_20, 8, 56},
    {"VHT 40 MHz", F::PacketFormat_VHT, B::CBW_40, 5, 114},
    {"VHT 80 MHz", F::PacketFormat_VHT, B::CBW_80, 9, 242, true},
    {"VHT 160 MHz", F::PacketFormat_VHT, B::CBW_160, 0, 484, true},
    {"HE SU 20 MHz", F::PacketFormat_HESU, B::CBW_20, 11, 242, true},
    {"HE SU 40 MHz", F::PacketFormat_HESU, B::CBW_40, 5, 484, true},
    {"HE SU 80 MHz", F::PacketFormat_HESU, B::CBW_80, 7, 996, true},
    {"HE SU 160 MHz", F::PacketFormat_HESU, B::CBW_160, 0, 1992, true},
    {"HE ER SU 20 MHz", F::PacketFormat_HESU, B::CBW_20, 2, 242, false, true},
    {"EHT SU 20 MHz", F::PacketFormat_EHTSU, B::CBW_20, 13, 242, true},
    {"EHT SU 40 MHz", F::PacketFormat_EHTSU, B::CBW_40, 4, 484, true},
    {"EHT SU 80 MHz", F::PacketFormat_EHTSU, B::CBW_80, 9, 996, true},
    {"EHT SU 160 MHz", F::PacketFormat_EHTSU, B::CBW_160, 9, 1992, true},
};

ModularZuvevuriruTxFrame frameOf(const AbstractNIC& nic, const Cell& c, uint16_t taskId) {
    auto frame = taskFrame(taskId, 0, 120 + 7 * (taskId % 16));
    frame.txParameters = nic.getUserSpecifiedTxParameters();
    frame.txParameters.frameFormat = c.format;
    frame.txParameters.mcs = {c.mcs};
    frame.txParameters.numSTS = {1};
    frame.txParameters.cbw = c.cbw;
    frame.txParameters.samplingRate = static_cast<double>(c.cbw) * 1e6;
    frame.txParameters.coding = {c.ldpc ? ChannelCodingEnum::LDPC : ChannelCodingEnum::BCC};
    frame.txParameters.txHEExtendedRange = c.extendedRange;
    return frame;
}

// The frames received are the frames sent, each once and in order, with the
// cell's format, bandwidth, MCS and tones.
void expectSentFrames(ReceivedFrames& received, const std::vector<ModularZuvevuriruTxFrame>& sent, const Cell& c) {
    ASSERT_TRUE(received.waitForCount(sent.size(), 20s)) << received.snapshot().size() << " of " << sent.size();
    std::this_thread::sleep_for(30ms);  // a frame decoded twice would arrive now
    const auto frames = received.snapshot();
    ASSERT_EQ(frames.size(), sent.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& rx = frames[i];
        ASSERT_EQ(rx.mpdus.size(), 1U);
        ASSERT_EQ(rx.mpdus.front(), sent[i].toBuffer().front());
        ASSERT_TRUE(rx.rxSBasicSegment);
        const auto& basic = rx.rxSBasicSegment->getBasic();
        EXPECT_EQ(basic.packetFormat, c.format);
        const ChannelBandwidthEnum cbw = basic.cbw;  // a copy: the packed record's field is unaligned
        EXPECT_EQ(cbw, c.cbw);
        EXPECT_EQ(basic.mcs, c.mcs);
        ASSERT_TRUE(rx.csiSegment && rx.csiSegment->getCSI());
        EXPECT_EQ(rx.csiSegment->getCSI()->numTones, c.tones);
        ASSERT_TRUE(rx.legacyCSISegment && rx.legacyCSISegment->getCSI());
        EXPECT_EQ(rx.legacyCSISegment->getCSI()->numTones, 52 * (static_cast<int>(c.cbw) / 20));
    }
}

TEST(FormatBandwidthTable, FirstFrameAndBackToBackRunArriveOnceLiveAndReplayed) {
    int next = 1000;  // fresh radios for every cell
    for (const auto& c : kCells) {
        SCOPED_TRACE(c.name);
        const auto recording = scratchFolder().file("table-" + std::to_string(next) + ".bbsignals");
        std::vector<ModularZuvevuriruTxFrame> sent;
        {
            WaveformNIC sender("virtualsdr" + std::to_string(next++), 5500e6);
            WaveformNIC receiver("virtualsdr" + std::to_string(next++), 5500e6, 1, "", static_cast<uint16_t>(c.cbw));
            sender.radio->setTxSignalDumpFilePath(recording);
            // The first frame a new receiver hears, alone.
            sent.push_back(frameOf(*sender.nic, c, 1));
            sender.nic->transmitZuvevuriruFrame(sent.back());
            ASSERT_TRUE(receiver.received->waitForCount(1, 20s)) << "the first frame";
            // Then a run, back to back.
            std::vector<ModularZuvevuriruTxFrame> run;
            for (uint16_t task = 2; task < 2 + kRunLength; ++task) run.push_back(frameOf(*sender.nic, c, task));
            sender.nic->transmitFramesInBatch(run, 1);
            sent.insert(sent.end(), run.begin(), run.end());
            expectSentFrames(*receiver.received, sent, c);
            EXPECT_EQ(sender.radio->getRefusedFrameCount(), 0U);
            EXPECT_EQ(receiver.radio->getDecodingErrorCount(), 0U);
        }
        ASSERT_EQ(readSignalFile(recording).bursts.size(), sent.size());
        WaveformNIC replaying("virtualsdr" + std::to_string(next++), 5500e6, 1, recording, static_cast<uint16_t>(c.cbw));
        expectSentFrames(*replaying.received, sent, c);
    }
}

// A sender given only the Tx bandwidth option transmits and records at the
// rate that bandwidth needs, so its recording states 80 MHz and replays into an
// 80 MHz receiver.
TEST(FormatBandwidthTable, TxBandwidthOptionSetsTheRateOfTheRecording) {
    const Cell& c = kCells[8];
    ASSERT_EQ(c.cbw, B::CBW_80);
    const auto recording = scratchFolder().file("tx-cbw-option.bbsignals");
    std::vector<ModularZuvevuriruTxFrame> sent;
    {
        WaveformNIC sender("virtualsdr1900", 5500e6);
        WaveformNIC receiver("virtualsdr1901", 5500e6, 1, "", 80);
        sender.nic->getConfiguration()->parseAndExecuteCommands("--freq 5500 --cbw 80 --tx-to-file " + recording);
        sent.push_back(frameOf(*sender.nic, c, 1));
        sender.nic->transmitZuvevuriruFrame(sent.back());
        expectSentFrames(*receiver.received, sent, c);
    }
    EXPECT_EQ(readSignalFile(recording).info.samplingRate, 80e6);
    WaveformNIC replaying("virtualsdr1902", 5500e6, 1, recording, 80);
    expectSentFrames(*replaying.received, sent, c);
}

}  // namespace
