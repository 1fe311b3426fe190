// The sampling rate a recording of the virtual radio states is the rate of the samples it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <cstring>
#include <fstream>
#include <iterator>

#include "frame/payload_segment.h"
#include "frame/signal_file.h"
#include "platform/castrelle/front_end_factory.h"
#include "platform/castrelle/virtual_sdr.h"
#include "tests/nic/scratch_folder.h"

namespace {

// The float64 at byte 0x16 of a signal file: the sampling rate of its first segment, the file
// information (after the segment's 4-byte length, 16-byte name field and 2-byte version).
double statedRate(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    double rate = 0;
    if (bytes.size() >= 0x16 + sizeof rate) std::memcpy(&rate, bytes.data() + 0x16, sizeof rate);
    return rate;
}

std::shared_ptr<VirtualSDR> radio(const std::string& name) {
    auto sdr = std::dynamic_pointer_cast<VirtualSDR>(FrontEndFactory::getFrontEndInstance(name));
    sdr->setMediumCarriage(VirtualSDR::MediumCarriage::Waveforms);
    sdr->setCarrierFrequency(5955e6);
    return sdr;
}

ModularZuvevuriruTxFrame vhtFrame(uint16_t cbw) {
    ModularZuvevuriruTxFrame frame;
    frame.setTaskId(7).setDeviceType(ZuvevuriruDeviceType::VirtualSDR);
    frame.addSegment(std::make_shared<PayloadSegment>("test", std::string("recorded frame")));
    frame.setFrameFormat(PacketFormatEnum::PacketFormat_VHT).setChannelBandwidth(static_cast<ChannelBandwidthEnum>(cbw));
    return frame;
}

// Records one VHT frame per bandwidth, in order, on a radio of its own; the file's path.
std::string recordFrames(const nic_test::ScratchFolder& scratch, const std::string& interfaceName,
                         std::initializer_list<uint16_t> bandwidths) {
    const auto path = scratch.file(interfaceName + ".bbsignals");
    auto sdr = radio(interfaceName);
    sdr->setTxSignalDumpFilePath(path);
    sdr->startTxService();
    for (const auto cbw : bandwidths) EXPECT_EQ(sdr->transmitFrame(vhtFrame(cbw)), 0) << cbw;
    sdr->stopTxService();
    return path;
}

class RecordingRate : public testing::TestWithParam<uint16_t> {};

// A transmit recording opened before the frames' bandwidth is known states the rate of its
// waveforms; the first waveform's layout anchors it: its L-STF repeats every 0.8 us.
TEST_P(RecordingRate, TransmitRecordingStatesTheWaveformRate) {
    const uint16_t cbw = GetParam();
    const nic_test::ScratchFolder scratch("recording-rate");
    const auto path = recordFrames(scratch, "virtualsdr" + std::to_string(700 + cbw), {cbw, cbw});
    EXPECT_EQ(statedRate(path), cbw * 1e6);
    const auto content = readSignalFile(path);
    EXPECT_EQ(content.info.samplingRate, cbw * 1e6);
    ASSERT_EQ(content.bursts.size(), 2U);
    // Past the silence before the packet, at the stated rate, sample n and n + 0.8 us are equal.
    const auto& samples = content.bursts.front().signals.values;
    const auto period = static_cast<std::size_t>(0.8e-6 * content.info.samplingRate);
    const auto start = static_cast<std::size_t>(
        std::find_if(samples.begin(), samples.end(), [](auto value) { return std::abs(value) != 0; }) - samples.begin());
    ASSERT_GT(samples.size(), start + 4 * period);
    double largestChange = 0;
    double largestOffPeriod = 0;
    for (std::size_t n = start + period; n < start + 2 * period; ++n) {
        largestChange = std::max(largestChange, double(std::abs(samples[n] - samples[n + period])));
        largestOffPeriod = std::max(largestOffPeriod, double(std::abs(samples[n] - samples[n + period / 2])));
    }
    EXPECT_LE(largestChange, 1.5);  // the int16 rounding
    EXPECT_GT(largestOffPeriod, 100);
}

TEST_P(RecordingRate, ReceiveRecordingStatesTheReceiveRate) {
    const uint16_t cbw = GetParam();
    const nic_test::ScratchFolder scratch("recording-rate");
    const auto path = scratch.file("rx.bbsignals");
    auto sdr = radio("virtualsdr" + std::to_string(900 + cbw));
    sdr->setRxChannelBandwidth(cbw);
    sdr->setRxSignalDumpFilePath(path);
    EXPECT_EQ(statedRate(path), cbw * 1e6);
}

INSTANTIATE_TEST_SUITE_P(EveryBandwidth, RecordingRate, testing::Values(20, 40, 80, 160));

// A waveform of another rate than the recording's first stops the recording rather than being
// stored under a rate it does not have.
TEST(RecordingRateChange, AWaveformOfAnotherRateStopsTheRecording) {
    const nic_test::ScratchFolder scratch("recording-rate");
    const auto content = readSignalFile(recordFrames(scratch, "virtualsdr1100", {40, 20, 40}));
    EXPECT_EQ(content.info.samplingRate, 40e6);
    EXPECT_EQ(content.bursts.size(), 1U);
}

}  // namespace
